#pragma once

#include "ContactFilter.h"
#include "DataEnums.h"
#include "DbUiStoreBase.h"

#include <QList>
#include <QMap>
#include <QString>

template <class Store>
class DbUiFacade;
class QThread;
class UIContactGroupInfo;
class UIContactInfo;

// The agent's colleagues and their departments as the views need them, each
// colleague's presence, the agent's friends apart from the colleagues, and
// the contact filter kept in the per-user file "contactfilter.conf".
class TVDATA_EXPORT DbUiColleagueServiceImpl : public DbUiStoreBase
{
public:
    ~DbUiColleagueServiceImpl();

    UIContactGroupInfo* CreateInfo(UIContactGroupInfo* source);
    void FreeObj(UIContactGroupInfo* group);
    UIContactInfo* CreateContactInfo(UIContactInfo* source);
    void FreeContactObj(UIContactInfo* colleague);

    void Init(QString userId);
    // Empties everything but the friends.
    void Clear();
    // Copies; the caller keeps its record. Null is ignored.
    void AddColleagueGroup(UIContactGroupInfo* group);
    void AddColleagueMember(UIContactInfo* colleague);
    // The store takes the friend.
    void AddFrieldMember(UIContactInfo* friendInfo);
    void ClearFrield();

    void SetPresenceStatus(QString userId, QString status);
    void SetPresenceStatus(QString userId, EPRESENCESTATUS status);
    // The server's pair of status texts; the colleague record stays as it is.
    void CustomerPresenceChanged(const QString& userId, const QString& status, const QString& runningStatus);
    // Also sets the stored colleague's Status.
    void CustomerPresenceChanged(const QString& userId, EPRESENCESTATUS status);
    // Offline for an id without presence.
    EPRESENCESTATUS GetPresenceStatusByID(const QString& userId) const;
    QString GetOnlineColleagueCount() const;

    // The store's own records, valid until the store's next writer call.
    QMap<QString, UIContactInfo*> GetColleagueMemberList() const { return m_members; }
    QMap<QString, UIContactGroupInfo*> GetColleagueGroupList() const { return m_groups; }
    QMap<QString, UIContactInfo*> GetFrieldList() const { return m_friends; }
    QList<UIContactInfo*> GetColleagueMemberListByGroupID(const QString& departmentId) const;
    UIContactInfo* GetColleagueMemberByID(const QString& userId) const;
    UIContactGroupInfo* GetColleagueGroupByID(const QString& departmentId) const;
    bool FindColleagueMemberByID(const QString& userId) const;
    bool HasColleagueList() const;
    int GetColleagueCount() const;

    // Less-than of the colleague sort: online, busy, leave, offline, then by name.
    bool IsCompareMember(UIContactInfo* a, UIContactInfo* b) const;

    // Shown unless the agent hid the colleague.
    bool IsFilterByUserId(const QString& userId) const;
    void SetFilter(const QString& userId, bool shown);
    void SaveContactFilter();
    void LoadContactFilter();

private:
    friend class DbUiFacade<DbUiColleagueServiceImpl>;
    explicit DbUiColleagueServiceImpl(DbUiService* owner);

    void RemoveFromDepartment(UIContactInfo* colleague);

    QMap<QString, UIContactInfo*> m_friends;
    QMap<QString, UIContactGroupInfo*> m_groups;
    QMap<QString, UIContactInfo*> m_members;
    QMap<QString, QList<UIContactInfo*>> m_departmentMembers;
    QMap<QString, EPRESENCESTATUS> m_presence;
    ContactFilter m_filter;
    QString m_userId;
    QThread* m_home = nullptr; // where the records live
};
