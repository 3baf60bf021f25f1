#include "DbUiChatUserService.h"

DbUiChatUserService::DbUiChatUserService(DbUiService* owner)
    : DbUiFacade<DbUiChatUserServiceImpl>(owner)
{
}
