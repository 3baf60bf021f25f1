#include "DbUiConversationService.h"

DbUiConversationService::DbUiConversationService(DbUiService* owner)
    : DbUiFacade<DbUiConversationServiceImpl>(owner)
{
}
