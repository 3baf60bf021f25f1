/*
 * Reads the time from whichever source stands in g_drive, or from the system's clocks while that
 * pointer is still null. Readers take one atomic load and no lock, while SetSource serialises its
 * callers with g_switching and publishes a finished Drive.
 */
#include "TvClock.h"

#include "TvClockSource.h"

#include <QDateTime>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class SystemClock final : public TvClockSource
{
public:
    qint64 MonotonicNs() const override
    {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
    }
    qint64 EpochMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
    void Rest(qint64 ns) const override { std::this_thread::sleep_for(std::chrono::nanoseconds(ns)); }
};

SystemClock& System()
{
    static SystemClock system;
    return system;
}

// A source in place and what its monotonic reading is moved by. Once put in
// place a drive is never changed nor freed: a reader on another thread may
// still hold it while the source is replaced.
struct Drive
{
    TvClockSource* source = nullptr;
    qint64 offsetNs = 0;
};

std::atomic<const Drive*> g_drive{nullptr};
std::mutex g_switching;

std::vector<std::unique_ptr<Drive>>& Drives()
{
    // The list is allocated once and not deleted, so a drive stays readable even while the
    // program's statics are being destroyed.
    static auto* drives = new std::vector<std::unique_ptr<Drive>>();
    return *drives;
}

} // namespace

qint64 TvClock::MonotonicNs()
{
    const Drive* drive = g_drive.load(std::memory_order_acquire);
    return drive ? drive->source->MonotonicNs() + drive->offsetNs : System().MonotonicNs();
}

qint64 TvClock::MonotonicMs()
{
    return MonotonicNs() / 1000000;
}

qint64 TvClock::EpochMs()
{
    const Drive* drive = g_drive.load(std::memory_order_acquire);
    return drive ? drive->source->EpochMs() : System().EpochMs();
}

void TvClock::Rest(qint64 ns)
{
    if (ns <= 0)
        return;
    const Drive* drive = g_drive.load(std::memory_order_acquire);
    (drive ? drive->source : &System())->Rest(ns);
}

TvClockSource* TvClock::SetSource(TvClockSource* source)
{
    std::lock_guard<std::mutex> lock(g_switching);
    const Drive* before = g_drive.load(std::memory_order_acquire);
    const qint64 reading = MonotonicNs();
    auto drive = std::make_unique<Drive>();
    drive->source = source ? source : &System();
    // The offset carries the old reading over: if the clock stood at 5000 and the new source reads
    // 200, the offset is 4800 and the next reading starts at 5000.
    drive->offsetNs = reading - drive->source->MonotonicNs();
    g_drive.store(drive.get(), std::memory_order_release);
    Drives().push_back(std::move(drive));
    TvClockSource* previous = before ? before->source : nullptr;
    // The system's own clock is told as nullptr, so the result can be handed straight back to
    // SetSource.
    return previous == &System() ? nullptr : previous;
}
