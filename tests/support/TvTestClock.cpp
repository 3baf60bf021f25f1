/*
 * Replaces the program's clock source with one that moves only when the test says so. The
 * constructor installs the source and the destructor puts the former one back, so nested test
 * clocks must end in reverse order.
 */
#include "TvTestClock.h"

#include "TvClock.h"
#include "TvClockSource.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TvTestClock::Source : public TvClockSource
{
public:
    explicit Source(qint64 epochMs)
        : epochNs(epochMs * 1000000)
    {
    }
    qint64 MonotonicNs() const override { return ns.load(); }
    qint64 EpochMs() const override { return epochNs.load() / 1000000; }
    void Rest(qint64 restNs) const override
    {
        if (rest)
            rest(restNs);
        else
            std::this_thread::sleep_for(std::chrono::nanoseconds(restNs));
    }

    // Atomic because threads of the program read the clock while the test moves it.
    std::atomic<qint64> ns{0};
    // Nanoseconds, so that small steps add up: three advances of 400000 ns move EpochMs() on by 1.
    std::atomic<qint64> epochNs;
    std::function<void(qint64)> rest;
};

namespace {

// Every source made is kept to the end of the program.
void KeepForever(TvClockSource* source)
{
    static std::mutex keeping;
    // Allocated and never deleted, so that exit-time destructors cannot take a source from a
    // running thread.
    static auto* kept = new std::vector<std::unique_ptr<TvClockSource>>();
    std::lock_guard<std::mutex> lock(keeping);
    kept->emplace_back(source);
}

} // namespace

TvTestClock::TvTestClock()
    : m_source(new Source(TvClock::EpochMs()))
{
    KeepForever(m_source);
    m_before = TvClock::SetSource(m_source);
}

TvTestClock::~TvTestClock()
{
    TvClock::SetSource(m_before);
}

void TvTestClock::AdvanceNs(qint64 ns)
{
    if (ns < 0)
        qFatal("TvTestClock: a monotonic clock does not go back (%lld ns)", static_cast<long long>(ns));
    m_source->ns += ns;
    m_source->epochNs += ns;
}

void TvTestClock::SetEpochMs(qint64 ms)
{
    m_source->epochNs = ms * 1000000;
}

void TvTestClock::SetRest(std::function<void(qint64 ns)> rest)
{
    m_source->rest = std::move(rest);
}

qint64 TvTestClock::NowMs()
{
    return TvClock::MonotonicMs();
}
