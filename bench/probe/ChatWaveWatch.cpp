/*
 * Listens to the protocol agent's signals, works out from each one which scenario event it stands
 * for, and notes how late it came against that event's due time. Started connects the signals and
 * takes the baselines at the login, Played and PlayedLine keep the counts, and a 1 ms Tick
 * measures its own gaps, takes the work marks and decides when to report. The lines shape counts
 * and marks its events differently, so m_lines is asked throughout.
 */
#include "ChatWaveWatch.h"

#include "ProbeApplication.h"
#include "ProbeChats.h"

#include "BaseWnd.h"
#include "IProtocolAgent.h"
#include "Im_Message.h"
#include "UIChatTreePanel.h"
#include "UIMainController.h"
#include "UIWSChatTreePanel.h"

#include <cstdio>

#include <sys/resource.h>

using namespace ChatWaveScenario;

namespace {
// The report's key gaps_over_50 and m_gapsOver50 carry this number in their names, so they change
// together with it.
constexpr double kGapLimitMs = 50;
// A phase of lines is over once its last line is due and half a second more.
constexpr int kPhaseSlackMs = 500;

int PhaseEndAt(int phase)
{
    return Lines::LineAt(phase, Lines::kLines - 1) + kPhaseSlackMs;
}
} // namespace

ChatWaveWatch::ChatWaveWatch()
{
    const QByteArray shape = qgetenv("TV_BENCH_SHAPE");
    m_lines = shape == "lines";
    // Any value other than "burst" or "lines", an unset one too, plays the wave; for "lines" the
    // shape set here is replaced just below.
    m_shape = shape == "burst" ? BurstShape() : WaveShape(qEnvironmentVariableIntValue("TV_BENCH_CHATS"));
    if (m_lines)
        m_shape = {"lines", Lines::kMany, 0, false, false};
    m_tick.setTimerType(Qt::PreciseTimer);
    m_tick.setInterval(1);
    connect(&m_tick, &QTimer::timeout, this, &ChatWaveWatch::Tick);
    // The tick runs up to a thousand times a second; left in, its own handling would swell the
    // work per event that NoteMarks reads.
    ProbeApplication::LeaveOut(&m_tick);
    m_clock.StartAtLogin([this] { Started(); });
}

int ChatWaveWatch::Events() const
{
    // The lines shape has one arrival and one opening for each of its kMany chats, then two phases
    // of kLines lines. Tick waits for this count, so it must match what the handlers add to
    // m_played.
    return m_lines ? 2 * Lines::kMany + 2 * Lines::kLines : m_shape.Events();
}

int ChatWaveWatch::LastAtMs() const
{
    return m_lines ? Lines::kLastAtMs : LastAt(m_shape);
}

void ChatWaveWatch::Started()
{
    // Each kind of event by what the stand-in sends for it; the lines shape
    // counts its events but times only its lines.
    IProtocolAgent* agent = IProtocolAgent::GetInstance();
    connect(agent, &IProtocolAgent::S_AddMonitorVisitorList, this, [this] {
        if (m_lines && m_arrivals < Lines::kMany) {
            ++m_arrivals;
            ++m_played;
        } else if (!m_lines && m_arrivals <= m_shape.chats) {
            // The handler takes nothing from the signal, so arrivals are matched by order: the
            // first signal is held against the due time of arrival 0, the next against that of
            // arrival 1.
            Played(ArrivalAt(m_shape, m_arrivals++));
        }
    });
    connect(agent, &IProtocolAgent::S_CreateTempChat, this, [this](const UIChatInfo& chat) {
        bool ok = false;
        // The number follows a one-letter prefix: "c12" gives 12. Ids that do not parse or lie
        // outside the shape are passed over, and m_opened lets each chat count once.
        const int n = chat.ChatId().mid(1).toInt(&ok);
        if (!ok || n < 0 || n >= m_shape.chats || m_opened.contains(n))
            return;
        m_opened.insert(n);
        if (m_lines)
            ++m_played;
        else
            Played(OpenAt(n));
    });
    // The client tells of statuses and departures of its own as well: each
    // chat's counts once.
    connect(agent, &IProtocolAgent::S_SetVisitorStatus, this, [this](const QString& vid, int, int) {
        bool ok = false;
        const int n = vid.mid(1).toInt(&ok);
        if (m_shape.status && ok && n >= 0 && n < m_shape.chats && !m_statusPlayed.contains(n)) {
            m_statusPlayed.insert(n);
            Played(StatusAt(n));
        }
    });
    connect(agent, &IProtocolAgent::S_ReceiveMessage, this, [this](const Im_Message& message) {
        const QString tail = message.GetValueByKey(QStringLiteral("msg")).section(' ', -1);
        bool chatOk = false;
        bool lineOk = false;
        const int chat = tail.section('/', 0, 0).toInt(&chatOk);
        const int line = tail.section('/', 1, 1).toInt(&lineOk);
        if (chatOk && lineOk)
            PlayedLine(chat, line);
    });
    connect(agent, &IProtocolAgent::S_ReceiveChatCloseMsg, this, [this](const QString& chatId, const QString&,
                                                                        const QString&) {
        bool ok = false;
        const int n = chatId.mid(1).toInt(&ok);
        if (!m_lines && ok && n >= 0 && n < m_shape.chats)
            Played(EndAt(n));
    });
    connect(agent, &IProtocolAgent::S_VMVisitorRemove, this, [this](const QStringList& vids) {
        for (const QString& vid : vids) {
            bool ok = false;
            const int n = vid.mid(1).toInt(&ok);
            if (m_shape.leave && ok && n >= 0 && n < m_shape.chats && !m_leavePlayed.contains(n)) {
                m_leavePlayed.insert(n);
                Played(LeaveAt(n));
            }
        }
    });
    m_sinceTick.start();
    // Baselines for gui_cpu_s and cpu_s, which therefore cover the time from the login to the
    // report, while cpu_total_s covers the whole process.
    m_busyStartNs = ProbeClock::BusyNs();
    m_cpuStartS = ProcessCpuS();
    m_tick.start();
}

