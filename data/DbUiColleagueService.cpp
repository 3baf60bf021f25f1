/*
 * Gives other modules access to colleagues, departments, friends, presences and the contact
 * filter, which share one store and one lock. Changes forward the caller's objects or strings;
 * queries return plain values or copy records with CopyOut before the lock is released. Refilling
 * the lists with Clear, AddColleagueGroup and AddColleagueMember takes the lock once per call, so
 * a reader on another thread may see them half filled.
 */
#include "DbUiColleagueService.h"

#include "CopyOut.h"
#include "DbUiColleagueServiceImpl.h"
#include "UIContactGroupInfo.h"
#include "UIContactInfo.h"

DbUiColleagueService::DbUiColleagueService(DbUiService* owner)
    : DbUiFacade<DbUiColleagueServiceImpl>(owner)
{
}

DbUiColleagueService::~DbUiColleagueService() = default;

UIContactGroupInfo* DbUiColleagueService::CreateInfo(UIContactGroupInfo* source)
{
    // Runs without the lock, as do the three methods that follow, so their counterparts in the
    // store must stay independent of the lists that the lock guards.
    return m_store->CreateInfo(source);
}

void DbUiColleagueService::FreeObj(UIContactGroupInfo* group)
{
    m_store->FreeObj(group);
}

UIContactInfo* DbUiColleagueService::CreateContactInfo(UIContactInfo* source)
{
    return m_store->CreateContactInfo(source);
}

void DbUiColleagueService::FreeContactObj(UIContactInfo* colleague)
{
    m_store->FreeContactObj(colleague);
}

void DbUiColleagueService::Init(QString userId)
{
    // userId is already this method's own copy and is not read again, so it can be moved into the
    // store.
    Locked([&](Store* s) { s->Init(std::move(userId)); });
}

void DbUiColleagueService::Clear()
{
    Locked([](Store* s) { s->Clear(); });
}

void DbUiColleagueService::AddColleagueGroup(UIContactGroupInfo* group)
{
    Locked([&](Store* s) { s->AddColleagueGroup(group); });
}

void DbUiColleagueService::ClearFrield()
{
    Locked([](Store* s) { s->ClearFrield(); });
}

void DbUiColleagueService::AddFrieldMember(UIContactInfo* friendInfo)
{
    // The store keeps this very object, so the caller must not free it afterwards.
    Locked([&](Store* s) { s->AddFrieldMember(friendInfo); });
}

void DbUiColleagueService::AddColleagueMember(UIContactInfo* colleague)
{
    Locked([&](Store* s) { s->AddColleagueMember(colleague); });
}

void DbUiColleagueService::SetPresenceStatus(QString userId, QString status)
{
    // The text is passed on as it is: the store's own text overload interprets it, and the
    // overload below skips that step with a ready EPRESENCESTATUS.
    Locked([&](Store* s) { s->SetPresenceStatus(userId, status); });
}

void DbUiColleagueService::SetPresenceStatus(QString userId, EPRESENCESTATUS status)
{
    Locked([&](Store* s) { s->SetPresenceStatus(userId, status); });
}

QString DbUiColleagueService::GetOnlineColleagueCount()
{
    return Locked([](Store* s) { return s->GetOnlineColleagueCount(); });
}

int DbUiColleagueService::GetFrieldList(const QString& typeKey, ConstructionData* factory, void* container)
{
    // The store answers with a map, hence CopyOut::Map; the query by department gets a list and
    // uses CopyOut::List.
    return Locked([&](Store* s) { return CopyOut::Map(s->GetFrieldList(), typeKey, factory, container); });
}

int DbUiColleagueService::GetColleagueMemberList(const QString& typeKey, ConstructionData* factory, void* container)
{
    return Locked([&](Store* s) { return CopyOut::Map(s->GetColleagueMemberList(), typeKey, factory, container); });
}

int DbUiColleagueService::GetColleagueMemberListByGroupID(const QString& departmentId, const QString& typeKey,
                                                          ConstructionData* factory, void* container)
{
    return Locked([&](Store* s) {
        // The copy is part of the locked call because the listed members may change or go once the
        // lock is released.
        return CopyOut::List(s->GetColleagueMemberListByGroupID(departmentId), typeKey, factory, container);
    });
}

EPRESENCESTATUS DbUiColleagueService::GetPresenceStatusByID(const QString& userId)
{
    // Describes the moment of the call only; a presence change may follow as soon as the lock is
    // released.
    return Locked([&](Store* s) { return s->GetPresenceStatusByID(userId); });
}

void* DbUiColleagueService::GetColleagueMemberByID(const QString& userId, const QString& typeKey,
                                                   ConstructionData* factory)
{
    // The result is a snapshot: a presence change that arrives later does not show in it.
    return Locked([&](Store* s) { return CopyOut::ByKey(s->GetColleagueMemberByID(userId), typeKey, factory); });
}

void* DbUiColleagueService::GetColleagueGroupByID(const QString& departmentId, const QString& typeKey,
                                                  ConstructionData* factory)
{
    return Locked([&](Store* s) { return CopyOut::ByKey(s->GetColleagueGroupByID(departmentId), typeKey, factory); });
}

void DbUiColleagueService::CustomerPresenceChanged(const QString& userId, const QString& status,
                                                   const QString& runningStatus)
{
    // This form also hands over the running status; the overload below has none to give.
    Locked([&](Store* s) { s->CustomerPresenceChanged(userId, status, runningStatus); });
}

void DbUiColleagueService::CustomerPresenceChanged(const QString& userId, EPRESENCESTATUS status)
{
    Locked([&](Store* s) { s->CustomerPresenceChanged(userId, status); });
}

bool DbUiColleagueService::IsFilterByUserId(const QString& userId)
{
    return Locked([&](Store* s) { return s->IsFilterByUserId(userId); });
}

void DbUiColleagueService::SetFilter(const QString& userId, bool shown)
{
    Locked([&](Store* s) { s->SetFilter(userId, shown); });
}

void DbUiColleagueService::SaveContactFilter()
{
    // Saving is a separate call from SetFilter, so a caller can make several changes and then ask
    // for one save.
    Locked([](Store* s) { s->SaveContactFilter(); });
}

void DbUiColleagueService::LoadContactFilter()
{
    Locked([](Store* s) { s->LoadContactFilter(); });
}

bool DbUiColleagueService::IsCompareMember(UIContactInfo* a, UIContactInfo* b)
{
    // Takes the lock for each comparison. Used as the order of a sort, it is costly: sorting 1000
    // colleagues needs roughly 10000 comparisons and as many locks.
    return Locked([&](Store* s) { return s->IsCompareMember(a, b); });
}

bool DbUiColleagueService::HasColleagueList()
{
    return Locked([](Store* s) { return s->HasColleagueList(); });
}

int DbUiColleagueService::GetColleagueGroupList(const QString& typeKey, ConstructionData* factory, void* container)
{
    return Locked([&](Store* s) { return CopyOut::Map(s->GetColleagueGroupList(), typeKey, factory, container); });
}

bool DbUiColleagueService::FindColleagueMemberByID(const QString& userId)
{
    // The answer can be outdated by the time it is used, so a GetColleagueMemberByID that follows
    // must still allow for the colleague being gone.
    return Locked([&](Store* s) { return s->FindColleagueMemberByID(userId); });
}

int DbUiColleagueService::GetColleagueCount()
{
    return Locked([](Store* s) { return s->GetColleagueCount(); });
}
