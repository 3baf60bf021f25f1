#pragma once

#include "ProbeClock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QTreeWidget;
class QTreeWidgetItem;
class UIContactTreePanel;

// Watches the client while the crowd of CrowdScenario plays: a 1 ms timer on
// the GUI thread notes the longest gap between its ticks; each arrival is
// compared with its time in the scenario; in editions 1 to 3 the rows of the
// contact tree's visiting visitors are counted each tick, and the processor
// time the GUI thread spends handling events per row going in or out is read
// at 10,000 and at 1,000 rows (less what it spends when idle). Once all has played it prints one report line
// on standard output ("crowd probe: report ...").
class CrowdWatch : public QObject
{
public:
    CrowdWatch();

private:
    // A moment of the run: time since the login and busy time so far.
    struct Mark
    {
        double atMs = -1;
        qint64 busyNs = -1;
        bool IsSet() const { return atMs >= 0; }
    };

    void Started();
    void Tick();
    void OnArrival();
    void OnDepartures(int count);
    int Rows();
    void FindTree();
    Mark Now() const;
    void MarkOnce(Mark* mark, bool condition) const;
    // Busy time per operation between two marks, less the idle cost, in microseconds.
    double CostUs(const Mark& from, const Mark& to, int operations) const;
    void Report();

    ProbeClock m_clock;
    QTimer m_tick;
    QElapsedTimer m_sinceTick;
    double m_longestGapMs = 0;
    double m_longestGapAtMs = 0;
    double m_longestGapBusyMs = 0;
    int m_gapsOver50 = 0;
    double m_longestBusyMs = 0;
    qint64 m_handlingAtTick = 0;
    int m_arrivals = 0;
    int m_departures = 0;
    double m_earliestOffsetMs = 0;
    double m_latestOffsetMs = 0;
    double m_lastOffsetMs = 0;
    int m_maxRows = 0;
    int m_ticks = 0;
    QPointer<UIContactTreePanel> m_panel;
    QTreeWidgetItem* m_visiting = nullptr;
    Mark m_idleFrom, m_idleTo;
    Mark m_insertFullFrom, m_insertFullTo, m_insertSmallFrom, m_insertSmallTo;
    Mark m_leaveFullFrom, m_leaveFullTo, m_leaveSmallFrom, m_leaveSmallTo;
    bool m_reported = false;
};
