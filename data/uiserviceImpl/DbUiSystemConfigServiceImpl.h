#pragma once

#include "DbUiStoreBase.h"

class TVDATA_EXPORT DbUiSystemConfigServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiSystemConfigServiceImpl(DbUiService* owner);
};
