#include "DbUiSystemConfigService.h"

DbUiSystemConfigService::DbUiSystemConfigService(DbUiService* owner)
    : DbUiFacade<DbUiSystemConfigServiceImpl>(owner)
{
}
