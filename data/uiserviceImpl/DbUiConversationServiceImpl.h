#pragma once

#include "DbUiStoreBase.h"

class TVDATA_EXPORT DbUiConversationServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiConversationServiceImpl(DbUiService* owner);
};
