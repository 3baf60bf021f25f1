#include "DbUiHistoryService.h"

DbUiHistoryService::DbUiHistoryService(DbUiService* owner)
    : DbUiFacade<DbUiHistoryServiceImpl>(owner)
{
}
