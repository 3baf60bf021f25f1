#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>

class UIModelBase;

// The worker of the deferred model notifications. It lives in its own thread
// and only paces: it never touches a model or a record, it sleeps and
// re-emits what it receives.
class UIThreadLazyProcess : public QThread
{
    Q_OBJECT

public:
    UIThreadLazyProcess();

    // Pause before and after each re-emission; at most one deferred
    // notification per 6 ms reaches the GUI thread.
    static constexpr unsigned long kSleepBeforeMs = 1;
    static constexpr unsigned long kSleepAfterMs = 5;

signals:
    void S_Model_AsyncNotifyObjectChange_Lazy(UIModelBase* objData, QString type, QString strKey, QObject* info);
    void S_Model_AsyncNotifyObjectListChange_Lazy(UIModelBase* objData, QString type, QString strKey,
                                                  QList<QObject*> info);

public slots:
    void R_Model_AsyncNotifyObjectChange(UIModelBase* objData, QString type, QString strKey, QObject* info);
    void R_Model_AsyncNotifyObjectListChange(UIModelBase* objData, QString type, QString strKey,
                                             QList<QObject*> info);

protected:
    void run() override;
};
