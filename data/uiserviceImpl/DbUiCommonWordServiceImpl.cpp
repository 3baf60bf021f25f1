#include "DbUiCommonWordServiceImpl.h"

DbUiCommonWordServiceImpl::DbUiCommonWordServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}
