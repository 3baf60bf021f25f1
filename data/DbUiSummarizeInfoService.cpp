#include "DbUiSummarizeInfoService.h"

DbUiSummarizeInfoService::DbUiSummarizeInfoService(DbUiService* owner)
    : DbUiFacade<DbUiSummarizeInfoServiceImpl>(owner)
{
}
