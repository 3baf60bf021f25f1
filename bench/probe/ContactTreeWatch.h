#pragma once

#include "ProbeClock.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <vector>

class QTreeWidgetItem;
class UIContactTreePanel;

// Watches the contact tree of editions 1 to 3 while ContactTreeScenario's
// visitors arrive (TV_BENCH_VISITORS of them): each 10 ms it counts the rows
// of the visiting visitors, and for two bands of rows, the 10,000 before
// kSmallRows and the 10,000 before the last, it reads the wall time per row
// going in, the GUI thread's busy time per row (less its idle cost), how
// long after its arrival the band's last row went in, and the memory each
// 10,000 rows add, resident and in use on the heap. Prints "tree probe: report ..." once all rows
// are in or the time is up.
class ContactTreeWatch : public QObject
{
public:
    ContactTreeWatch();

private:
    struct Mark
    {
        double atMs = -1;
        qint64 busyNs = -1;
        qint64 residentKb = -1;
        qint64 heapKb = -1;
        int arrivals = 0;
        bool IsSet() const { return atMs >= 0; }
    };

    void Tick();
    int Rows();
    Mark Now() const;
    void MarkOnce(Mark* mark, bool condition) const;
    void Report();

    const int m_visitors;
    ProbeClock m_clock;
    QTimer m_tick;
    QPointer<UIContactTreePanel> m_panel;
    QTreeWidgetItem* m_visiting = nullptr;
    // When each arrival reached the client, by its order.
    std::vector<double> m_arrivedAtMs;
    Mark m_idleFrom, m_idleTo, m_smallFrom, m_smallTo, m_fullFrom, m_fullTo;
    double m_longestTickGapMs = 0;
    double m_lastTickMs = -1;
    bool m_reported = false;
};
