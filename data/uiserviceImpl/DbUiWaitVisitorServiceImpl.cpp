#include "DbUiWaitVisitorServiceImpl.h"

DbUiWaitVisitorServiceImpl::DbUiWaitVisitorServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}
