#include "DbUiVisitorColServiceImpl.h"

DbUiVisitorColServiceImpl::DbUiVisitorColServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}
