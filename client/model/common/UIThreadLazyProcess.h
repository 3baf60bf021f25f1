#pragma once

#include "DeferredPace.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>

class UIModelBase;

// The worker of the deferred model notifications. It lives in its own thread
// and only paces: it never touches a model or a record, it rests and
// re-emits what it receives. A request the GUI thread has already delivered
// in an earlier turn (it catches up when behind) is passed over at once.
class UIThreadLazyProcess : public QThread
{
    Q_OBJECT

public:
    UIThreadLazyProcess();

    // A re-emission 1 ms into its turn, a turn every 6 ms: one deferred
    // notification per 6 ms reaches the GUI thread, kept on schedule.
    static constexpr qint64 kLeadMs = 1;
    static constexpr qint64 kPeriodMs = 6;

    DeferredPace& Pace() { return m_pace; }
    // How many requests the GUI thread has delivered, in request order;
    // without it every request takes a turn.
    void SetDeliveredCount(const std::atomic<qint64>* delivered) { m_delivered = delivered; }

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

private:
    bool AlreadyDelivered() const;

    DeferredPace m_pace;
    const std::atomic<qint64>* m_delivered = nullptr;
    qint64 m_taken = 0;
};
