#include "DbUiExtendConfigServiceImpl.h"

DbUiExtendConfigServiceImpl::DbUiExtendConfigServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}
