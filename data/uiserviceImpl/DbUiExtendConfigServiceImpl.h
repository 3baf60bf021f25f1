#pragma once

#include "DbUiStoreBase.h"

class TVDATA_EXPORT DbUiExtendConfigServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiExtendConfigServiceImpl(DbUiService* owner);
};
