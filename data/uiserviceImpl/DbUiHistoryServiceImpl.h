#pragma once

#include "DbUiStoreBase.h"

class TVDATA_EXPORT DbUiHistoryServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiHistoryServiceImpl(DbUiService* owner);
};
