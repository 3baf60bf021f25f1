#include "DbUiOtherServiceImpl.h"

DbUiOtherServiceImpl::DbUiOtherServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}
