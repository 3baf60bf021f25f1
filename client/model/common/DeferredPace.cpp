#include "DeferredPace.h"

#include "TvClock.h"

DeferredPace::DeferredPace(qint64 leadNs, qint64 periodNs)
    : m_leadNs(leadNs)
    , m_periodNs(periodNs)
{
}

void DeferredPace::WaitForTurn()
{
    const qint64 now = TvClock::MonotonicNs();
    // A turn more than a period ahead means the clock stood still while the
    // worker rested (a test holds the program's clock): the schedule starts
    // again rather than resting longer at every turn.
    if (m_started && m_nextTurnNs - now > m_periodNs)
        m_started = false;
    const qint64 turn = m_started ? qMax(m_nextTurnNs, now) : now;
    m_started = true;
    m_nextTurnNs = turn + m_periodNs;
    const qint64 rest = turn + m_leadNs - now;
    if (rest > 0)
        TvClock::Rest(rest);
}
