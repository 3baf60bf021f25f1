#include "DbUiHistoryServiceImpl.h"

DbUiHistoryServiceImpl::DbUiHistoryServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}
