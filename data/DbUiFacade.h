#pragma once

#include "DbUiBaseService.h"
#include "FacadeLock.h"

class DbUiService;

// What every facade shares: its own lock and the store it owns. Forwarding
// operations run the store call with Locked(); signals the store raises meanwhile
// go out after the lock is released.
template <class StoreT>
class DbUiFacade : public DbUiBaseService
{
public:
    using Store = StoreT;

    DbUiFacade(const DbUiFacade&) = delete;
    DbUiFacade& operator=(const DbUiFacade&) = delete;

    // The store itself, for tests and for the few unlocked inline reads.
    Store* StoreImpl() const { return m_store; }

protected:
    explicit DbUiFacade(DbUiService* storeOwner)
        : m_store(new Store(storeOwner))
    {
        m_store->SetFacadeLock(&m_lock);
    }
    ~DbUiFacade() { delete m_store; }

    template <class Fn>
    auto Locked(Fn&& fn) -> decltype(fn(static_cast<Store*>(nullptr)))
    {
        FacadeLocker locker(m_lock);
        return fn(m_store);
    }

    FacadeLock m_lock;
    Store* m_store;
};
