#include "DbUiVisitorService.h"

DbUiVisitorService::DbUiVisitorService(DbUiService* owner)
    : DbUiFacade<DbUiVisitorServiceImpl>(owner)
{
}
