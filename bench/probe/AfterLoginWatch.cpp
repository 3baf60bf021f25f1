#include "AfterLoginWatch.h"

#include "AfterLoginScenario.h"

#include "BaseWnd.h"
#include "ProbeApplication.h"
#include "LoginService.h"
#include "SessionService.h"
#include "UIMainController.h"

#include <QAbstractItemView>
#include <QToolButton>

#include <cstdio>

using namespace AfterLoginScenario;

namespace {
constexpr double kGapLimitMs = 50;
const char* const kButtons[] = {"m_monitorVisitorBtn", "m_monitorCustomerBtn", "m_monitorChatBtn", "m_chatBtn"};
constexpr int kButtonCount = int(sizeof(kButtons) / sizeof(kButtons[0]));
static_assert(kButtonCount == kPages, "the bench counts the pages opened");
} // namespace

AfterLoginWatch::AfterLoginWatch()
{
    m_tick.setTimerType(Qt::PreciseTimer);
    m_tick.setInterval(1);
    connect(&m_tick, &QTimer::timeout, this, &AfterLoginWatch::Tick);
    m_clock.StartAtLogin([] {});
    // The processor time of the busiest event while the window builds: what
    // the gaps come to on a machine with nothing else to run.
    ProbeApplication::SetHandledObserver([this](qint64 ns) {
        if (m_tick.isActive() && m_clock.SinceLoginExactMs() < kWatchMs)
            m_busiestMs = qMax(m_busiestMs, ns / 1e6);
    });
    // Connected before the client's own receivers, so the timer runs while
    // they build the window.
    connect(SessionService::GetInstance()->LoginSignal(), &LoginService::S_LoginStateChanged, this,
            [this](ELOGINSTATUS, ELOGINSTATUS status) {
                if (status == E_LOGIN_ONLINE)
                    LoggedIn();
            });
}

void AfterLoginWatch::LoggedIn()
{
    if (m_tick.isActive())
        return;
    // The login's own turn is the event this report came in.
    ProbeApplication::Mark(QStringLiteral("login"), "reported");
    m_sinceTick.start();
    m_tick.start();
}

void AfterLoginWatch::Tick()
{
    const double at = m_clock.SinceLoginExactMs();
    const double gap = m_sinceTick.nsecsElapsed() / 1e6;
    m_sinceTick.restart();
    // Before the clock starts (the turn after the login's report) at is -1.
    if (at < kWatchMs) {
        if (gap > m_gapMs) {
            m_gapMs = gap;
            m_gapAtMs = qMax(0.0, at);
        }
        if (gap > kGapLimitMs)
            ++m_gapsOver50;
    } else if (m_nextClick > 0 && gap > m_clickGapMs) {
        m_clickGapMs = gap;
        m_clickGapAtMs = at;
    }
    if (m_nextClick < kButtonCount && at >= kWatchMs + m_nextClick * kClickEveryMs)
        Click(m_nextClick++);
    if (at >= kReportAtMs)
        Report();
}

void AfterLoginWatch::Click(int step)
{
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    auto* button = frame ? frame->findChild<QToolButton*>(QLatin1String(kButtons[step])) : nullptr;
    if (!button)
        return;
    // The visitor table of the page opened before this click.
    if (step == 1)
        m_visitorRows = VisibleTableRows();
    button->click();
    ++m_clicks;
}

int AfterLoginWatch::VisibleTableRows() const
{
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    int rows = 0;
    if (frame) {
        for (QAbstractItemView* view : frame->findChildren<QAbstractItemView*>()) {
            if (view->isVisible() && view->model() && view->objectName() == QLatin1String("m_mv_tableView"))
                rows = qMax(rows, view->model()->rowCount());
        }
    }
    return rows;
}

void AfterLoginWatch::Report()
{
    if (m_reported)
        return;
    m_reported = true;
    m_tick.stop();
    std::printf("afterlogin probe: report gap_ms=%.1f gap_at_ms=%.0f gaps_over_50=%d busiest_ms=%.1f clicks=%d "
                "click_gap_ms=%.1f click_gap_at_ms=%.0f visitor_rows=%d\n",
                m_gapMs, m_gapAtMs, m_gapsOver50, m_busiestMs, m_clicks, m_clickGapMs, m_clickGapAtMs,
                m_visitorRows);
    std::fflush(stdout);
}
