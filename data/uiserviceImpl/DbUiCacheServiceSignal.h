#pragma once

#include "TvdataGlobal.h"

#include <QObject>

#include <atomic>

class DbUiCacheServiceImpl;
class QTimer;

// Owns the display-name cache's trim timer, which runs in the event loop of
// the thread that made the cache.
class TVDATA_EXPORT DbUiCacheServiceSignal : public QObject
{
    Q_OBJECT
public:
    static const int kTrimIntervalMs = 14400000; // 4 hours

    explicit DbUiCacheServiceSignal(DbUiCacheServiceImpl* store);
    ~DbUiCacheServiceSignal() override;

    // The cache is going away: later ticks do nothing.
    void Detach() { m_store = nullptr; }
    QTimer* Timer() const { return m_timer; }

private slots:
    void R_OnCacheTimeout();

private:
    std::atomic<DbUiCacheServiceImpl*> m_store;
    QTimer* m_timer;
};
