/*
 * Records which thread holds the mutex, so that AfterUnlock can tell whether to queue an action or
 * run it at once.
 */
#include "FacadeLock.h"

void FacadeLock::lock()
{
    m_mutex.lock();
    m_holder.store(QThread::currentThreadId());
}

void FacadeLock::unlock()
{
    QVector<std::function<void()>> pending;
    // Taken while the mutex is still held, as the next holder may append to m_pending.
    pending.swap(m_pending);
    // Cleared before the mutex is released; afterwards it could wipe out the next holder's id.
    m_holder.store(nullptr);
    m_mutex.unlock();
    for (const auto& action : pending)
        action();
}

void FacadeLock::AfterUnlock(std::function<void()> action)
{
    if (IsHeldByCurrentThread())
        m_pending.append(std::move(action));
    else
        action();
}

bool FacadeLock::IsHeldByCurrentThread() const
{
    return m_holder.load() == QThread::currentThreadId();
}
