#pragma once

#include "DbUiFacade.h"
#include "DbUiCacheServiceImpl.h"

class TVDATA_EXPORT DbUiCacheService : public DbUiFacade<DbUiCacheServiceImpl>
{
public:
    explicit DbUiCacheService(DbUiService* owner);
};
