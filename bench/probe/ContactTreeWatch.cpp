/*
 * Polls the row count of the tree every 10 ms from the login on and takes a snapshot of time, work
 * and memory whenever a threshold is first reached. Six such marks bound an idle stretch and two
 * bands of rows; Report turns each pair into costs per row or per band. Arrival times are gathered
 * separately from the agent's signal, so that a row's going in can be set against its arrival.
 */
#include "ContactTreeWatch.h"

#include "ContactTreeScenario.h"
#include "ProbeApplication.h"

#include "BaseWnd.h"
#include "IProtocolAgent.h"
#include "UIContactTreePanel.h"
#include "UIMainController.h"

#include <cstdio>

using namespace ContactTreeScenario;

// An unset, zero, negative or unreadable TV_BENCH_VISITORS falls back to kVisitors.
ContactTreeWatch::ContactTreeWatch()
    : m_visitors(qEnvironmentVariableIntValue("TV_BENCH_VISITORS") > 0 ? qEnvironmentVariableIntValue("TV_BENCH_VISITORS")
                                                                       : kVisitors)
{
    // Reserved before the run so that the vector does not reallocate between two marks and show up
    // in the memory they compare.
    m_arrivedAtMs.reserve(size_t(m_visitors));
    m_tick.setInterval(10);
    connect(&m_tick, &QTimer::timeout, this, &ContactTreeWatch::Tick);
    m_clock.StartAtLogin([this] {
        connect(IProtocolAgent::GetInstance(), &IProtocolAgent::S_AddMonitorVisitorList, this, [this] {
            // The login announces the visitors on the sites too.
            if (m_clock.SinceLoginExactMs() >= kIdleFromMs)
                m_arrivedAtMs.push_back(m_clock.SinceLoginExactMs());
        });
        m_tick.start();
    });
}

ContactTreeWatch::Mark ContactTreeWatch::Now() const
{
    Mark mark;
    mark.atMs = m_clock.SinceLoginExactMs();
    mark.busyNs = ProbeApplication::HandlingNs();
    mark.residentKb = ProbeClock::ResidentKb();
    mark.heapKb = ProbeClock::HeapInUseKb();
    mark.arrivals = int(m_arrivedAtMs.size());
    return mark;
}

// The first snapshot stands: a condition that turns false and true again does not move the mark.
void ContactTreeWatch::MarkOnce(Mark* mark, bool condition) const
{
    if (condition && !mark->IsSet())
        *mark = Now();
}

// Gives -1 while there is no panel and 0 while the panel has no visiting item; otherwise the
// item's direct children are counted.
int ContactTreeWatch::Rows()
{
    if (!m_panel) {
        BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
        m_panel = frame ? frame->findChild<UIContactTreePanel*>() : nullptr;
    }
    if (!m_panel)
        return -1;
    if (!m_visiting || m_visiting->treeWidget() != m_panel)
        m_visiting = m_panel->FindContactTreeItem(QStringLiteral("10"), 10);
    return m_visiting && m_visiting->treeWidget() == m_panel ? m_visiting->childCount() : 0;
}

void ContactTreeWatch::Tick()
{
    const double at = m_clock.SinceLoginExactMs();
    // Gaps count only from the arrivals on, so slow ticks while the window builds stay out of
    // tick_gap_ms.
    if (m_lastTickMs >= 0 && at >= kArrivalsAtMs)
        m_longestTickGapMs = qMax(m_longestTickGapMs, at - m_lastTickMs);
    m_lastTickMs = at;
    MarkOnce(&m_idleFrom, at >= kIdleFromMs);
    // The idle stretch ends 100 ms before the first arrival is due, which keeps the arrivals' work
    // out of the idle rate.
    MarkOnce(&m_idleTo, at >= kArrivalsAtMs - 100);
    const int rows = Rows();
    // With no more visitors than kSmallRows both bands have the same bounds and report the same
    // figures.
    const int small = qMin(kSmallRows, m_visitors);
    MarkOnce(&m_smallFrom, rows >= small - kBandRows);
    MarkOnce(&m_smallTo, rows >= small);
    MarkOnce(&m_fullFrom, rows >= m_visitors - kBandRows);
    MarkOnce(&m_fullTo, rows >= m_visitors);
    // If rows stay missing, the report comes five minutes after the last arrival's time, with -1
    // for figures whose marks were not taken.
    if (m_fullTo.IsSet() || at >= ArrivalAt(m_visitors) + 300000)
        Report();
}

