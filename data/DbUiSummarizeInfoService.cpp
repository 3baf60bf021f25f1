/*
 * Makes and frees summary trees for callers directly, and exchanges the shared tree with the store
 * under the lock.
 */
#include "DbUiSummarizeInfoService.h"

#include "DbUiSummarizeInfoServiceImpl.h"
#include "UISummarizeInfo.h"

DbUiSummarizeInfoService::DbUiSummarizeInfoService(DbUiService* owner)
    : DbUiFacade<DbUiSummarizeInfoServiceImpl>(owner)
{
}

DbUiSummarizeInfoService::~DbUiSummarizeInfoService() = default;

// Takes no lock, as the copy is built from the caller's source alone. Hand the result back to
// FreeObj when done.
UISummarizeInfo* DbUiSummarizeInfoService::CreateInfo(UISummarizeInfo* source)
{
    return new UISummarizeInfo(source);
}

void DbUiSummarizeInfoService::FreeObj(UISummarizeInfo* node)
{
    delete node;
}

void DbUiSummarizeInfoService::SetSummarizeInfo(const UISummarizeInfo& tree)
{
    Locked([&](Store* s) { s->SetSummarizeInfo(tree); });
}

UISummarizeInfo* DbUiSummarizeInfoService::GetSummarizeInfo()
{
    return Locked([](Store* s) { return s->GetSummarizeInfo(); });
}
