#include "DbUiVisitorService.h"

DbUiVisitorService::DbUiVisitorService(DbUiService* owner)
    : DbUiFacade<DbUiVisitorServiceImpl>(owner)
{
}

DbUiVisitorSignal* DbUiVisitorService::Signal()
{
    return m_store->Signal();
}
