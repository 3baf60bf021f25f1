#pragma once

// The GUI thread's longest stall: a 1 ms timer on it notes the longest gap
// between its ticks, the gap still open when it stops included.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

class GuiStallProbe
{
public:
    GuiStallProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_tick.nsecsElapsed());
            m_tick.restart();
        });
    }

    void Start()
    {
        m_longest = 0;
        m_tick.start();
        m_timer.start();
    }
    // The longest stall in milliseconds.
    double Stop()
    {
        m_longest = std::max(m_longest, m_tick.nsecsElapsed());
        m_timer.stop();
        return m_longest / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_tick;
    qint64 m_longest = 0;
};
