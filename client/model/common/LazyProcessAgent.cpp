/*
 * Turns a model's notification into a queued request plus a signal to the worker thread, and hands
 * requests back to the model when the worker's answering signal arrives. The payload in that
 * answer is ignored: the queue here decides what is delivered, and the delivered count is shared
 * with the worker. Requests leave strictly from the head, so object and list notifications keep
 * their common order.
 */
#include "LazyProcessAgent.h"

#include "ClientMetaTypes.h"
#include "LogHelper.h"
#include "UIModelBase.h"
#include "UIThreadLazyProcess.h"

LazyProcessAgent::LazyProcessAgent()
    : QObject(nullptr)
    , m_worker(new UIThreadLazyProcess())
{
    ClientMetaTypes::Register();
    // Signals between threads are queued, and Qt can queue only argument types registered with it.
    qRegisterMetaType<UIModelBase*>("UIModelBase*");
    m_clock.start();
    // The counter and the connections are set up before the thread starts, so it never runs
    // without them.
    m_worker->SetDeliveredCount(&m_delivered);
    connect(this, &LazyProcessAgent::S_Model_AsyncNotifyObjectChange, m_worker,
            &UIThreadLazyProcess::R_Model_AsyncNotifyObjectChange);
    connect(this, &LazyProcessAgent::S_Model_AsyncNotifyObjectListChange, m_worker,
            &UIThreadLazyProcess::R_Model_AsyncNotifyObjectListChange);
    connect(m_worker, &UIThreadLazyProcess::S_Model_AsyncNotifyObjectChange_Lazy, this,
            &LazyProcessAgent::R_Model_AsyncNotifyObjectChange_Lazy);
    connect(m_worker, &UIThreadLazyProcess::S_Model_AsyncNotifyObjectListChange_Lazy, this,
            &LazyProcessAgent::R_Model_AsyncNotifyObjectListChange_Lazy);
    m_worker->start(QThread::InheritPriority);
}

void LazyProcessAgent::Enqueue(UIModelBase* model, const QString& type, const QString& key,
                               const QList<QObject*>& objects, bool isList)
{
    Request request;
    request.model = model;
    request.modelGuard = model;
    request.type = type;
    request.key = key;
    request.objects = objects;
    // One guard per object at the same index; DeliverOldest relies on the two lists matching.
    for (QObject* object : objects)
        request.objectGuards.append(QPointer<QObject>(object));
    request.isList = isList;
    request.madeNs = m_clock.nsecsElapsed();
    m_pending.enqueue(request);
}

void LazyProcessAgent::AsyncNotifyObjectChange(UIModelBase* objData, QString type, QString strKey, QObject* info)
{
    // Queued before the signal goes out, so the turn it causes finds the request waiting.
    Enqueue(objData, type, strKey, {info}, false);
    emit S_Model_AsyncNotifyObjectChange(objData, type, strKey, info);
}

void LazyProcessAgent::AsyncNotifyObjectListChange(UIModelBase* objData, QString type, QString strKey,
                                                   QList<QObject*> infoList)
{
    Enqueue(objData, type, strKey, infoList, true);
    emit S_Model_AsyncNotifyObjectListChange(objData, type, strKey, infoList);
}

// The worker's emission only marks a turn: the requests themselves are the
// ones kept here, delivered oldest first.
void LazyProcessAgent::R_Model_AsyncNotifyObjectChange_Lazy(UIModelBase*, QString, QString, QObject*)
{
    DeliverTurn();
}

void LazyProcessAgent::R_Model_AsyncNotifyObjectListChange_Lazy(UIModelBase*, QString, QString, QList<QObject*>)
{
    DeliverTurn();
}

void LazyProcessAgent::DeliverTurn()
{
    const qint64 start = m_clock.nsecsElapsed();
    // The first delivery of a turn happens whatever the request's age.
    DeliverOldest();
    while (!m_pending.isEmpty()) {
        const qint64 now = m_clock.nsecsElapsed();
        // Take a head made 15 ms ago: it is past 12 ms and goes out in this turn, while one made
        // 10 ms ago waits for a later turn. Once 4 ms are spent the turn ends even if old requests
        // remain. The time is looked at between deliveries, so a single slow one can run past the
        // slice.
        if (now - m_pending.head().madeNs <= BehindMs * 1000000 || now - start >= SliceMs * 1000000)
            break;
        DeliverOldest();
    }
}

void LazyProcessAgent::DeliverOldest()
{
    // An earlier turn may have delivered several requests, leaving nothing for this one.
    if (m_pending.isEmpty())
        return;
    // Copied out and removed before the model is called, so a handler that makes new requests
    // cannot disturb it.
    const Request request = m_pending.dequeue();
    // The worker passes over what is delivered here before its turn.
    m_delivered.fetch_add(1, std::memory_order_release);
    if (!request.model || request.modelGuard.isNull())
        return;
    if (!request.isList) {
        QObject* info = request.objects.value(0);
        // An info that was null when requested is passed on as null; only one deleted since then
        // is dropped.
        if (info && request.objectGuards.first().isNull()) {
            LogHelper::GetInstance()->WriteLog(__FILE__, __LINE__,
                                               "deferred notification for a deleted object, dropped: " + request.type);
            return;
        }
        request.model->NotifyObjectChange(request.type, request.key, info);
        return;
    }
    // Objects deleted on the way are left out; the rest still arrive.
    QList<QObject*> alive;
    for (int i = 0; i < request.objects.size(); ++i) {
        if (!request.objects.at(i) || !request.objectGuards.at(i).isNull())
            alive.append(request.objects.at(i));
    }
    if (alive.size() != request.objects.size()) {
        LogHelper::GetInstance()->WriteLog(__FILE__, __LINE__,
                                           "deferred list notification lost deleted objects: " + request.type);
        // A list that was empty when requested has equal sizes and is still delivered; one emptied
        // by deletions is not.
        if (alive.isEmpty())
            return;
    }
    request.model->NotifyObjectListChange(request.type, request.key, alive);
}
