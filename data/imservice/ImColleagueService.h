#pragma once

#include "Colleague.h"
#include "ColleagueGroup.h"
#include "ContactFilter.h"
#include "DataEnums.h"
#include "DbImBaseService.h"
#include "Im_Message.h"
#include "TvdataGlobal.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

// The colleague tree as the protocol layer receives it, each colleague's
// presence, and the contact filter kept in the agent's "contactfilter.conf".
class TVDATA_EXPORT ImColleagueService : public QObject, public DbImBaseService
{
public:
    ~ImColleagueService() override;

    // The agent whose folder holds the filter file.
    void Init(QString userId);
    void Clear();

    // Append copies; nothing is replaced.
    void AddColleagueGroup(ColleagueGroup group);
    void AddColleagueMember(Colleague member);
    QList<ColleagueGroup*> GetColleagueGroupList() const;
    QList<Colleague*> GetColleagueMemberList() const;
    QList<Colleague*> GetColleagueMemberListByGroupID(const QString& groupId) const;
    Colleague* GetColleagueMemberByID(const QString& userId) const;

    // "online", "buzy", "leave"; anything else is offline.
    void SetPresenceStatus(QString userId, QString status);
    void SetPresenceStatus(QString userId, EPRESENCESTATUS status);
    void CustomerPresenceChanged(const Im_UserPresence& presence);
    // Offline for an id without presence.
    EPRESENCESTATUS GetPresenceStatusByID(const QString& userId) const;
    // Colleagues online, busy or on leave, as decimal text.
    QString GetOnlineColleagueCount() const;

    // Shown unless the agent hid the colleague.
    bool IsFilterByUserId(const QString& userId);
    void SetFilter(const QString& userId, bool shown);
    void SaveContactFilter();
    void LoadContactFilter();

    // Sort order: online, busy, leave, offline; equal presences by name.
    bool IsCompareMember(Colleague* a, Colleague* b) const;

private:
    friend class DbImService;
    explicit ImColleagueService(DbImService* owner);
    void ClearRecords();

    QList<ColleagueGroup*> m_groupList;
    QList<Colleague*> m_memberList;
    QMap<QString, EPRESENCESTATUS> m_presenceMap;
    ContactFilter m_filter;
    QString m_userId;
};
