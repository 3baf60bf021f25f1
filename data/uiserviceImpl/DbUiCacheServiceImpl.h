#pragma once

#include "DbUiStoreBase.h"

class TVDATA_EXPORT DbUiCacheServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiCacheServiceImpl(DbUiService* owner);
};
