#pragma once

#include "DbUiBaseService.h"
#include "FacadeLock.h"

#include <functional>
#include <memory>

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

    // Announces a record as it is now: the copy is taken at once, since the
    // store may change the record before the emission goes out. Null
    // announces nothing.
    template <class Emitter, class Record>
    void AnnounceCopy(Emitter* emitter, void (Emitter::*emitOne)(Record*), const Record* record)
    {
        if (!record)
            return;
        auto snapshot = std::make_shared<Record>(*record);
        Announce([emitter, emitOne, snapshot] { (emitter->*emitOne)(snapshot.get()); });
    }

    // The lock of the store's facade, for work the store starts itself (a
    // timer); null for a store used on its own.
    FacadeLock* OwnFacadeLock() const { return m_facadeLock; }

private:
    FacadeLock* m_facadeLock = nullptr;
};
