#pragma once

#include "UISingleton.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>

#include <atomic>

class UIModelBase;
class UIThreadLazyProcess;

// Carries the models' deferred notifications through its worker thread and
// hands them back to the model on the GUI thread, in request order.
//
// The agent keeps each request on the GUI thread until it is delivered, with
// a guard, so a delivery whose model or object was deleted in the meantime is
// dropped instead of used. Each turn of the worker delivers the oldest
// request; while requests wait longer than BehindMs, a turn goes on with the
// next ones until it has spent SliceMs, so a crowd does not leave the views
// ever further behind, and the GUI thread still gets back to its other
// events between turns.
class LazyProcessAgent : public QObject, public UISingleton<LazyProcessAgent>
{
    Q_OBJECT

public:
    LazyProcessAgent();

    static constexpr qint64 BehindMs = 12;
    static constexpr qint64 SliceMs = 4;

    void AsyncNotifyObjectChange(UIModelBase* objData, QString type, QString strKey, QObject* info);
    void AsyncNotifyObjectListChange(UIModelBase* objData, QString type, QString strKey, QList<QObject*> infoList);

    // Requests made and not yet delivered.
    int Waiting() const { return m_pending.size(); }

signals:
    void S_Model_AsyncNotifyObjectChange(UIModelBase* objData, QString type, QString strKey, QObject* info);
    void S_Model_AsyncNotifyObjectListChange(UIModelBase* objData, QString type, QString strKey,
                                             QList<QObject*> info);

public slots:
    void R_Model_AsyncNotifyObjectChange_Lazy(UIModelBase* objData, QString type, QString strKey, QObject* info);
    void R_Model_AsyncNotifyObjectListChange_Lazy(UIModelBase* objData, QString type, QString strKey,
                                                  QList<QObject*> infoList);

private:
    // A request as it was made, with what it pointed at watched while it
    // waits.
    struct Request
    {
        UIModelBase* model = nullptr;
        QPointer<QObject> modelGuard;
        QString type;
        QString key;
        QList<QObject*> objects;
        QList<QPointer<QObject>> objectGuards;
        bool isList = false;
        qint64 madeNs = 0;
    };

    void Enqueue(UIModelBase* model, const QString& type, const QString& key, const QList<QObject*>& objects,
                 bool isList);
    void DeliverTurn();
    void DeliverOldest();

    UIThreadLazyProcess* m_worker;
    QQueue<Request> m_pending;
    QElapsedTimer m_clock;
    std::atomic<qint64> m_delivered{0};
};
