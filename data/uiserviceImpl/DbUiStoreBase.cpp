/*
 * Runs a store's emission at once when it has no facade lock, and otherwise passes it to the
 * lock's AfterUnlock.
 */
#include "DbUiStoreBase.h"

DbUiStoreBase::DbUiStoreBase(DbUiService* owner)
{
    SetOwner(owner);
}

DbUiStoreBase::~DbUiStoreBase() = default;

void DbUiStoreBase::SetFacadeLock(FacadeLock* lock)
{
    m_facadeLock = lock;
}

void DbUiStoreBase::Announce(std::function<void()> emission)
{
    if (m_facadeLock)
        m_facadeLock->AfterUnlock(std::move(emission));
    else
        emission();
}
