#pragma once

#include "TvdataGlobal.h"

#include <QMutex>
#include <QThread>
#include <QVector>

#include <atomic>
#include <functional>

// The non-recursive lock of one facade. Signals that a store raises while its
// facade holds the lock are held back and sent once the lock is released, so a
// receiver connected directly may call back into the same facade.
class TVDATA_EXPORT FacadeLock
{
public:
    FacadeLock() = default;
    FacadeLock(const FacadeLock&) = delete;
    FacadeLock& operator=(const FacadeLock&) = delete;

    void lock();
    void unlock();

    // Runs the action after this thread releases the lock; at once when this
    // thread does not hold it (a store used on its own, or after unlocking).
    void AfterUnlock(std::function<void()> action);

    bool IsHeldByCurrentThread() const;

private:
    QMutex m_mutex;
    std::atomic<Qt::HANDLE> m_holder{nullptr};
    QVector<std::function<void()>> m_pending; // touched only by the holder
};

// Holds a facade's lock for one scope (QMutexLocker's shape, for FacadeLock).
class FacadeLocker
{
public:
    explicit FacadeLocker(FacadeLock& lock)
        : m_lock(lock)
    {
        m_lock.lock();
    }
    ~FacadeLocker() { m_lock.unlock(); }
    FacadeLocker(const FacadeLocker&) = delete;
    FacadeLocker& operator=(const FacadeLocker&) = delete;

private:
    FacadeLock& m_lock;
};
