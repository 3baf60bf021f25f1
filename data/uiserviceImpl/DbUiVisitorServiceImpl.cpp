#include "DbUiVisitorServiceImpl.h"

DbUiVisitorServiceImpl::DbUiVisitorServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}
