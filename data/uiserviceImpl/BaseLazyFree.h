#pragma once

#include "TvdataGlobal.h"

#include <QList>
#include <QObject>

class QTimer;

// Deferred release: an object handed to LazyFree is deleted at the second
// timer tick after it was queued, 30 to 60 s later, so views that still show
// it for a moment never see it freed under them.
class TVDATA_EXPORT BaseLazyFree : public QObject
{
    Q_OBJECT
public:
    static const int kIntervalMs = 30000;

    explicit BaseLazyFree(QObject* parent = nullptr);
    ~BaseLazyFree() override;

    virtual void LazyFree(QObject* object);

    int PendingCount() const { return m_pending.size(); }
    int AgedCount() const { return m_aged.size(); }

private slots:
    void R_OnTimer();

private:
    QList<QObject*> m_pending;
    QList<QObject*> m_aged;
    QTimer* m_timer = nullptr;
};
