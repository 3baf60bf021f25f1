#include "DbUiCacheService.h"

DbUiCacheService::DbUiCacheService(DbUiService* owner)
    : DbUiFacade<DbUiCacheServiceImpl>(owner)
{
}
