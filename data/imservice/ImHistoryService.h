#pragma once

#include "DbImBaseService.h"
#include "HisotryMessage.h"
#include "TvdataGlobal.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

// History messages of the protocol layer, by chat id and by visitor id. Each
// message is kept twice, as two separate copies, one per map.
class TVDATA_EXPORT ImHistoryService : public QObject, public DbImBaseService
{
public:
    ~ImHistoryService() override;

    void AddHistoryMessage(const HisotryMessage& message);
    // Frees the chat's messages, both copies of each: a chat the service
    // ended keeps its lines in the service's records, not here.
    void RemoveHistoryByChatId(const QString& chatId);
    QList<HisotryMessage*> GetHistoryListByChatId(const QString& chatId) const;
    QList<HisotryMessage*> GetHistoryListByVid(const QString& vid) const;
    bool HasRecordHistoryByVid(const QString& vid) const;
    // Whether the chat holds a message of the visitor.
    bool HasRecordHistoryByChatId(const QString& chatId, const QString& vid) const;

private:
    friend class DbImService;
    explicit ImHistoryService(DbImService* owner);

    QMap<QString, QList<HisotryMessage*>> m_historyByChatId;
    QMap<QString, QList<HisotryMessage*>> m_historyByVid;
};
