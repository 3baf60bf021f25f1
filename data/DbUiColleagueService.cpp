#include "DbUiColleagueService.h"

DbUiColleagueService::DbUiColleagueService(DbUiService* owner)
    : DbUiFacade<DbUiColleagueServiceImpl>(owner)
{
}
