#pragma once

#include "CommInfo.h"
#include "DataEnums.h"
#include "DbImBaseService.h"
#include "TvdataGlobal.h"
#include "VisitorMonitorData.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

// The visitors the agent monitors on the company's sites: the current ones
// keyed by view id, a backup of an earlier current list, the ids of those
// who left, each visitor's monitoring status, visitor cards and types. The
// records are the service's own copies; getters hand out pointers that stay
// the service's.
class TVDATA_EXPORT ImVisitormonitorService : public QObject, public DbImBaseService
{
    Q_OBJECT

public:
    ~ImVisitormonitorService() override;

    // An empty id is ignored.
    void SetVMStatus(const QString& id, EVISITORSTATUS status);
    EVISITORSTATUS GetVMStatus(const QString& id) const;
    // Ids browsing, chatting or invited.
    int GetCurrentVisitorCount() const;
    void UpdateVMStatus(const QString& id, const CommInfo& info);

    void AddVisitorData(const VisitorMonitorData& data);
    // The new record wins; the pages browsed before stay in front of its own.
    void UpdateVisitorMonitorData(VisitorMonitorData data);
    // Adds a visitor who is not current yet.
    void MergerVisitorMonitorData(const VisitorMonitorData& data);
    // A full list of the server: browsing visitors missing from it leave,
    // new browsing or chatting visitors are added. The records stay the caller's.
    void MergerVisitorMonitorDataList(QList<VisitorMonitorData*> list);
    QMap<QString, VisitorMonitorData*> GetCurrentVisitorData() const;
    VisitorMonitorData* GetVisitorDataById(const QString& viewId) const;
    VisitorMonitorData* GetVisitorDataByUserId(const QString& userId) const;
    void ClearCurrentVisitorData();
    // Flags: 0x01 name, 0x20 key word, 0x02 location, 0x10 page title,
    // 0x04 referrer, 0x08 page address.
    VisitorMonitorData* FindVisitor(const QString& key, int flags, const QString& excludeId) const;

    // Each id not yet on the leave list goes on it with status 4; unless
    // keepBrowsing, a current visitor's visit ends.
    void AddLeaveVisitorByIDList(const QStringList& ids, bool keepBrowsing);
    void RemoveLeaveVisitorByID(const QString& id);

    void BackUpCurrentListToHistory();
    // Brings a visitor back from the backup; no status, no signal.
    void AddUnChangedVisitorData(const QString& id);

    void AddVisitorCard(const QString& userId, const CommInfo& card);
    CommInfo* GetVisitorCardByUserId(const QString& userId) const;
    // Only "phone" is known: it sets the card's "tel".
    void UpdateVisitorCardInfoByType(const QString& userId, const QString& value, const QString& type);
    void SetVisitorType(const QString& viewId, const QString& type);
    QString GetVisitorType(const QString& viewId) const;

    QString GetLastTime() const;
    void SetLastTime(QString time);
    // Drops the records; statuses, types, the leave list and the time stay.
    void Clear();

    // Kept for the protocol layer; the library never sets it.
    static ImVisitormonitorService* m_instance;

signals:
    void S_CurrentVisitorStateChanged();
    void S_AddMonitorVisitorChanged(QString id);

private:
    friend class DbImService;
    explicit ImVisitormonitorService(DbImService* owner);

    bool FindVisitorByKey(const QString& key, int flags, VisitorMonitorData* data) const;
    QMap<QString, VisitorMonitorData> GetLeaveVisitorData() const;
    // Adds the record and announces it, unless the visitor is current already.
    void MergeOne(const VisitorMonitorData& data);
    void ClearRecords();

    QStringList m_leaveList;
    QString m_lastTime;
    QMap<QString, EVISITORSTATUS> m_statusMap;
    QMap<QString, VisitorMonitorData*> m_historyMap;
    QMap<QString, VisitorMonitorData*> m_currentMap;
    QMap<QString, CommInfo*> m_cardMap;
    QMap<QString, QString> m_typeMap;
};
