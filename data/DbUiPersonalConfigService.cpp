#include "DbUiPersonalConfigService.h"

DbUiPersonalConfigService::DbUiPersonalConfigService(DbUiService* owner)
    : DbUiFacade<DbUiPersonalConfigServiceImpl>(owner)
{
}
