#include "MonitorTableWatch.h"

#include "MonitorScenario.h"
#include "ProbeApplication.h"

#include "BaseWnd.h"
#include "UIMainController.h"

#include <QAbstractItemView>
#include <QToolButton>

#include <cstdio>

using namespace MonitorScenario;

MonitorTableWatch::MonitorTableWatch()
{
    m_tick.setTimerType(Qt::PreciseTimer);
    m_tick.setInterval(1);
    connect(&m_tick, &QTimer::timeout, this, &MonitorTableWatch::Tick);
    // A thousand ticks a second cost more than the updates themselves: the
    // handling figure, once its idle share was subtracted, came out negative.
    ProbeApplication::LeaveOut(&m_tick);
    m_clock.StartAtLogin([this] {
        m_sinceTick.start();
        m_tick.start();
    });
}

int MonitorTableWatch::TableRows() const
{
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    int rows = 0;
    if (frame) {
        for (QAbstractItemView* view : frame->findChildren<QAbstractItemView*>()) {
            if (view->isVisible() && view->model())
                rows = qMax(rows, view->model()->rowCount());
        }
    }
    return rows;
}

void MonitorTableWatch::Tick()
{
    const double at = m_clock.SinceLoginExactMs();
    const double gap = m_sinceTick.nsecsElapsed() / 1e6;
    m_sinceTick.restart();
    if (!m_opened && at >= kOpenAtMs) {
        m_opened = true;
        BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
        auto* button = frame ? frame->findChild<QToolButton*>(QStringLiteral("m_monitorVisitorBtn")) : nullptr;
        if (button && qEnvironmentVariableIsEmpty("TV_BENCH_NO_TABLE"))
            button->click();
    }
    if (m_idleFromNs < 0 && at >= kIdleFromMs) {
        m_idleFromNs = ProbeApplication::HandlingNs();
        m_idleFromMs = at;
    }
    if (m_updatesFromNs < 0 && at >= kUpdatesAtMs) {
        m_updatesFromNs = ProbeApplication::HandlingNs();
        m_idleNs = m_updatesFromNs - m_idleFromNs;
        m_idleMs = at - m_idleFromMs;
    }
    if (m_updatesFromNs >= 0)
        m_longestGapMs = qMax(m_longestGapMs, gap);
    const double end = kUpdatesAtMs + kUpdates + kSettleMs;
    if (!m_reported && at >= end) {
        m_reported = true;
        m_tick.stop();
        const double window = at - kUpdatesAtMs;
        const double handlingMs =
            (ProbeApplication::HandlingNs() - m_updatesFromNs - double(m_idleNs) / m_idleMs * window) / 1e6;
        // With the page open and nothing arriving the GUI thread should rest:
        // a cell that asks for its own repaint shows here, and also made the
        // handling figure, which subtracts this share, come out negative.
        const double idleMsPerS = m_idleMs > 0 ? m_idleNs / 1e6 / (m_idleMs / 1000) : -1;
        std::printf("monitor probe: report rows=%d gap_ms=%.1f handling_ms=%.1f idle_ms_per_s=%.1f\n", TableRows(),
                    m_longestGapMs, handlingMs, idleMsPerS);
        std::fflush(stdout);
    }
}
