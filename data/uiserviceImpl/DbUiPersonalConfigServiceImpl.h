#pragma once

#include "DbUiStoreBase.h"

class TVDATA_EXPORT DbUiPersonalConfigServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiPersonalConfigServiceImpl(DbUiService* owner);
};
