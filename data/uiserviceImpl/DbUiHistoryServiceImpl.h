#pragma once

#include "DataEnums.h"
#include "DbUiStoreBase.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>

#include <functional>

class UIHistoryInfo;

// The chat messages seen since start-up, indexed by chat and by sender.
// Nothing is removed while the process runs, so a message is kept as plain
// values, once, in its chat's list (a record object per message would cost
// several times the message); the index by sender names places in those
// lists. Records are made when asked for.
class TVDATA_EXPORT DbUiHistoryServiceImpl : public DbUiStoreBase
{
public:
    using Take = std::function<void(UIHistoryInfo*)>;

    explicit DbUiHistoryServiceImpl(DbUiService* owner);
    ~DbUiHistoryServiceImpl() override;

    void AddHistoryMessage(const UIHistoryInfo& message);
    // The store's own records of the messages, in order of addition, valid
    // until the next message is added; an empty list for an unknown id,
    // which is not entered into the index.
    QList<UIHistoryInfo*> GetHistoryListByChatId(const QString& chatId) const;
    QList<UIHistoryInfo*> GetHistoryListByVid(const QString& senderId) const;
    // Each message in order of addition as a record that lives for the call:
    // for callers that copy what they read.
    void ForEachByChatId(const QString& chatId, const Take& take) const;
    void ForEachByVid(const QString& senderId, const Take& take) const;
    bool HasRecordHistoryByVid(const QString& senderId) const;
    bool HasRecordHistoryByChatId(const QString& chatId, const QString& senderId) const;

private:
    // A message without its chat id, which is its list's key.
    struct Line
    {
        QString from;
        QString body;
        QString recordId;
        QDateTime time;
        EMESSAGETYPE type;
    };
    using Place = QPair<QString, int>; // chat id, index in its list

    void Fill(UIHistoryInfo* record, const QString& chatId, const Line& line) const;
    const Line& LineAt(const Place& place) const;
    UIHistoryInfo* Record(const Place& place) const;
    QList<UIHistoryInfo*> Records(const QVector<Place>& places) const;
    void FreeRecords();

    QMap<QString, QVector<Line>> m_byChat;
    QMap<QString, QVector<Place>> m_bySender;
    // Records handed out as the store's own, by place; owned, freed when a
    // message is added.
    mutable QHash<Place, UIHistoryInfo*> m_records;
};
