#include "DbUiConversationServiceImpl.h"

DbUiConversationServiceImpl::DbUiConversationServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}
