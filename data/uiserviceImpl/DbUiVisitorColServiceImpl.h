#pragma once

#include "DbUiStoreBase.h"

class TVDATA_EXPORT DbUiVisitorColServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiVisitorColServiceImpl(DbUiService* owner);
};
