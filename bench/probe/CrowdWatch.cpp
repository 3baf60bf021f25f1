/*
 * Times how the GUI thread copes while visitors arrive and leave. Tick does most of the work: it
 * measures the gap since the last tick, counts the tree's rows and stamps a Mark the first time a
 * row threshold is reached. The agent's signals feed the arrival and departure counts, which those
 * thresholds also test. CostUs turns pairs of marks into a cost per row, and Report prints the
 * figures once and stops the timer.
 */
#include "CrowdWatch.h"

#include "CrowdScenario.h"
#include "ProbeApplication.h"

#include "BaseWnd.h"
#include "IProtocolAgent.h"
#include "UIContactTreePanel.h"
#include "UIMainController.h"

#include <cstdio>

using namespace CrowdScenario;

namespace {
// Row counts of the timed bands.
constexpr int kFullRows = kCrowd;
// The full band covers the last 1,000 rows before the crowd is complete; the small one runs from
// 1,000 rows to 1,500.
constexpr int kFullBandRows = 1000;
constexpr int kSmallRows = 1000;
constexpr int kSmallBandRows = 500;
} // namespace

CrowdWatch::CrowdWatch()
{
    m_tick.setTimerType(Qt::PreciseTimer);
    m_tick.setInterval(1);
    connect(&m_tick, &QTimer::timeout, this, &CrowdWatch::Tick);
    m_clock.StartAtLogin([this] { Started(); });
}

void CrowdWatch::Started()
{
    IProtocolAgent* agent = IProtocolAgent::GetInstance();
    connect(agent, &IProtocolAgent::S_AddMonitorVisitorList, this, &CrowdWatch::OnArrival);
    connect(agent, &IProtocolAgent::S_VMVisitorRemove, this,
            [this](const QStringList& vids) { OnDepartures(vids.size()); });
    // Started before the timer, so that the first tick has a valid time to measure from.
    m_sinceTick.start();
    m_tick.start();
}

CrowdWatch::Mark CrowdWatch::Now() const
{
    // HandlingNs grows when an outermost event finishes, so a mark taken inside Tick leaves out
    // the tick still running.
    return Mark{m_clock.SinceLoginExactMs(), ProbeApplication::HandlingNs()};
}

void CrowdWatch::MarkOnce(Mark* mark, bool condition) const
{
    if (condition && !mark->IsSet())
        *mark = Now();
}

void CrowdWatch::FindTree()
{
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    m_panel = frame ? frame->findChild<UIContactTreePanel*>() : nullptr;
}

// Gives -1 without a panel, and 0 when the panel has no such item or the item has no children.
int CrowdWatch::Rows()
{
    if (!m_panel)
        return -1;
    if (!m_visiting || m_visiting->treeWidget() != m_panel)
        m_visiting = m_panel->FindContactTreeItem(QStringLiteral("10"), 10);
    return m_visiting && m_visiting->treeWidget() == m_panel ? m_visiting->childCount() : 0;
}

void CrowdWatch::Tick()
{
    const double at = m_clock.SinceLoginExactMs();
    // The processor time handling events in the gap tells a stall of the
    // client from the machine giving the process no time.
    const qint64 handling = ProbeApplication::HandlingNs();
    if (at >= kIdleFromMs) {
        const double gap = m_sinceTick.nsecsElapsed() / 1e6;
        const double busy = (handling - m_handlingAtTick) / 1e6;
        if (gap > m_longestGapMs) {
            m_longestGapMs = gap;
            m_longestGapAtMs = at;
            m_longestGapBusyMs = busy;
        }
        if (gap > 50)
            ++m_gapsOver50;
        // Kept apart from the longest gap: the busiest interval may be another one.
        m_longestBusyMs = qMax(m_longestBusyMs, busy);
    }
    // Renewed before the idle period too, so the first gap that counts spans one tick and not the
    // whole startup.
    m_handlingAtTick = handling;
    m_sinceTick.restart();
    // The window is up before the crowd; looking for the tree costs, so only until then.
    if (!m_panel && at < kIdleFromMs && ++m_ticks % 100 == 0)
        FindTree();
    MarkOnce(&m_idleFrom, at >= kIdleFromMs);
    MarkOnce(&m_idleTo, at >= kCrowdAtMs - 100);

    const int rows = Rows();
    m_maxRows = qMax(m_maxRows, rows);
    const bool left = m_departures >= kDepartures;
    // Without the test for no departures, a tree that fills up late could set these marks while
    // rows are already going out.
    MarkOnce(&m_insertFullFrom, m_departures == 0 && rows >= kFullRows - kFullBandRows);
    MarkOnce(&m_insertFullTo, m_departures == 0 && rows >= kFullRows);
    // The count says the removals were announced, the rows that the tree has followed; the band
    // ends when both hold.
    MarkOnce(&m_leaveFullTo, m_leaveFullFrom.IsSet() && m_departures >= kLeaveFull && rows <= kFullRows - kLeaveFull);
    MarkOnce(&m_leaveSmallTo, m_leaveSmallFrom.IsSet() && left && rows <= kSmallRows - kLeaveSmall);
    MarkOnce(&m_insertSmallFrom, left && rows >= kSmallRows);
    MarkOnce(&m_insertSmallTo, left && rows >= kSmallRows + kSmallBandRows);

    const bool played = m_arrivals >= kArrivals && left;
    // Without a tree there are no rows to wait for, so three seconds after the last event stand in
    // for them. A run that never completes is still reported after sixty.
    const bool shown = m_panel ? rows == kRowsAtEnd : at >= kLastEventAtMs + 3000;
    if ((played && shown) || at >= kLastEventAtMs + 60000)
        Report();
}

