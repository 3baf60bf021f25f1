#pragma once

#include "ProbeClock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Watches the client while ChatWaveScenario plays: each event is timed from
// its time in the scenario until the stand-in plays it (the stand-in plays
// on the GUI thread, so a busy client plays them late), and a 1 ms timer
// on the GUI thread notes its gaps from the first chat until a second after
// the last event. The agent looks at the first chat once it is open.
// Prints "wave probe: report ..." once every event is played or the time
// is up, with the rows the chat list shows then.
class ChatWaveWatch : public QObject
{
public:
    ChatWaveWatch();

private:
    void Started();
    void Played(double dueMs);
    void Tick();
    void Report();
    static int ListRows();

    ProbeClock m_clock;
    QTimer m_tick;
    QElapsedTimer m_sinceTick;
    int m_played = 0;
    int m_arrivals = 0;
    double m_latestMs = 0;
    double m_lastPlayedLateMs = -1;
    double m_longestGapMs = 0;
    double m_longestGapAtMs = 0;
    int m_gapsOver50 = 0;
    int m_ticks = 0;
    bool m_shown = false;
    bool m_reported = false;
    qint64 m_busyStartNs = 0;
};
