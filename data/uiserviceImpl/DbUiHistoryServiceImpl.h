#pragma once

#include "DbUiStoreBase.h"

#include <QList>
#include <QMap>
#include <QString>

class UIHistoryInfo;

// The chat messages seen since start-up, indexed by chat and by sender. One
// copy of each message, owned by the index by chat; the index by sender
// points at the same records. Nothing is removed while the process runs.
class TVDATA_EXPORT DbUiHistoryServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiHistoryServiceImpl(DbUiService* owner);
    ~DbUiHistoryServiceImpl() override;

    void AddHistoryMessage(const UIHistoryInfo& message);
    // The store's own messages, in order of addition; an empty list for an
    // unknown id, which is not entered into the index.
    QList<UIHistoryInfo*> GetHistoryListByChatId(const QString& chatId) const;
    QList<UIHistoryInfo*> GetHistoryListByVid(const QString& senderId) const;
    bool HasRecordHistoryByVid(const QString& senderId) const;
    bool HasRecordHistoryByChatId(const QString& chatId, const QString& senderId) const;

private:
    QMap<QString, QList<UIHistoryInfo*>> m_byChat;   // owned
    QMap<QString, QList<UIHistoryInfo*>> m_bySender; // the same records
};
