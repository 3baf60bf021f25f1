#include "DbUiVisitorColService.h"

DbUiVisitorColService::DbUiVisitorColService(DbUiService* owner)
    : DbUiFacade<DbUiVisitorColServiceImpl>(owner)
{
}
