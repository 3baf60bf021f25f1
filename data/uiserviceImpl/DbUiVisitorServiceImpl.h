#pragma once

#include "DbUiStoreBase.h"

class TVDATA_EXPORT DbUiVisitorServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiVisitorServiceImpl(DbUiService* owner);
};
