/*
 * Passes requests about the waiting queue to its store. Changes and queries run inside Locked,
 * while CreateInfo and FreeObj use m_store directly. Queries for entries copy their result through
 * CopyOut before the lock is released, so callers do not work on the queue's own entries.
 */
#include "DbUiWaitVisitorService.h"

#include "CopyOut.h"
#include "DbUiWaitVisitorServiceImpl.h"
#include "UIWaitVisitorInfo.h"

DbUiWaitVisitorService::DbUiWaitVisitorService(DbUiService* owner)
    // This store reaches no other facade: it gets no owner.
    : DbUiFacade<DbUiWaitVisitorServiceImpl>(nullptr)
{
    // The owner is accepted as in the other facades; this keeps the compiler from warning about
    // the unused parameter.
    Q_UNUSED(owner);
}

DbUiWaitVisitorService::~DbUiWaitVisitorService() = default;

UIWaitVisitorInfo* DbUiWaitVisitorService::CreateInfo(UIWaitVisitorInfo* source)
{
    return m_store->CreateInfo(source);
}

void DbUiWaitVisitorService::FreeObj(UIWaitVisitorInfo* entry)
{
    m_store->FreeObj(entry);
}

void DbUiWaitVisitorService::Clear()
{
    Locked([](Store* s) { s->Clear(); });
}

void DbUiWaitVisitorService::AddQueueVisitor(UIWaitVisitorInfo* entry)
{
    Locked([&](Store* s) { s->AddQueueVisitor(entry); });
}

void DbUiWaitVisitorService::RemoveQueueVisitorByVid(const QString& userId)
{
    Locked([&](Store* s) { s->RemoveQueueVisitorByVid(userId); });
}

void DbUiWaitVisitorService::ClearQueueList()
{
    Locked([](Store* s) { s->ClearQueueList(); });
}

int DbUiWaitVisitorService::GetWaitQueueList(const QString& typeKey, ConstructionData* factory, void* container)
{
    // Reading the map and copying it form one locked step, so entries cannot be added or removed
    // halfway through by another locked call.
    return Locked([&](Store* s) { return CopyOut::Map(s->GetWaitQueueList(), typeKey, factory, container); });
}

void* DbUiWaitVisitorService::GetWaitQueueInfoById(const QString& userId, const QString& typeKey,
                                                   ConstructionData* factory)
{
    return Locked([&](Store* s) { return CopyOut::ByKey(s->GetWaitQueueInfoById(userId), typeKey, factory); });
}

void* DbUiWaitVisitorService::GetWaitQueueInfoByRandom(const QString& typeKey, ConstructionData* factory)
{
    // The store picks the entry and CopyOut copies it under the same lock, so the entry cannot
    // leave the queue between the two. It stays in the queue as far as this method goes: taking it
    // out needs a separate call.
    return Locked([&](Store* s) { return CopyOut::ByKey(s->GetWaitQueueInfoByRandom(), typeKey, factory); });
}

int DbUiWaitVisitorService::GetWaitQueueInfoByUserId(const QString& userId, const QString& typeKey,
                                                     ConstructionData* factory, void* container)
{
    return Locked([&](Store* s) {
        return CopyOut::List(s->GetWaitQueueInfoByUserId(userId), typeKey, factory, container);
    });
}

int DbUiWaitVisitorService::GetQueueVisitorCount()
{
    // The count holds for the moment of the call; another thread may change the queue before the
    // caller uses it.
    return Locked([](Store* s) { return s->GetQueueVisitorCount(); });
}
