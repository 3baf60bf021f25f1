#pragma once

#include "DbUiFacade.h"
#include "DbUiPersonalConfigServiceImpl.h"

class TVDATA_EXPORT DbUiPersonalConfigService : public DbUiFacade<DbUiPersonalConfigServiceImpl>
{
public:
    explicit DbUiPersonalConfigService(DbUiService* owner);
};
