#include "DeferredPace.h"

#include <chrono>
#include <thread>

namespace {
qint64 SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Rest(qint64 ns)
{
    std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
}
} // namespace

DeferredPace::DeferredPace(qint64 leadNs, qint64 periodNs)
    : m_leadNs(leadNs)
    , m_periodNs(periodNs)
    , m_clock(SteadyNs)
    , m_sleeper(Rest)
{
}

void DeferredPace::SetClock(Clock clock, Sleeper sleeper)
{
    m_clock = std::move(clock);
    m_sleeper = std::move(sleeper);
    m_started = false;
}

void DeferredPace::WaitForTurn()
{
    const qint64 now = m_clock();
    const qint64 turn = m_started ? qMax(m_nextTurnNs, now) : now;
    m_started = true;
    m_nextTurnNs = turn + m_periodNs;
    const qint64 rest = turn + m_leadNs - now;
    if (rest > 0)
        m_sleeper(rest);
}
