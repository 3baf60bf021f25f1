#include "BaseLazyFree.h"

#include "RecordOwnership.h"

#include <QTimer>

BaseLazyFree::BaseLazyFree(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &BaseLazyFree::R_OnTimer);
    m_timer->setInterval(kIntervalMs);
    m_timer->start();
}

BaseLazyFree::~BaseLazyFree()
{
    // Nothing may still be using what waits here once its keeper is gone.
    RecordOwnership::DeleteAll(m_aged);
    RecordOwnership::DeleteAll(m_pending);
}

void BaseLazyFree::LazyFree(QObject* object)
{
    if (object)
        m_pending.append(object);
}

void BaseLazyFree::R_OnTimer()
{
    RecordOwnership::DeleteAll(m_aged);
    m_aged = m_pending;
    m_pending.clear();
}
