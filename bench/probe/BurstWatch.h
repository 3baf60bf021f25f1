#pragma once

#include "AddRowClock.h"
#include "IUIObserverImp.h"
#include "ProbeClock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <vector>

// Watches the client while BurstScenario plays: a 1 ms timer on the GUI
// thread notes its gaps during the burst (from the first chat to a second
// after the last line), and each visitor line is timed from its time in the
// scenario until the chat area has it (the probe hears the transcript model
// right after the chat area), and from when the stand-in handed it over,
// which tells the client's own delay from the stand-in's. The agent looks at the first chat once it is
// open, as an agent at work does. The timer runs from the login's report on,
// so the gaps while the window builds after the login (until the crowd
// comes) are noted too. Prints "burst probe: report ..." once all lines are
// in or the time is up.
class BurstWatch : public QObject, public IUIObserverImp
{
public:
    BurstWatch();

    void UpdateObject(QString type, QObject* info) override;

private:
    void LoggedIn();
    void Started();
    void Tick();
    void NoteGap(double at, double gap);
    void Report();

    ProbeClock m_clock;
    QTimer m_tick;
    QElapsedTimer m_sinceTick;
    bool m_attached = false;
    bool m_shown = false;
    double m_longestGapMs = 0;
    double m_longestGapAtMs = 0;
    int m_gapsOver50 = 0;
    // From the login's report until the crowd comes.
    double m_loginGapMs = 0;
    double m_loginGapAtMs = 0;
    int m_loginGapsOver50 = 0;
    std::vector<double> m_lateMs;
    double m_lastLineLateMs = -1;
    // When the stand-in handed each line over, and the most the client took
    // from there to the chat area.
    std::vector<double> m_handedAtMs;
    double m_playedLateMs = 0;
    double m_ownLateMs = 0;
    int m_ticks = 0;
    // Edition 4's open and recent lists taking each arriving chat.
    AddRowClock m_openAdds;
    AddRowClock m_recentAdds;
    bool m_reported = false;
};
