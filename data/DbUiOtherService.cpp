#include "DbUiOtherService.h"

DbUiOtherService::DbUiOtherService(DbUiService* owner)
    : DbUiFacade<DbUiOtherServiceImpl>(owner)
{
}
