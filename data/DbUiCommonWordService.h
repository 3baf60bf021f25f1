#pragma once

#include "DbUiFacade.h"
#include "DbUiCommonWordServiceImpl.h"

class TVDATA_EXPORT DbUiCommonWordService : public DbUiFacade<DbUiCommonWordServiceImpl>
{
public:
    explicit DbUiCommonWordService(DbUiService* owner);
};
