#include "DbUiChatRecordServiceImpl.h"

DbUiChatRecordServiceImpl::DbUiChatRecordServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}
