/*
 * Holds copies of the colleague groups and members in two lists, with presence in a separate map
 * keyed by user id. Presence is therefore independent of the members and may arrive before them.
 * Sorting and counting read the presence map, while filter calls go to ContactFilter. Init has to
 * come before the filter is loaded or saved, because the stored user id selects the file.
 */
#include "ImColleagueService.h"

#include "ColleaguePresence.h"
#include "LogHelper.h"
#include "RecordOwnership.h"
#include "UtilsHelper.h"

namespace {

const char kColleagueSource[] = "imservice\\ImColleagueService";

} // namespace

ImColleagueService::ImColleagueService(DbImService* owner)
{
    SetOwner(owner);
}

ImColleagueService::~ImColleagueService()
{
    ClearRecords();
}

void ImColleagueService::Init(QString userId)
{
    m_userId = userId;
}

// Forgets the agent as well, so Init is needed again before the next filter load or save. Unsaved
// filter choices are lost.
void ImColleagueService::Clear()
{
    m_userId.clear();
    ClearRecords();
}

void ImColleagueService::ClearRecords()
{
    RecordOwnership::DeleteAll(m_groupList);
    RecordOwnership::DeleteAll(m_memberList);
    m_presenceMap.clear();
    m_filter.Clear();
}

void ImColleagueService::AddColleagueGroup(ColleagueGroup group)
{
    m_groupList.append(new ColleagueGroup(group));
}

void ImColleagueService::AddColleagueMember(Colleague member)
{
    m_memberList.append(new Colleague(member));
}

QList<ColleagueGroup*> ImColleagueService::GetColleagueGroupList() const
{
    return m_groupList;
}

QList<Colleague*> ImColleagueService::GetColleagueMemberList() const
{
    return m_memberList;
}

// Matches the direct parent id only; members of nested groups are not gathered.
QList<Colleague*> ImColleagueService::GetColleagueMemberListByGroupID(const QString& groupId) const
{
    QList<Colleague*> members;
    for (Colleague* member : m_memberList) {
        if (member && member->GetParentId() == groupId)
            members.append(member);
    }
    return members;
}

// Members without tree node data cannot be found here. Since adding replaces nothing, the earliest
// added wins among duplicates.
Colleague* ImColleagueService::GetColleagueMemberByID(const QString& userId) const
{
    for (Colleague* member : m_memberList) {
        if (member && member->GetTreeNodeData() && member->GetTreeNodeData()->GetUserId() == userId)
            return member;
    }
    return nullptr;
}

void ImColleagueService::SetPresenceStatus(QString userId, QString status)
{
    m_presenceMap.insert(userId, UtilsHelper::GetPresenceStatusByString(status));
}

void ImColleagueService::SetPresenceStatus(QString userId, EPRESENCESTATUS status)
{
    m_presenceMap.insert(userId, status);
}

// Derives one status from two fields of the message and files it under the sender's id, replacing
// the earlier status, whether or not a member with that id is known.
void ImColleagueService::CustomerPresenceChanged(const Im_UserPresence& presence)
{
    const EPRESENCESTATUS status = UtilsHelper::GetPresenceStatusByState(
        presence.GetValueByKey(QStringLiteral("status")), presence.GetValueByKey(QStringLiteral("runningStatus")));
    m_presenceMap.insert(presence.GetValueByKey(QStringLiteral("from")), status);
}

EPRESENCESTATUS ImColleagueService::GetPresenceStatusByID(const QString& userId) const
{
    return m_presenceMap.value(userId, E_PRESENCE_OFFLINE);
}

QString ImColleagueService::GetOnlineColleagueCount() const
{
    // Counts presence entries rather than member records, so an id with presence but no member is
    // included.
    return ColleaguePresence::OnlineCount(m_presenceMap);
}

// True means the colleague is shown, not filtered out.
bool ImColleagueService::IsFilterByUserId(const QString& userId)
{
    return m_filter.IsShown(userId);
}

void ImColleagueService::SetFilter(const QString& userId, bool shown)
{
    m_filter.Set(userId, shown);
}

void ImColleagueService::SaveContactFilter()
{
    m_filter.Save(m_userId);
}

void ImColleagueService::LoadContactFilter()
{
    m_filter.Load(m_userId);
}

// Tells whether a sorts before b. Two null pointers give false both ways, as a sort predicate
// needs.
bool ImColleagueService::IsCompareMember(Colleague* a, Colleague* b) const
{
    if (!a || !b)
        return a && !b; // absent colleagues sort last
    const EPRESENCESTATUS first = GetPresenceStatusByID(a->GetUserId());
    const EPRESENCESTATUS second = GetPresenceStatusByID(b->GetUserId());
    if (first == second)
        return a->GetDisplayName() < b->GetDisplayName();
    // The two presences differ from here on, so each case only rules out the states that rank
    // higher. Busy against offline gives true, and offline against busy gives false.
    switch (first) {
    case E_PRESENCE_ONLINE:
        return true;
    case E_PRESENCE_BUSY:
        return second != E_PRESENCE_ONLINE;
    case E_PRESENCE_LEAVE:
        return second != E_PRESENCE_ONLINE && second != E_PRESENCE_BUSY;
    case E_PRESENCE_OFFLINE:
        return false;
    default:
        LogHelper::GetInstance()->WriteErrorLog(QLatin1String(kColleagueSource), __LINE__, QStringLiteral("客服状态错误！"));
        return false;
    }
}