void ContactTreeWatch::Report()
{
    if (m_reported)
        return;
    m_reported = true;
    m_tick.stop();
    // Idle work in nanoseconds per millisecond of wall time: 5,000,000 ns over 1000 ms is 5000.
    const double idlePerMs = m_idleTo.IsSet() && m_idleFrom.IsSet()
        ? double(m_idleTo.busyNs - m_idleFrom.busyNs) / (m_idleTo.atMs - m_idleFrom.atMs)
        : 0;
    const auto busyUs = [&](const Mark& from, const Mark& to) {
        if (!from.IsSet() || !to.IsSet())
            return -1.0;
        // For a band of 10,000 rows taking 2000 ms with 510,000,000 ns of work, an idle rate of
        // 5000 takes off 10,000,000 ns; the rest is 50 us per row.
        return (double(to.busyNs - from.busyNs) - idlePerMs * (to.atMs - from.atMs)) / kBandRows / 1000.0;
    };
    const auto wallMs = [](const Mark& from, const Mark& to) {
        return from.IsSet() && to.IsSet() ? (to.atMs - from.atMs) / kBandRows : -1.0;
    };
    const auto kb = [](const Mark& from, const Mark& to) {
        return from.IsSet() && to.IsSet() ? double(to.residentKb - from.residentKb) : -1.0;
    };
    const auto heapKb = [](const Mark& from, const Mark& to) {
        // A negative heap reading at the band's start counts as none, so the difference is not
        // worked out from it.
        return from.IsSet() && to.IsSet() && from.heapKb >= 0 ? double(to.heapKb - from.heapKb) : -1.0;
    };
    // How long after its arrival the last row of a band went in.
    const auto lagMs = [&](const Mark& to, int row) {
        // Row counts start at 1 and the vector at 0, so row 10,000 is set against the arrival at
        // index 9,999. With fewer arrivals than rows asked for, the result is -1.
        return to.IsSet() && row > 0 && row <= int(m_arrivedAtMs.size()) ? to.atMs - m_arrivedAtMs[size_t(row - 1)]
                                                                           : -1.0;
    };
    // Has to be the same bound as in Tick, since m_smallTo was taken at it.
    const int small = qMin(kSmallRows, m_visitors);
    std::printf("tree probe: report visitors=%d arrivals=%zu rows=%d small_rows=%d small_wall_ms=%.3f "
                "full_wall_ms=%.3f small_busy_us=%.1f full_busy_us=%.1f small_lag_ms=%.0f full_lag_ms=%.0f "
                "small_kb=%.0f full_kb=%.0f small_heap_kb=%.0f full_heap_kb=%.0f tick_gap_ms=%.1f resident_kb=%lld "
                "heap_kb=%lld\n",
                m_visitors, m_arrivedAtMs.size(), Rows(), small, wallMs(m_smallFrom, m_smallTo),
                wallMs(m_fullFrom, m_fullTo), busyUs(m_smallFrom, m_smallTo), busyUs(m_fullFrom, m_fullTo),
                lagMs(m_smallTo, small), lagMs(m_fullTo, m_visitors), kb(m_smallFrom, m_smallTo),
                kb(m_fullFrom, m_fullTo), heapKb(m_smallFrom, m_smallTo), heapKb(m_fullFrom, m_fullTo),
                m_longestTickGapMs, ProbeClock::ResidentKb(), ProbeClock::HeapInUseKb());
    std::fflush(stdout);
}
