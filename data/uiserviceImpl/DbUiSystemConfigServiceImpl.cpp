#include "DbUiSystemConfigServiceImpl.h"

DbUiSystemConfigServiceImpl::DbUiSystemConfigServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}
