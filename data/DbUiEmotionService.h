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
    // From "emotion.conf" in programDir, by default (empty) the program's folder.
    void LoadEmotionConfig(const QString& programDir = QString());
    // A copy of the table's map; the records stay the store's.
    QMap<QString, UIEmotion*> GetEmtionMap() const;
};
