#include "DbUiChatServiceImpl.h"

DbUiChatServiceImpl::DbUiChatServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}
