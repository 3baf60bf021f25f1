#pragma once

#include "DbUiFacade.h"
#include "DbUiSystemConfigServiceImpl.h"

class TVDATA_EXPORT DbUiSystemConfigService : public DbUiFacade<DbUiSystemConfigServiceImpl>
{
public:
    explicit DbUiSystemConfigService(DbUiService* owner);
};
