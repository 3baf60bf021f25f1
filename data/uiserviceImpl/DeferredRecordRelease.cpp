/*
 * Frees chat records together through one deferred event: Release gathers them in a heap-allocated
 * batch, whose destructor deletes them once its own deleteLater is served.
 */
#include "DeferredRecordRelease.h"

#include "RecordOwnership.h"
#include "UIChatInfo.h"

#include <utility>

void DeferredRecordRelease::Release(const QList<UIChatInfo*>& records)
{
    if (records.isEmpty())
        return;
    auto* batch = new DeferredRecordRelease;
    for (UIChatInfo* record : RecordOwnership::Distinct(records)) {
        // A parent may free it first; another thread's loop decides its own turn.
        if (record->parent() || record->thread() != batch->thread())
            record->deleteLater();
        else
            batch->m_records.append(record);
    }
    // With every record gone its own way, the batch has nothing to wait for.
    if (batch->m_records.isEmpty())
        delete batch;
    else
        batch->deleteLater();
}

DeferredRecordRelease::~DeferredRecordRelease()
{
    RecordOwnership::DeleteAll(m_records);
}
