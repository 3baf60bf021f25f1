#pragma once

#include "DbUiStoreBase.h"

class TVDATA_EXPORT DbUiWaitVisitorServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiWaitVisitorServiceImpl(DbUiService* owner);
};
