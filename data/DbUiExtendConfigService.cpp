#include "DbUiExtendConfigService.h"

DbUiExtendConfigService::DbUiExtendConfigService(DbUiService* owner)
    : DbUiFacade<DbUiExtendConfigServiceImpl>(owner)
{
}
