#include "DbUiColleagueServiceImpl.h"

DbUiColleagueServiceImpl::DbUiColleagueServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}
