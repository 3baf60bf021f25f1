#pragma once

#include "TvdataGlobal.h"

class DbImService;

// Base of the protocol-side services: the registry that created the service.
class TVDATA_EXPORT DbImBaseService
{
public:
    DbImBaseService() = default;
    virtual DbImService* GetOwner() const;
    virtual void SetOwner(DbImService* owner);

protected:
    // Services are deleted through their QObject base.
    ~DbImBaseService() = default;

private:
    DbImService* m_owner = nullptr;
};