void ChatWaveWatch::PlayedLine(int chat, int line)
{
    if (!m_lines) {
        if (chat >= 0 && chat < m_shape.chats && line >= 0 && line < m_shape.linesPerChat)
            Played(LineAt(chat, line));
        return;
    }
    const int phase = line / Lines::kLines;
    if (chat < 0 || chat >= Lines::kFew || phase < 0 || phase > 1)
        return;
    ++m_linesOf[phase];
    Played(Lines::LineAt(phase, line % Lines::kLines));
}

void ChatWaveWatch::Played(double dueMs)
{
    // An event due at 5000 ms and played at 5012.5 ms is 12.5 ms late. One played early gives a
    // negative value, which can show in last_late_ms but never in late_max_ms, as that starts at
    // 0.
    const double late = m_clock.SinceLoginExactMs() - dueMs;
    ++m_played;
    m_latestMs = qMax(m_latestMs, late);
    m_lastPlayedLateMs = late;
}

void ChatWaveWatch::NoteMarks(double at)
{
    // In the lines shape marks 0 and 1 are the start and end of phase 0, marks 2 and 3 those of
    // phase 1. Each mark is taken once, at the first tick on or after its time, and pairs the work
    // so far with the count so far, so a late tick still gives a matching pair.
    for (int k = 0; k < int(m_marks.size()); ++k) {
        const int markAt = m_lines ? (k % 2 == 0 ? Lines::LineAt(k / 2, 0) : PhaseEndAt(k / 2))
                                   : ThirdAt(m_shape, k);
        if (m_marks[k].workNs < 0 && at >= markAt)
            m_marks[k] = {ProbeApplication::HandlingNs(), m_lines ? m_linesOf[k / 2] : m_played};
    }
}

void ChatWaveWatch::Tick()
{
    const double at = m_clock.SinceLoginExactMs();
    const double gap = m_sinceTick.nsecsElapsed() / 1e6;
    // Restarted on every tick, also outside the measured window, so a gap never includes earlier
    // ticks' time. The gap is noted at its end.
    m_sinceTick.restart();
    if (at >= kFirstAtMs && at <= LastAtMs() + 1000) {
        if (gap > m_longestGapMs) {
            m_longestGapMs = gap;
            m_longestGapAtMs = at;
        }
        if (gap > kGapLimitMs)
            ++m_gapsOver50;
    }
    NoteMarks(at);
    // Looked for now and then: the search walks the whole window.
    if (!m_shown && at >= OpenAt(0) + 200 && ++m_ticks % 100 == 0)
        m_shown = ProbeChats::ShowChat(QStringLiteral("c0"));
    // Even with every event played, the report waits until the gap window has closed. If events
    // are missing, it comes two minutes after the last one was due.
    if ((m_played >= Events() && at > LastAtMs() + 1000) || at >= LastAtMs() + 120000)
        Report();
}

// Gives -1 when there is no main window or neither kind of list is in it, which keeps that apart
// from an empty list's 0.
int ChatWaveWatch::ListRows()
{
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    if (!frame)
        return -1;
    if (auto* list = frame->findChild<UIWSChatTreePanel*>())
        return list->RowOrder().size();
    if (auto* list = frame->findChild<UIChatTreePanel*>())
        return list->RowOrder().size();
    return -1;
}

// User and system time of all the process's threads together, in seconds.
double ChatWaveWatch::ProcessCpuS()
{
    rusage used = {};
    getrusage(RUSAGE_SELF, &used);
    return double(used.ru_utime.tv_sec + used.ru_stime.tv_sec) + (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
}

void ChatWaveWatch::Report()
{
    if (m_reported)
        return;
    m_reported = true;
    m_tick.stop();
    // GUI work per event (per line in the lines shape) between two marks, in microseconds.
    const auto per = [this](int from, int to) {
        const Mark& a = m_marks[from];
        const Mark& b = m_marks[to];
        // 10 ms of work over 40 events gives 250 us each. A mark not taken, or no event between
        // the two, gives -1 instead of a division by zero.
        return a.workNs >= 0 && b.workNs >= 0 && b.played > a.played ? (b.workNs - a.workNs) / 1e3 / (b.played - a.played)
                                                                     : -1.0;
    };
    // The wave's first and last thirds; the lines with few and with many chats open.
    const double firstUs = per(0, 1);
    const double lastUs = per(2, 3);
    std::printf("wave probe: report events=%d expected=%d late_max_ms=%.1f last_late_ms=%.1f gap_ms=%.1f "
                "gap_at_ms=%.0f gaps_over_50=%d shown=%d rows=%d gui_cpu_s=%.2f cpu_s=%.2f cpu_total_s=%.2f "
                "first_us=%.1f last_us=%.1f\n",
                m_played, Events(), m_latestMs, m_lastPlayedLateMs, m_longestGapMs, m_longestGapAtMs,
                m_gapsOver50, m_shown ? 1 : 0, ListRows(), (ProbeClock::BusyNs() - m_busyStartNs) / 1e9,
                ProcessCpuS() - m_cpuStartS, ProcessCpuS(), firstUs, lastUs);
    std::fflush(stdout);
}
