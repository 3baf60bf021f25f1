#pragma once

#include "DbUiStoreBase.h"

class TVDATA_EXPORT DbUiChatUserServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiChatUserServiceImpl(DbUiService* owner);
};
