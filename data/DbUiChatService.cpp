#include "DbUiChatService.h"

DbUiChatService::DbUiChatService(DbUiService* owner)
    // This store reaches no other facade: it gets no owner.
    : DbUiFacade<DbUiChatServiceImpl>(nullptr)
{
}
