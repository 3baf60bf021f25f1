#pragma once

#include "DbUiFacade.h"
#include "DbUiExtendConfigServiceImpl.h"

class TVDATA_EXPORT DbUiExtendConfigService : public DbUiFacade<DbUiExtendConfigServiceImpl>
{
public:
    explicit DbUiExtendConfigService(DbUiService* owner);
};
