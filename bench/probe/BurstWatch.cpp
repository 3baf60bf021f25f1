/*
 * Measures how late numbered chat lines arrive and how long the GUI thread stalls meanwhile. The
 * online login starts a 1 ms timer, and Tick takes the time since the tick before as a gap,
 * attaches the observers, shows a chat and decides when to end. A line passes twice: the protocol
 * agent's signal stores its hand-over time in m_handedAtMs, then UpdateObject sets its arrival
 * against that time and the schedule. Report prints the figures once.
 */
#include "BurstWatch.h"

#include "BurstScenario.h"
#include "CommonSignalController.h"
#include "ProbeChats.h"

#include "IProtocolAgent.h"
#include "MChatItemData.h"
#include "Im_Message.h"
#include "MMessageItemData.h"
#include "LoginService.h"
#include "ObserverCommands.h"
#include "SessionService.h"
#include "UISingleton.h"
#include "UIWSChatTreeModel.h"
#include "UIWSRecentChatTreeModel.h"

#include <algorithm>
#include <cstdio>

using namespace BurstScenario;

namespace {
constexpr double kGapLimitMs = 50;
// The deadline ends the run even when some lines never arrive.
constexpr int kReportAfterMs = kLastLineAtMs + 60000;
} // namespace

BurstWatch::BurstWatch()
    : m_handedAtMs(size_t(kLines), -1)
    , m_openAdds(UISingleton<UIWSChatTreeModel>::GetInstance())
    , m_recentAdds(UISingleton<UIWSRecentChatTreeModel>::GetInstance())
{
    m_tick.setTimerType(Qt::PreciseTimer);
    m_tick.setInterval(1);
    connect(&m_tick, &QTimer::timeout, this, &BurstWatch::Tick);
    m_clock.StartAtLogin([this] { Started(); });
    // The first to hear it: the open list has placed the row and announces it.
    connect(UISingleton<CommonSignalController>::GetInstance(), &CommonSignalController::S_OnAddChatItemData, this,
            [this](MChatItemData*) { m_openAdds.Stop(); });
    // Connected before the client's own receivers, so the timer runs while
    // they build the window.
    connect(SessionService::GetInstance()->LoginSignal(), &LoginService::S_LoginStateChanged, this,
            [this](ELOGINSTATUS, ELOGINSTATUS status) {
                if (status == E_LOGIN_ONLINE)
                    LoggedIn();
            });
}

void BurstWatch::LoggedIn()
{
    // A repeated online report must not restart m_sinceTick, which would cut short the gap being
    // measured.
    if (m_tick.isActive())
        return;
    m_sinceTick.start();
    m_tick.start();
}

void BurstWatch::Started()
{
    // How late the stand-in hands the lines over, apart from the client's own way.
    connect(IProtocolAgent::GetInstance(), &IProtocolAgent::S_ReceiveMessage, this, [this](const Im_Message& message) {
        bool ok = false;
        // The line's number is the text after the last space: "hello 12" gives 12. Text without a
        // number there leaves ok false and is passed over.
        const int line = message.GetValueByKey(QStringLiteral("msg")).section(' ', -1).toInt(&ok);
        if (ok && line >= 0 && line < kLines) {
            m_handedAtMs[size_t(line)] = m_clock.SinceLoginExactMs();
            m_playedLateMs = qMax(m_playedLateMs, m_handedAtMs[size_t(line)] - LineAt(line));
        }
    });
}

