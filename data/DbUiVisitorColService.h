#pragma once

#include "DbUiFacade.h"
#include "DbUiVisitorColServiceImpl.h"

class TVDATA_EXPORT DbUiVisitorColService : public DbUiFacade<DbUiVisitorColServiceImpl>
{
public:
    explicit DbUiVisitorColService(DbUiService* owner);
};
