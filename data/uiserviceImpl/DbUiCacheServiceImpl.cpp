#include "DbUiCacheServiceImpl.h"

DbUiCacheServiceImpl::DbUiCacheServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}
