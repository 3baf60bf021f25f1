/*
 * Starts a repeating timer on construction and passes its ticks on to the cache; each tick reads
 * the atomic pointer once, so test and call see the same value.
 */
#include "DbUiCacheServiceSignal.h"

#include "DbUiCacheServiceImpl.h"

#include <QTimer>

DbUiCacheServiceSignal::DbUiCacheServiceSignal(DbUiCacheServiceImpl* store)
    : m_store(store)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(kTrimIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &DbUiCacheServiceSignal::R_OnCacheTimeout);
    m_timer->start();
}

DbUiCacheServiceSignal::~DbUiCacheServiceSignal() = default;

void DbUiCacheServiceSignal::R_OnCacheTimeout()
{
    if (DbUiCacheServiceImpl* store = m_store.load())
        store->TrimOnTimer();
}
