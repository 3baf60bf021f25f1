#pragma once

#include "DbUiFacade.h"

#include <QMap>
#include <QString>

class DbUiEmotionServiceImpl;
class UIEmotion;

// The emoticon table.
class TVDATA_EXPORT DbUiEmotionService : public DbUiFacade<DbUiEmotionServiceImpl>
{
public:
    explicit DbUiEmotionService(DbUiService* owner);
    ~DbUiEmotionService();

    UIEmotion* CreateInfo(UIEmotion* source);
    void FreeObj(UIEmotion* emotion);
    void LoadEmotionConfig();
    // A copy of the table's map; the records stay the store's.
    QMap<QString, UIEmotion*> GetEmtionMap() const;
};
