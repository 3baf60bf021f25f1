#pragma once

#include "TvdataGlobal.h"

class DbUiService;

// Base of every facade and every store: the registry that owns it. Stores
// reach the other facades through it.
class TVDATA_EXPORT DbUiBaseService
{
public:
    DbUiBaseService() = default;
    virtual DbUiService* Owner() const;
    virtual void SetOwner(DbUiService* owner);

protected:
    ~DbUiBaseService() = default;

private:
    DbUiService* m_owner = nullptr;
};
