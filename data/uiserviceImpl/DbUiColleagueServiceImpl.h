#pragma once

#include "DbUiStoreBase.h"

class TVDATA_EXPORT DbUiColleagueServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiColleagueServiceImpl(DbUiService* owner);
};
