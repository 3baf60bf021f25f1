#include "DbUiUserInfoServiceImpl.h"

DbUiUserInfoServiceImpl::DbUiUserInfoServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}
