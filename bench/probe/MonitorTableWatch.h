#pragma once

#include "ProbeClock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Watches the merchants window while the visitors of MonitorScenario come:
// opens the visitor monitor page as the agent does (its navigation button)
// unless TV_BENCH_NO_TABLE is set, then, while the 1,000 updates play, notes
// the longest gap of a 1 ms timer on the GUI thread and the processor time
// spent handling events (less what it spends when idle). Prints
// "monitor probe: report rows=<table rows> gap_ms=<> handling_ms=<>".
class MonitorTableWatch : public QObject
{
public:
    MonitorTableWatch();

private:
    void Tick();
    int TableRows() const;

    ProbeClock m_clock;
    QTimer m_tick;
    QElapsedTimer m_sinceTick;
    bool m_opened = false;
    double m_longestGapMs = 0;
    qint64 m_idleFromNs = -1;
    double m_idleFromMs = -1;
    qint64 m_idleNs = -1;
    double m_idleMs = -1;
    qint64 m_updatesFromNs = -1;
    bool m_reported = false;
};
