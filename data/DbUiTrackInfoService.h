#pragma once

#include "DbUiFacade.h"
#include "DbUiTrackInfoServiceImpl.h"

class TVDATA_EXPORT DbUiTrackInfoService : public DbUiFacade<DbUiTrackInfoServiceImpl>
{
public:
    explicit DbUiTrackInfoService(DbUiService* owner);
};
