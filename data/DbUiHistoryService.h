/*
 * Declares the history facade, whose list queries fill a container supplied by the caller and
 * whose Has queries answer without copying messages out.
 */
#pragma once

#include "DbUiFacade.h"

#include <QString>

class ConstructionData;
class DbUiHistoryServiceImpl;
class UIHistoryInfo;

// History messages the client has seen, by chat and by sender.
class TVDATA_EXPORT DbUiHistoryService : public DbUiFacade<DbUiHistoryServiceImpl>
{
public:
    explicit DbUiHistoryService(DbUiService* owner);
    ~DbUiHistoryService();

    UIHistoryInfo* CreateInfo(UIHistoryInfo* source);
    void FreeObj(UIHistoryInfo* message);

    void AddHistoryMessage(const UIHistoryInfo& message);
    // Do not use the return value as the number of messages: it is 0 whenever both factory and
    // container are given.
    int GetHistoryListByChatId(const QString& chatId, const QString& typeKey, ConstructionData* factory,
                               void* container);
    int GetHistoryListByVid(const QString& senderId, const QString& typeKey, ConstructionData* factory,
                            void* container);
    bool HasRecordHistoryByVid(const QString& senderId);
    bool HasRecordHistoryByChatId(const QString& chatId, const QString& senderId);
};
