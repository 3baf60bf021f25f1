#pragma once

#include "DbUiFacade.h"
#include "DbUiOtherServiceImpl.h"

class TVDATA_EXPORT DbUiOtherService : public DbUiFacade<DbUiOtherServiceImpl>
{
public:
    explicit DbUiOtherService(DbUiService* owner);
};