void BurstWatch::Tick()
{
    const double at = m_clock.SinceLoginExactMs();
    const double gap = m_sinceTick.nsecsElapsed() / 1e6;
    m_sinceTick.restart();
    // m_sinceTick is already running again, so the work done below counts in the next tick's gap.
    NoteGap(at, gap);
    // The chat area is there once the window has built its pages.
    if (!m_attached && ++m_ticks % 100 == 0 && at < kChatsAtMs && at > 2500) {
        // Tried at every hundredth tick only, and m_attached then keeps the observers from being
        // attached twice.
        ProbeChats::AttachToTranscript(this);
        m_attached = true;
        if (ProbeChats::IsMerchantsWindow()) {
            m_openAdds.AttachAfterList();
            m_recentAdds.AttachAfterList();
        }
    }
    // A failed ShowChat is tried again on the next tick, as m_shown stays false.
    if (!m_shown && at >= OpenAt(0) + 200)
        m_shown = ProbeChats::ShowChat(QStringLiteral("c0"));
    if (int(m_lateMs.size()) >= kLines || at >= kReportAfterMs)
        Report();
}

void BurstWatch::NoteGap(double at, double gap)
{
    // Before the clock starts (the turn after the login's report) at is -1.
    if (at < kCrowdAtMs) {
        if (gap > m_loginGapMs) {
            m_loginGapMs = gap;
            m_loginGapAtMs = qMax(0.0, at);
        }
        if (gap > kGapLimitMs)
            ++m_loginGapsOver50;
    }
    // A gap belongs to the tick that ends it: 70 ms ending 10 ms after kChatsAtMs counts here in
    // full.
    if (at >= kChatsAtMs && at <= kLastLineAtMs + 1000) {
        if (gap > m_longestGapMs) {
            m_longestGapMs = gap;
            m_longestGapAtMs = at;
        }
        if (gap > kGapLimitMs)
            ++m_gapsOver50;
    }
}

void BurstWatch::UpdateObject(QString type, QObject* info)
{
    if (!ObserverCmd::Is(type, ObserverCmd::DoReceiveVisitorMessage))
        return;
    auto* message = qobject_cast<MMessageItemData*>(info);
    if (!message)
        return;
    bool ok = false;
    const int line = message->GetContent().section(' ', -1).toInt(&ok);
    if (!ok || line < 0 || line >= kLines)
        return;
    // A line due at 5000 ms, handed over at 5030 and seen here at 5045 is 45 ms late, 30 of them
    // played late and 15 the client's own.
    const double late = m_clock.SinceLoginExactMs() - LineAt(line);
    // Still -1 when no hand-over was noted, and the line then has no own lateness.
    if (m_handedAtMs[size_t(line)] >= 0)
        m_ownLateMs = qMax(m_ownLateMs, m_clock.SinceLoginExactMs() - m_handedAtMs[size_t(line)]);
    m_lateMs.push_back(late);
    if (line == kLines - 1)
        m_lastLineLateMs = late;
}

void BurstWatch::Report()
{
    if (m_reported)
        return;
    m_reported = true;
    m_tick.stop();
    // Sorted in a copy, so m_lateMs keeps the order of arrival.
    std::vector<double> late = m_lateMs;
    std::sort(late.begin(), late.end());
    // With an even count this is the upper of the two middle values: index 2 of 4.
    const double median = late.empty() ? -1 : late[late.size() / 2];
    const double latest = late.empty() ? -1 : late.back();
    std::printf("burst probe: report lines=%zu late_median_ms=%.1f late_max_ms=%.1f last_line_late_ms=%.1f "
                "gap_ms=%.1f gap_at_ms=%.0f gaps_over_50=%d shown=%d played_late_ms=%.1f own_late_ms=%.1f "
                "login_gap_ms=%.1f login_gap_at_ms=%.0f login_gaps_over_50=%d %s %s\n",
                m_lateMs.size(), median, latest, m_lastLineLateMs, m_longestGapMs, m_longestGapAtMs, m_gapsOver50,
                m_shown ? 1 : 0, m_playedLateMs, m_ownLateMs, m_loginGapMs, m_loginGapAtMs, m_loginGapsOver50,
                qPrintable(m_openAdds.Report(QStringLiteral("open"))),
                qPrintable(m_recentAdds.Report(QStringLiteral("recent"))));
    std::fflush(stdout);
}
