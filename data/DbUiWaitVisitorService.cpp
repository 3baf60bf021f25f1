#include "DbUiWaitVisitorService.h"

DbUiWaitVisitorService::DbUiWaitVisitorService(DbUiService* owner)
    // This store reaches no other facade: it gets no owner.
    : DbUiFacade<DbUiWaitVisitorServiceImpl>(nullptr)
{
}
