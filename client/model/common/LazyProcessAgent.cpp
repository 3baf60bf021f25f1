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
    qRegisterMetaType<UIModelBase*>("UIModelBase*");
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

LazyProcessAgent::Guard LazyProcessAgent::MakeGuard(UIModelBase* model, const QList<QObject*>& objects)
{
    Guard guard;
    guard.model = model;
    guard.modelGuard = model;
    for (QObject* object : objects) {
        guard.objects.append(object);
        guard.objectGuards.append(QPointer<QObject>(object));
    }
    return guard;
}

bool LazyProcessAgent::TakeGuard(UIModelBase* model, const QList<QObject*>& objects, Guard* guard)
{
    // Both hops keep their order, so the oldest guard belongs to this delivery.
    if (m_pending.isEmpty())
        return false;
    *guard = m_pending.dequeue();
    QList<const void*> delivered;
    for (QObject* object : objects)
        delivered.append(object);
    return guard->model == model && guard->objects == delivered;
}

bool LazyProcessAgent::ModelAlive(const Guard& guard)
{
    return guard.model && !guard.modelGuard.isNull();
}

void LazyProcessAgent::AsyncNotifyObjectChange(UIModelBase* objData, QString type, QString strKey, QObject* info)
{
    m_pending.enqueue(MakeGuard(objData, {info}));
    emit S_Model_AsyncNotifyObjectChange(objData, type, strKey, info);
}

void LazyProcessAgent::AsyncNotifyObjectListChange(UIModelBase* objData, QString type, QString strKey,
                                                   QList<QObject*> infoList)
{
    m_pending.enqueue(MakeGuard(objData, infoList));
    emit S_Model_AsyncNotifyObjectListChange(objData, type, strKey, infoList);
}

void LazyProcessAgent::R_Model_AsyncNotifyObjectChange_Lazy(UIModelBase* objData, QString type, QString strKey,
                                                            QObject* info)
{
    Guard guard;
    if (!TakeGuard(objData, {info}, &guard)) {
        LogHelper::GetInstance()->WriteErrorLog(__FILE__, __LINE__,
                                                "deferred notification out of step, dropped: " + type);
        return;
    }
    if (!ModelAlive(guard))
        return;
    if (info && guard.objectGuards.first().isNull()) {
        LogHelper::GetInstance()->WriteLog(__FILE__, __LINE__,
                                           "deferred notification for a deleted object, dropped: " + type);
        return;
    }
    objData->NotifyObjectChange(type, strKey, info);
}

void LazyProcessAgent::R_Model_AsyncNotifyObjectListChange_Lazy(UIModelBase* objData, QString type, QString strKey,
                                                                QList<QObject*> infoList)
{
    Guard guard;
    if (!TakeGuard(objData, infoList, &guard)) {
        LogHelper::GetInstance()->WriteErrorLog(__FILE__, __LINE__,
                                                "deferred notification out of step, dropped: " + type);
        return;
    }
    if (!ModelAlive(guard))
        return;
    // Objects deleted on the way are left out; the rest still arrive.
    QList<QObject*> alive;
    for (int i = 0; i < infoList.size(); ++i) {
        if (!infoList.at(i) || !guard.objectGuards.at(i).isNull())
            alive.append(infoList.at(i));
    }
    if (alive.size() != infoList.size()) {
        LogHelper::GetInstance()->WriteLog(__FILE__, __LINE__,
                                           "deferred list notification lost deleted objects: " + type);
        if (alive.isEmpty())
            return;
    }
    objData->NotifyObjectListChange(type, strKey, alive);
}
