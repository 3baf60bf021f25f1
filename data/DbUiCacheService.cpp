/*
 * Forwards the display-name calls to the store inside Locked, so threads take turns on the same
 * cache. Lookups that yield records go through CopyOut while the lock is still held, and the
 * caller gets objects made through its own factory. Creating and freeing an entry use no store
 * state and take no lock.
 */
#include "DbUiCacheService.h"

#include "CopyOut.h"
#include "DbUiCacheServiceImpl.h"
#include "UIVisitorDispname.h"

DbUiCacheService::DbUiCacheService(DbUiService* owner)
    : DbUiFacade<DbUiCacheServiceImpl>(owner)
{
}

DbUiCacheService::~DbUiCacheService() = default;

int DbUiCacheService::GetVisitorDispnameMap(const QString& typeKey, ConstructionData* factory, void* container)
{
    return Locked([&](Store* s) { return CopyOut::Map(s->GetVisitorDispnameMap(), typeKey, factory, container); });
}

void DbUiCacheService::ClearVisitorDispnameInfo()
{
    Locked([](Store* s) { s->ClearVisitorDispnameInfo(); });
}

void DbUiCacheService::ForgetDepartedVisitor(const QString& vid)
{
    Locked([&](Store* s) { s->ForgetDepartedVisitor(vid); });
}

int DbUiCacheService::AddVisitorDispname(UIVisitorDispname* entry)
{
    return Locked([&](Store* s) { return s->AddVisitorDispname(entry); });
}

void* DbUiCacheService::findDispnameById(QString vid, const QString& typeKey, ConstructionData* factory)
{
    // Found and copied in one locked step: after the lock is released another thread may change or
    // remove the entry.
    return Locked([&](Store* s) { return CopyOut::ByKey(s->findDispnameById(vid), typeKey, factory); });
}

void DbUiCacheService::FreeVisitorDispname(UIVisitorDispname* entry)
{
    // Counterpart of CreateVisitorDispname, so an entry is deleted by the library that allocated
    // it. Null is accepted, as delete ignores it.
    delete entry;
}

UIVisitorDispname* DbUiCacheService::CreateVisitorDispname()
{
    return new UIVisitorDispname;
}

QString DbUiCacheService::GetDisplayName(const UIChatUserInfo* user)
{
    // The name leaves as a QString value and stays valid whatever later happens to the cache.
    return Locked([&](Store* s) { return s->GetDisplayName(user); });
}

QString DbUiCacheService::GetDisplayName(const QString& id)
{
    return Locked([&](Store* s) { return s->GetDisplayName(id); });
}

QString DbUiCacheService::GetDisplayName(const UIChatInfo* chat)
{
    return Locked([&](Store* s) { return s->GetDisplayName(chat); });
}

QString DbUiCacheService::GetDisplayName(const UIVisitorInfo* visitor)
{
    return Locked([&](Store* s) { return s->GetDisplayName(visitor); });
}

QString DbUiCacheService::GetDisplayName(const UIWaitVisitorInfo* waiting)
{
    return Locked([&](Store* s) { return s->GetDisplayName(waiting); });
}

void DbUiCacheService::UpdataCardInfo(UICardInfo* card)
{
    Locked([&](Store* s) { s->UpdataCardInfo(card); });
}

void DbUiCacheService::OnCacheTimeout()
{
    Locked([](Store* s) { s->OnCacheTimeout(); });
}
