#pragma once

#include "ProbeClock.h"

#include <QObject>
#include <QTimer>

// Shows the chat of HugeLineScenario as the agent picks it and, once its last
// line (huge or short) has come and settled, reads the resident memory now
// and at its peak and what the heap holds; prints on standard output
// "hugeline probe: report rss_kb=<> peak_kb=<> heap_kb=<>".
class HugeLineWatch : public QObject
{
public:
    HugeLineWatch();

private:
    void Tick();

    ProbeClock m_clock;
    QTimer m_tick;
    bool m_shown = false;
    bool m_reported = false;
};
