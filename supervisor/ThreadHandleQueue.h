#pragma once

#include "HandleData.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QWaitCondition>

// The log records waiting for the worker, oldest first. The main thread
// enqueues; only the worker dequeues.
class ThreadHandleQueue : public QObject
{
    Q_OBJECT
public:
    static ThreadHandleQueue* GetInstance();

    void Enqueue(const HandleData& data);
    // The oldest record (the caller owns it), waiting up to waitMs for one;
    // null when none came. Call Done once the record is handled.
    HandleData* Dequeue(int waitMs = 0);
    void Done();
    // Waits until every queued record has been handled or the time is up.
    bool WaitUntilDrained(int timeoutMs);

private:
    ThreadHandleQueue() = default;

    QMutex m_mutex;
    QWaitCondition m_hasRecord;
    QWaitCondition m_drained;
    QList<HandleData*> m_records;
    int m_inHand = 0; // records taken but not yet written
};