void CrowdWatch::OnArrival()
{
    // The login announces the visitors on the sites too.
    if (m_clock.SinceLoginExactMs() < kIdleFromMs)
        return;
    // Against the stand-in's clock, which starts a little before the probe's:
    // the earliest arrival counts as on time.
    const double offset = m_clock.SinceLoginExactMs() - ArrivalAt(qMin(m_arrivals, kArrivals - 1));
    // The first arrival seeds both extremes, as the initial 0 could pass for a real offset.
    // Offsets of -3, 5 and 2 ms give max_late_ms 8 and last_late_ms 5.
    m_earliestOffsetMs = m_arrivals == 0 ? offset : qMin(m_earliestOffsetMs, offset);
    m_latestOffsetMs = m_arrivals == 0 ? offset : qMax(m_latestOffsetMs, offset);
    m_lastOffsetMs = offset;
    ++m_arrivals;
}

void CrowdWatch::OnDepartures(int count)
{
    // Both marks are taken before the batch is added, so they stand at the start of its removal.
    // The second needs the earlier batches to add up to exactly this sum.
    MarkOnce(&m_leaveFullFrom, m_departures == 0);
    MarkOnce(&m_leaveSmallFrom, m_departures == kLeaveFull + kLeaveMass);
    m_departures += count;
}

double CrowdWatch::CostUs(const Mark& from, const Mark& to, int operations) const
{
    if (!from.IsSet() || !to.IsSet() || !m_idleFrom.IsSet() || !m_idleTo.IsSet() || operations <= 0)
        return -1;
    // With 2,000,000 ns busy in 1,000 idle ms, the idle rate is 2,000 ns per ms. A band of 500 ms
    // with 11,000,000 ns busy keeps 10,000,000, which over 1,000 rows is 10 us each.
    const double idlePerMs = double(m_idleTo.busyNs - m_idleFrom.busyNs) / (m_idleTo.atMs - m_idleFrom.atMs);
    const double busyNs = double(to.busyNs - from.busyNs) - idlePerMs * (to.atMs - from.atMs);
    return busyNs / operations / 1000.0;
}

void CrowdWatch::Report()
{
    if (m_reported)
        return;
    m_reported = true;
    m_tick.stop();
    // The two figures in seconds are moments since the login, not durations; a mark never reached
    // prints as -0.0.
    std::printf("crowd probe: report tree=%d arrivals=%d departures=%d max_late_ms=%.1f last_late_ms=%.1f "
                "gap_ms=%.1f gap_at_ms=%.0f gaps_over_50=%d gap_busy_ms=%.1f busiest_ms=%.1f peak_kb=%lld max_rows=%d end_rows=%d "
                "insert_full_us=%.1f insert_small_us=%.1f leave_full_us=%.1f leave_small_us=%.1f "
                "insert_full_s=%.1f leave_full_s=%.1f\n",
                m_panel ? 1 : 0, m_arrivals, m_departures, m_latestOffsetMs - m_earliestOffsetMs, m_lastOffsetMs - m_earliestOffsetMs, m_longestGapMs,
                m_longestGapAtMs, m_gapsOver50, m_longestGapBusyMs, m_longestBusyMs, ProbeClock::PeakResidentKb(), m_maxRows, Rows(),
                CostUs(m_insertFullFrom, m_insertFullTo, kFullBandRows),
                CostUs(m_insertSmallFrom, m_insertSmallTo, kSmallBandRows),
                CostUs(m_leaveFullFrom, m_leaveFullTo, kLeaveFull),
                CostUs(m_leaveSmallFrom, m_leaveSmallTo, kLeaveSmall), m_insertFullTo.atMs / 1000.0,
                m_leaveFullTo.atMs / 1000.0);
    std::fflush(stdout);
}
