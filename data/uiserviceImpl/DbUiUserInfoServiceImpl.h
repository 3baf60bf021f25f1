#pragma once

#include "DbUiStoreBase.h"

class TVDATA_EXPORT DbUiUserInfoServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiUserInfoServiceImpl(DbUiService* owner);
};
