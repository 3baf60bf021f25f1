#pragma once

#include "DbUiStoreBase.h"

class TVDATA_EXPORT DbUiSummarizeInfoServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiSummarizeInfoServiceImpl(DbUiService* owner);
};
