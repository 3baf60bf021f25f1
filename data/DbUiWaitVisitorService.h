#pragma once

#include "DbUiFacade.h"
#include "DbUiWaitVisitorServiceImpl.h"

class TVDATA_EXPORT DbUiWaitVisitorService : public DbUiFacade<DbUiWaitVisitorServiceImpl>
{
public:
    explicit DbUiWaitVisitorService(DbUiService* owner);
};
