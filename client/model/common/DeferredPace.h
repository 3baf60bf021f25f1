#pragma once

#include <QtGlobal>

// The rests of a deferred worker, kept on a schedule. Each request has a
// turn; its emission is due a lead after the turn starts, and the next turn
// starts one period after this one started, not after this one ended: a
// worker that wakes late or emits slowly does not push every later turn
// back, so a queue drains at one request per period. A request that comes
// after its turn would have started (the worker was idle) starts a turn of
// its own at once, so a queue filling again is still paced.
class DeferredPace
{
public:
    DeferredPace(qint64 leadNs, qint64 periodNs);

    // Rests until the emission of the next request is due, on the program's clock.
    void WaitForTurn();

    qint64 LeadNs() const { return m_leadNs; }
    qint64 PeriodNs() const { return m_periodNs; }

private:
    const qint64 m_leadNs;
    const qint64 m_periodNs;
    bool m_started = false;
    qint64 m_nextTurnNs = 0;
};
