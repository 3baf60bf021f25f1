#pragma once

#include "DbUiFacade.h"
#include "DbUiColleagueServiceImpl.h"

class TVDATA_EXPORT DbUiColleagueService : public DbUiFacade<DbUiColleagueServiceImpl>
{
public:
    explicit DbUiColleagueService(DbUiService* owner);
};
