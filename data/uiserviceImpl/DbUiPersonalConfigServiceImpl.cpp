#include "DbUiPersonalConfigServiceImpl.h"

DbUiPersonalConfigServiceImpl::DbUiPersonalConfigServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}
