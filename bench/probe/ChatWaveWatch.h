#pragma once

#include "ChatWaveScenario.h"
#include "ProbeClock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <array>

// Watches the client while a shape of ChatWaveScenario plays (TV_BENCH_SHAPE:
// "wave", the default, "burst" or "lines"; TV_BENCH_CHATS: the wave's
// chats): each event is timed from its time in the scenario until the
// stand-in plays it (the stand-in plays on the GUI thread, so a busy client
// plays them late), and a 1 ms timer on the GUI thread notes its gaps from
// the first chat until a second after the last event. The GUI thread's work
// (its event handling, the timer's own left out) is noted at the thirds of
// the wave, and in the lines shape around each phase of lines; the process's
// processor time from the first chat to the report. The agent looks at the
// first chat once it is open. Prints "wave probe: report ..." once every
// event is played or the time is up, with the rows the chat list shows then.
class ChatWaveWatch : public QObject
{
public:
    ChatWaveWatch();

private:
    struct Mark
    {
        qint64 workNs = -1;
        int played = 0;
    };

    void Started();
    void Played(double dueMs);
    void PlayedLine(int chat, int line);
    void Tick();
    void NoteMarks(double at);
    void Report();
    int Events() const;
    int LastAtMs() const;
    static int ListRows();
    static double ProcessCpuS();

    ChatWaveScenario::Shape m_shape;
    bool m_lines = false;
    ProbeClock m_clock;
    QTimer m_tick;
    QElapsedTimer m_sinceTick;
    int m_played = 0;
    int m_arrivals = 0;
    std::array<int, 2> m_linesOf = {{0, 0}};
    QSet<int> m_opened;
    QSet<int> m_statusPlayed;
    QSet<int> m_leavePlayed;
    double m_latestMs = 0;
    double m_lastPlayedLateMs = -1;
    double m_longestGapMs = 0;
    double m_longestGapAtMs = 0;
    int m_gapsOver50 = 0;
    int m_ticks = 0;
    bool m_shown = false;
    bool m_reported = false;
    qint64 m_busyStartNs = 0;
    double m_cpuStartS = 0;
    // The wave: at the start of each third and at its end; the lines: at the
    // start and end of each phase.
    std::array<Mark, 4> m_marks;
};
