#pragma once

#include "UISingleton.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>

class UIModelBase;
class UIThreadLazyProcess;

// Carries the models' deferred notifications through its worker thread and
// hands them back to the model on the GUI thread, in request order.
//
// The pointers travel as they are; the agent keeps a guard for each request
// on the GUI thread so a delivery whose model or object was deleted in the
// meantime is dropped instead of used.
class LazyProcessAgent : public QObject, public UISingleton<LazyProcessAgent>
{
    Q_OBJECT

public:
    LazyProcessAgent();

    void AsyncNotifyObjectChange(UIModelBase* objData, QString type, QString strKey, QObject* info);
    void AsyncNotifyObjectListChange(UIModelBase* objData, QString type, QString strKey, QList<QObject*> infoList);

signals:
    void S_Model_AsyncNotifyObjectChange(UIModelBase* objData, QString type, QString strKey, QObject* info);
    void S_Model_AsyncNotifyObjectListChange(UIModelBase* objData, QString type, QString strKey,
                                             QList<QObject*> info);

public slots:
    void R_Model_AsyncNotifyObjectChange_Lazy(UIModelBase* objData, QString type, QString strKey, QObject* info);
    void R_Model_AsyncNotifyObjectListChange_Lazy(UIModelBase* objData, QString type, QString strKey,
                                                  QList<QObject*> infoList);

private:
    // What a request pointed at, watched while it is on its way.
    struct Guard
    {
        const void* model = nullptr;
        QPointer<QObject> modelGuard;
        QList<const void*> objects;
        QList<QPointer<QObject>> objectGuards;
    };

    static Guard MakeGuard(UIModelBase* model, const QList<QObject*>& objects);
    bool TakeGuard(UIModelBase* model, const QList<QObject*>& objects, Guard* guard);
    static bool ModelAlive(const Guard& guard);

    UIThreadLazyProcess* m_worker;
    QQueue<Guard> m_pending;
};
