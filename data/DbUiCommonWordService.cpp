#include "DbUiCommonWordService.h"

DbUiCommonWordService::DbUiCommonWordService(DbUiService* owner)
    : DbUiFacade<DbUiCommonWordServiceImpl>(owner)
{
}
