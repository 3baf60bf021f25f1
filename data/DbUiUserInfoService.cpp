#include "DbUiUserInfoService.h"

DbUiUserInfoService::DbUiUserInfoService(DbUiService* owner)
    : DbUiFacade<DbUiUserInfoServiceImpl>(owner)
{
}
