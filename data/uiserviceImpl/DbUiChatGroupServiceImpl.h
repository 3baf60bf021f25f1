#pragma once

#include "DbUiStoreBase.h"

class TVDATA_EXPORT DbUiChatGroupServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiChatGroupServiceImpl(DbUiService* owner);
};
