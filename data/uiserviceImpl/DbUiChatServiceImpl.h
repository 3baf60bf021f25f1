#pragma once

#include "DbUiStoreBase.h"

class TVDATA_EXPORT DbUiChatServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiChatServiceImpl(DbUiService* owner);
};
