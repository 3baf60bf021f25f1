#include "DbUiChatUserServiceImpl.h"

DbUiChatUserServiceImpl::DbUiChatUserServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}
