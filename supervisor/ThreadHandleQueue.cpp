/*
 * Hands records from the enqueuing thread to the dequeuing one under one mutex, and counts those
 * taken but not yet reported done, so that drained means handled and not merely taken.
 */
#include "ThreadHandleQueue.h"

#include <QDeadlineTimer>

ThreadHandleQueue* ThreadHandleQueue::GetInstance()
{
    static ThreadHandleQueue* instance = new ThreadHandleQueue;
    return instance;
}

void ThreadHandleQueue::Enqueue(const HandleData& data)
{
    QMutexLocker lock(&m_mutex);
    m_records.append(new HandleData(data));
    m_hasRecord.wakeOne();
}

HandleData* ThreadHandleQueue::Dequeue(int waitMs)
{
    QMutexLocker lock(&m_mutex);
    // A single wait: it can wake early with nothing queued, and null is then returned before
    // waitMs is up.
    if (m_records.isEmpty() && waitMs > 0)
        m_hasRecord.wait(&m_mutex, static_cast<unsigned long>(waitMs));
    if (m_records.isEmpty())
        return nullptr;
    ++m_inHand;
    return m_records.takeFirst();
}

void ThreadHandleQueue::Done()
{
    QMutexLocker lock(&m_mutex);
    if (m_inHand > 0)
        --m_inHand;
    if (m_inHand == 0 && m_records.isEmpty())
        m_drained.wakeAll();
}

bool ThreadHandleQueue::WaitUntilDrained(int timeoutMs)
{
    // Set once, so wakes that find work left do not lengthen the wait.
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&m_mutex);
    while (!m_records.isEmpty() || m_inHand > 0) {
        if (!m_drained.wait(&m_mutex, deadline))
            return false;
    }
    return true;
}
