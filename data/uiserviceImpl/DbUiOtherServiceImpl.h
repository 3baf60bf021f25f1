#pragma once

#include "DbUiStoreBase.h"

class TVDATA_EXPORT DbUiOtherServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiOtherServiceImpl(DbUiService* owner);
};
