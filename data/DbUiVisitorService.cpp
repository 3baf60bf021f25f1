/*
 * Passes visitor and card requests to the store and copies results out for callers. Work on the
 * stored data runs inside Locked, whereas creating and freeing records and fetching the signal
 * object use m_store directly. Queries that take a factory read the store and run CopyOut within
 * one Locked call, so the caller gets the outcome of the copy and not the store's pointers. The
 * lock is not recursive, so a lambda given to Locked must work on the store it receives and not
 * call this facade's locked methods.
 */
#include "DbUiVisitorService.h"

#include "CopyOut.h"
#include "DbUiVisitorServiceImpl.h"
#include "UICardInfo.h"
#include "UIVisitorInfo.h"

DbUiVisitorService::DbUiVisitorService(DbUiService* owner)
    : DbUiFacade<DbUiVisitorServiceImpl>(owner)
{
}

DbUiVisitorService::~DbUiVisitorService() = default;

UIVisitorInfo* DbUiVisitorService::CreateInfo(UIVisitorInfo* source)
{
    return m_store->CreateInfo(source);
}

void DbUiVisitorService::FreeObj(UIVisitorInfo* visitor)
{
    m_store->FreeObj(visitor);
}

UICardInfo* DbUiVisitorService::CreateCardInfo(UICardInfo* source)
{
    return m_store->CreateCardInfo(source);
}

// Cards have a release call of their own, since FreeObj takes visitor records.
void DbUiVisitorService::FreeCardObj(UICardInfo* card)
{
    m_store->FreeCardObj(card);
}

void DbUiVisitorService::Clear()
{
    Locked([](Store* s) { s->Clear(); });
}

void DbUiVisitorService::ClearNew()
{
    Locked([](Store* s) { s->ClearNew(); });
}

void DbUiVisitorService::AddVisitorInfo(const UIVisitorInfo& info)
{
    Locked([&](Store* s) { s->AddVisitorInfo(info); });
}

void DbUiVisitorService::AddVisitorInfoEnd()
{
    // This is a separate locked step from the AddVisitorInfo calls before it, so other threads can
    // get in between them.
    Locked([](Store* s) { s->AddVisitorInfoEnd(); });
}

void DbUiVisitorService::RemoveVisitorInfoByVid(const QString& vid)
{
    Locked([&](Store* s) { s->RemoveVisitorInfoByVid(vid); });
}

QString DbUiVisitorService::GetVisitorType(const QString& vid)
{
    return Locked([&](Store* s) { return s->GetVisitorType(vid); });
}

void DbUiVisitorService::UpdateVisitorInfo(const UIVisitorInfo& info)
{
    Locked([&](Store* s) { s->UpdateVisitorInfo(info); });
}

void DbUiVisitorService::MergerVisitorInfoList(const QList<UIVisitorInfo>& list)
{
    Locked([&](Store* s) { s->MergerVisitorInfoList(list); });
}

void DbUiVisitorService::MergerVisitorInfoList(const QList<UIVisitorInfo*>& list)
{
    // Passes the pointers themselves on, so the records must stay alive at least until this call
    // returns.
    Locked([&](Store* s) { s->MergerVisitorInfoList(list); });
}

void DbUiVisitorService::SetVMStatus(const QString& vid, EVISITORSTATUS status)
{
    Locked([&](Store* s) { s->SetVMStatus(vid, status); });
}

EVISITORSTATUS DbUiVisitorService::GetVMStatus(const QString& vid)
{
    // The status can change as soon as the lock is released; reading it here and then calling
    // SetVMStatus is two steps, not one atomic update.
    return Locked([&](Store* s) { return s->GetVMStatus(vid); });
}

int DbUiVisitorService::GetCurrentVisitorInfo(const QString& typeKey, ConstructionData* factory, void* container)
{
    // The map is read and copied under the same lock. Code that the factory runs during the copy
    // must not call a locked method of this facade, or the thread would wait for itself.
    return Locked([&](Store* s) { return CopyOut::Map(s->GetCurrentVisitorInfo(), typeKey, factory, container); });
}

void DbUiVisitorService::ClearCurrentVisitorData()
{
    Locked([](Store* s) { s->ClearCurrentVisitorData(); });
}

void* DbUiVisitorService::GetVisitorInfoById(const QString& vid, const QString& typeKey, ConstructionData* factory)
{
    // Lookup and copy share one locked step, so a concurrent RemoveVisitorInfoByVid cannot come
    // between finding the record and copying it.
    return Locked([&](Store* s) { return CopyOut::ByKey(s->GetVisitorInfoById(vid), typeKey, factory); });
}

int DbUiVisitorService::GetVisitorInfoByUserId(const QString& staticId, const QString& typeKey,
                                               ConstructionData* factory, void* container)
{
    // Checked before Locked, so a null factory neither takes the lock nor touches the store. The
    // other queries here have no such check and pass the factory on to CopyOut as it is.
    if (!factory)
        return -1;
    return Locked([&](Store* s) {
        return CopyOut::List(s->GetVisitorInfoByUserId(staticId), typeKey, factory, container);
    });
}

void* DbUiVisitorService::GetVisitorCardByUserId(const QString& staticId, const QString& typeKey,
                                                 ConstructionData* factory)
{
    return Locked([&](Store* s) { return CopyOut::ByKey(s->GetVisitorCardByUserId(staticId), typeKey, factory); });
}

void DbUiVisitorService::UpdateVisitorCard(UICardInfo* card)
{
    Locked([&](Store* s) { s->UpdateVisitorCard(card); });
}

int DbUiVisitorService::GetVisitorInfoCount()
{
    return Locked([](Store* s) { return s->GetVisitorInfoCount(); });
}

void DbUiVisitorService::RemoveLeaveVisitorByID(const QString& vid)
{
    Locked([&](Store* s) { s->RemoveLeaveVisitorByID(vid); });
}

void DbUiVisitorService::AddTempIdList(QStringList ids)
{
    Locked([&](Store* s) { s->AddTempIdList(ids); });
}

void DbUiVisitorService::AddDeleteIdList(QStringList ids)
{
    Locked([&](Store* s) { s->AddDeleteIdList(ids); });
}

void DbUiVisitorService::SetVisitorType(QString vid, QString type)
{
    Locked([&](Store* s) { s->SetVisitorType(vid, type); });
}

QStringList DbUiVisitorService::TempIdList()
{
    // The list comes back by value, so a later AddTempIdList does not alter what the caller holds.
    return Locked([](Store* s) { return s->TempIdList(); });
}

QStringList DbUiVisitorService::DeleteIdList()
{
    return Locked([](Store* s) { return s->DeleteIdList(); });
}

DbUiVisitorSignal* DbUiVisitorService::Signal()
{
    return m_store->Signal();
}
