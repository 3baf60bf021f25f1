#pragma once

#include "ProbeClock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

// Watches the client while AfterLoginScenario plays: a 1 ms timer on the GUI
// thread, started as the login is reported (before the client's own
// receivers build the window), notes its gaps until kWatchMs; then, in
// edition 4, the monitor pages are opened from their buttons one after the
// other and the gaps while they show are noted apart. Prints "afterlogin
// probe: report ..." at kReportAtMs, with the rows the visitor monitor
// table showed, and the processor time of the busiest event until kWatchMs.
class AfterLoginWatch : public QObject
{
public:
    AfterLoginWatch();

private:
    void LoggedIn();
    void Tick();
    void Click(int step);
    int VisibleTableRows() const;
    void Report();

    ProbeClock m_clock;
    QTimer m_tick;
    QElapsedTimer m_sinceTick;
    double m_gapMs = 0;
    double m_gapAtMs = 0;
    int m_gapsOver50 = 0;
    double m_busiestMs = 0;
    double m_clickGapMs = 0;
    double m_clickGapAtMs = 0;
    int m_clicks = 0;
    int m_nextClick = 0;
    int m_visitorRows = -1;
    bool m_reported = false;
};
