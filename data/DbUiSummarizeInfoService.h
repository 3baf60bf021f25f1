#pragma once

#include "DbUiFacade.h"

#include <QString>

class DbUiSummarizeInfoServiceImpl;
class UISummarizeInfo;

// The tree of chat-summary tags.
class TVDATA_EXPORT DbUiSummarizeInfoService : public DbUiFacade<DbUiSummarizeInfoServiceImpl>
{
public:
    explicit DbUiSummarizeInfoService(DbUiService* owner);
    ~DbUiSummarizeInfoService();

    // Deep copies with the whole subtree; a null source gives a default node.
    UISummarizeInfo* CreateInfo(UISummarizeInfo* source);
    void FreeObj(UISummarizeInfo* node);
    void SetSummarizeInfo(const UISummarizeInfo& tree);
    UISummarizeInfo* GetSummarizeInfo();
};
