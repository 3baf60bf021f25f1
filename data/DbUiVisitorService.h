#pragma once

#include "DbUiFacade.h"
#include "DbUiVisitorServiceImpl.h"
#include "DbUiVisitorSignal.h"

class TVDATA_EXPORT DbUiVisitorService : public DbUiFacade<DbUiVisitorServiceImpl>
{
public:
    explicit DbUiVisitorService(DbUiService* owner);

    // The store's change-signal object; no lock.
    DbUiVisitorSignal* Signal();
};
