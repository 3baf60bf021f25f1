/*
 * Spaces out deferred notifications on a thread of its own, re-emitting each request in its turn
 * unless the GUI thread has already delivered it.
 */
#include "UIThreadLazyProcess.h"

UIThreadLazyProcess::UIThreadLazyProcess()
    : QThread(nullptr)
    , m_pace(kLeadMs * 1000000, kPeriodMs * 1000000)
{
    // The thread object belongs to the thread it runs, so its slots run there.
    moveToThread(this);
}

void UIThreadLazyProcess::run()
{
    // The slots receive queued calls, which need this event loop to run.
    exec();
}

bool UIThreadLazyProcess::AlreadyDelivered() const
{
    // Request 5 is skipped once the delivered count reaches 5 or more.
    return m_delivered && m_taken <= m_delivered->load(std::memory_order_acquire);
}

void UIThreadLazyProcess::R_Model_AsyncNotifyObjectChange(UIModelBase* objData, QString type, QString strKey,
                                                          QObject* info)
{
    // Counted before any return, so that the number stays in step with the request order across
    // both slots.
    ++m_taken;
    if (AlreadyDelivered())
        return;
    m_pace.WaitForTurn();
    // Checked again because the GUI thread may have caught up during the wait.
    if (AlreadyDelivered())
        return;
    emit S_Model_AsyncNotifyObjectChange_Lazy(objData, type, strKey, info);
}

void UIThreadLazyProcess::R_Model_AsyncNotifyObjectListChange(UIModelBase* objData, QString type, QString strKey,
                                                              QList<QObject*> info)
{
    ++m_taken;
    if (AlreadyDelivered())
        return;
    m_pace.WaitForTurn();
    if (AlreadyDelivered())
        return;
    emit S_Model_AsyncNotifyObjectListChange_Lazy(objData, type, strKey, info);
}
