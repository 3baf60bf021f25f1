#pragma once

#include "DbUiStoreBase.h"

class TVDATA_EXPORT DbUiChatRecordServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiChatRecordServiceImpl(DbUiService* owner);
};
