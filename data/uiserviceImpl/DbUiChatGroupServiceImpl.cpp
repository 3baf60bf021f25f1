#include "DbUiChatGroupServiceImpl.h"

DbUiChatGroupServiceImpl::DbUiChatGroupServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}
