#pragma once

#include <QtGlobal>

#include <functional>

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
    // Nanoseconds of a steady clock, and a rest of that many nanoseconds.
    using Clock = std::function<qint64()>;
    using Sleeper = std::function<void(qint64)>;

    DeferredPace(qint64 leadNs, qint64 periodNs);

    // Rests until the emission of the next request is due.
    void WaitForTurn();

    // Tests drive the schedule with a clock and rests of their own.
    void SetClock(Clock clock, Sleeper sleeper);

    qint64 LeadNs() const { return m_leadNs; }
    qint64 PeriodNs() const { return m_periodNs; }

private:
    const qint64 m_leadNs;
    const qint64 m_periodNs;
    Clock m_clock;
    Sleeper m_sleeper;
    bool m_started = false;
    qint64 m_nextTurnNs = 0;
};
