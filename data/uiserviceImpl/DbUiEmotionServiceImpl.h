#pragma once

#include "DbUiStoreBase.h"

class TVDATA_EXPORT DbUiEmotionServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiEmotionServiceImpl(DbUiService* owner);
};
