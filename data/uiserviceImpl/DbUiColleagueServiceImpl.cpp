/*
 * Keeps colleagues by user id and, as a second index over the same records, by department; both
 * must change together. Presence is held in a map of its own, so it may arrive before the
 * colleague's record and outlives the record's replacement. Lookups and the sort read that map,
 * not the record's Status. A replaced record leaves the maps at once but is freed through
 * deleteLater(), since views may still hold its pointer.
 */
#include "DbUiColleagueServiceImpl.h"

#include "ColleaguePresence.h"
#include "LogHelper.h"
#include "RecordOwnership.h"
#include "StoreRecordHome.h"
#include "UIContactGroupInfo.h"
#include "UIContactInfo.h"
#include "UtilsHelper.h"

namespace {

const char kColleagueStoreSource[] = "uiserviceImpl\\DbUiColleagueServiceImpl";

bool IsKnownPresence(EPRESENCESTATUS status)
{
    return ColleaguePresence::IsPresent(status) || status == E_PRESENCE_OFFLINE;
}

} // namespace

// The constructing thread becomes the home handed to StoreRecordHome::Keep() for each stored
// record, whichever thread adds it.
DbUiColleagueServiceImpl::DbUiColleagueServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
    , m_home(QThread::currentThread())
{
}

DbUiColleagueServiceImpl::~DbUiColleagueServiceImpl()
{
    Clear();
    RecordOwnership::DeleteAll(m_friends);
}

UIContactGroupInfo* DbUiColleagueServiceImpl::CreateInfo(UIContactGroupInfo* source)
{
    return new UIContactGroupInfo(source);
}

void DbUiColleagueServiceImpl::FreeObj(UIContactGroupInfo* group)
{
    delete group;
}

UIContactInfo* DbUiColleagueServiceImpl::CreateContactInfo(UIContactInfo* source)
{
    return new UIContactInfo(source);
}

void DbUiColleagueServiceImpl::FreeContactObj(UIContactInfo* colleague)
{
    delete colleague;
}

void DbUiColleagueServiceImpl::Init(QString userId)
{
    m_userId = std::move(userId);
}

void DbUiColleagueServiceImpl::Clear()
{
    m_userId.clear();
    // The department lists hold the same pointers as m_members and own nothing, so they are only
    // cleared, never freed.
    RecordOwnership::DeleteAll(m_groups);
    RecordOwnership::DeleteAll(m_members);
    m_departmentMembers.clear();
    m_presence.clear();
    m_filter.Clear();
}

void DbUiColleagueServiceImpl::AddColleagueGroup(UIContactGroupInfo* group)
{
    if (!group)
        return;
    auto* copy = new UIContactGroupInfo;
    copy->DepartmentId(group->DepartmentId());
    copy->DepartmentName(group->DepartmentName());
    copy->ParentId(group->ParentId());
    copy->Memo(group->Memo());
    StoreRecordHome::Keep(copy, m_home);
    if (UIContactGroupInfo* replaced = m_groups.value(copy->DepartmentId()))
        replaced->deleteLater(); // a view may still show it for a moment
    m_groups.insert(copy->DepartmentId(), copy);
}

// Looks in the department the record names now, so pass the stored record with the DepartmentId it
// was filed under. A department left empty loses its key.
void DbUiColleagueServiceImpl::RemoveFromDepartment(UIContactInfo* colleague)
{
    const auto found = m_departmentMembers.find(colleague->DepartmentId());
    if (found == m_departmentMembers.end())
        return;
    found->removeAll(colleague);
    if (found->isEmpty())
        m_departmentMembers.erase(found);
}

void DbUiColleagueServiceImpl::AddColleagueMember(UIContactInfo* colleague)
{
    if (!colleague)
        return;
    // The copy is complete before the former record is looked up or released, so passing the
    // store's own record is harmless here.
    auto* copy = new UIContactInfo(colleague);
    StoreRecordHome::Keep(copy, m_home);
    UIContactInfo* replaced = m_members.value(copy->UserId());
    m_members.insert(copy->UserId(), copy);

    // A colleague sent again takes the place of the former record: in its
    // department's list once, moved when its department changed.
    if (replaced && replaced->DepartmentId() == copy->DepartmentId()) {
        // Keeps the position: a colleague at index 2 who is sent again for the same department
        // stays at index 2.
        QList<UIContactInfo*>& department = m_departmentMembers[copy->DepartmentId()];
        const int at = department.indexOf(replaced);
        if (at >= 0)
            department[at] = copy;
        else
            department.append(copy);
    } else {
        // Matches by pointer, so the new copy is not touched. Moving from department A to B takes
        // the old record out of A and appends the copy to B.
        if (replaced)
            RemoveFromDepartment(replaced);
        m_departmentMembers[copy->DepartmentId()].append(copy);
    }
    // Comes last, when neither index refers to the old record any more.
    if (replaced)
        replaced->deleteLater();
}

