#pragma once

#include "BaseLazyFree.h"
#include "DbUiStoreBase.h"

#include <QMap>
#include <QString>

class UIEmotion;

// The emoticon table read from "emotion.conf" in the program's folder.
class TVDATA_EXPORT DbUiEmotionServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiEmotionServiceImpl(DbUiService* owner);
    ~DbUiEmotionServiceImpl() override;

    // Adds the file's emoticons to the table, each in place of an entry with
    // the same key; a missing or broken file changes nothing. The file lies
    // in programDir, by default (empty) the program's folder.
    void LoadEmotionConfig(const QString& programDir = QString());
    // The table's keys and records; the records stay the store's.
    QMap<QString, UIEmotion*> GetEmtionMap() const { return m_emotions; }

    BaseLazyFree& LazyFreeQueue() { return m_lazyFree; }

private:
    static QString ConfigPath(const QString& programDir);
    void Put(UIEmotion* emotion);

    QMap<QString, UIEmotion*> m_emotions;
    // Replaced records wait here: the client may still hold an earlier copy of the table.
    BaseLazyFree m_lazyFree;
};
