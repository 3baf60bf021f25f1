#pragma once

#include "DbUiStoreBase.h"

class TVDATA_EXPORT DbUiCommonWordServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiCommonWordServiceImpl(DbUiService* owner);
};