void DbUiColleagueServiceImpl::AddFrieldMember(UIContactInfo* friendInfo)
{
    if (!friendInfo)
        return;
    UIContactInfo* replaced = m_friends.value(friendInfo->UserId());
    // Adding the stored friend again must stop here: going on would schedule the deletion of the
    // very record the map keeps.
    if (replaced == friendInfo)
        return;
    if (replaced)
        replaced->deleteLater();
    StoreRecordHome::Keep(friendInfo, m_home);
    m_friends.insert(friendInfo->UserId(), friendInfo);
}

void DbUiColleagueServiceImpl::ClearFrield()
{
    RecordOwnership::DeleteAll(m_friends);
}

void DbUiColleagueServiceImpl::SetPresenceStatus(QString userId, QString status)
{
    m_presence.insert(userId, UtilsHelper::GetPresenceStatusByString(status));
}

void DbUiColleagueServiceImpl::SetPresenceStatus(QString userId, EPRESENCESTATUS status)
{
    m_presence.insert(userId, status);
}

void DbUiColleagueServiceImpl::CustomerPresenceChanged(const QString& userId, const QString& status,
                                                       const QString& runningStatus)
{
    m_presence.insert(userId, UtilsHelper::GetPresenceStatusByState(status, runningStatus));
}

void DbUiColleagueServiceImpl::CustomerPresenceChanged(const QString& userId, EPRESENCESTATUS status)
{
    // Recorded even when no colleague has this id yet; the record's Status is set only if one is
    // stored.
    m_presence.insert(userId, status);
    if (UIContactInfo* colleague = m_members.value(userId))
        colleague->Status(status);
}

EPRESENCESTATUS DbUiColleagueServiceImpl::GetPresenceStatusByID(const QString& userId) const
{
    return m_presence.value(userId, E_PRESENCE_OFFLINE);
}

QString DbUiColleagueServiceImpl::GetOnlineColleagueCount() const
{
    // Works from the presence map, not m_members, so ids without a colleague record are passed on
    // too.
    return ColleaguePresence::OnlineCount(m_presence);
}

QList<UIContactInfo*> DbUiColleagueServiceImpl::GetColleagueMemberListByGroupID(const QString& departmentId) const
{
    // value() gives an empty list for an unknown department and, unlike operator[], adds no key.
    return m_departmentMembers.value(departmentId);
}

UIContactInfo* DbUiColleagueServiceImpl::GetColleagueMemberByID(const QString& userId) const
{
    return m_members.value(userId);
}

UIContactGroupInfo* DbUiColleagueServiceImpl::GetColleagueGroupByID(const QString& departmentId) const
{
    return m_groups.value(departmentId);
}

bool DbUiColleagueServiceImpl::FindColleagueMemberByID(const QString& userId) const
{
    return m_members.contains(userId);
}

bool DbUiColleagueServiceImpl::HasColleagueList() const
{
    return !m_members.isEmpty();
}

int DbUiColleagueServiceImpl::GetColleagueCount() const
{
    return m_members.size();
}

bool DbUiColleagueServiceImpl::IsCompareMember(UIContactInfo* a, UIContactInfo* b) const
{
    if (!a || !b)
        return false;
    const EPRESENCESTATUS first = GetPresenceStatusByID(a->UserId());
    const EPRESENCESTATUS second = GetPresenceStatusByID(b->UserId());
    // Names decide only between equal statuses, in QString's order by character code, not by
    // locale.
    if (first == second)
        return a->DisplayInnerName() < b->DisplayInnerName();
    switch (first) {
    case E_PRESENCE_ONLINE:
        return true;
    case E_PRESENCE_BUSY:
        // The statuses differ here, so busy comes before everything but online: busy against leave
        // gives true, leave against busy false.
        return second != E_PRESENCE_ONLINE;
    case E_PRESENCE_LEAVE:
        // Leave comes before offline and before a status outside the known ones.
        return !IsKnownPresence(second) || second == E_PRESENCE_OFFLINE;
    case E_PRESENCE_OFFLINE:
        return false;
    default:
        // A status without a rank is logged on each such comparison and never sorts before a
        // different one.
        LogHelper::GetInstance()->WriteErrorLog(QLatin1String(kColleagueStoreSource), __LINE__,
                                                QStringLiteral("客服状态错误！"));
        return false;
    }
}

bool DbUiColleagueServiceImpl::IsFilterByUserId(const QString& userId) const
{
    return m_filter.IsShown(userId);
}

void DbUiColleagueServiceImpl::SetFilter(const QString& userId, bool shown)
{
    m_filter.Set(userId, shown);
}

void DbUiColleagueServiceImpl::SaveContactFilter()
{
    // The filter is stored under the id given to Init(). Clear() empties both, so save before
    // clearing, and call Init() before loading.
    m_filter.Save(m_userId);
}

void DbUiColleagueServiceImpl::LoadContactFilter()
{
    m_filter.Load(m_userId);
}
