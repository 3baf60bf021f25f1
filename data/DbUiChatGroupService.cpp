#include "DbUiChatGroupService.h"

DbUiChatGroupService::DbUiChatGroupService(DbUiService* owner)
    : DbUiFacade<DbUiChatGroupServiceImpl>(owner)
{
}
