#pragma once

#include "DbUiStoreBase.h"

class TVDATA_EXPORT DbUiTrackInfoServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiTrackInfoServiceImpl(DbUiService* owner);
};
