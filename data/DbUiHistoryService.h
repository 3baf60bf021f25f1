#pragma once

#include "DbUiFacade.h"
#include "DbUiHistoryServiceImpl.h"

class TVDATA_EXPORT DbUiHistoryService : public DbUiFacade<DbUiHistoryServiceImpl>
{
public:
    explicit DbUiHistoryService(DbUiService* owner);
};
