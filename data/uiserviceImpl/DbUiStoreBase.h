#pragma once

#include "DbUiBaseService.h"
#include "FacadeLock.h"

#include <functional>

// Base of the stores behind the facades. A store announces its changes through
// Announce, which holds them back until its facade has released its lock.
class TVDATA_EXPORT DbUiStoreBase : public DbUiBaseService
{
public:
    explicit DbUiStoreBase(DbUiService* owner);
    virtual ~DbUiStoreBase();

    // Called by the facade right after it made the store.
    void SetFacadeLock(FacadeLock* lock);

protected:
    void Announce(std::function<void()> emission);

private:
    FacadeLock* m_facadeLock = nullptr;
};
