#pragma once

#include "GuiStallProbe.h"
#include "ProbeClock.h"

#include <QObject>
#include <QTimer>

// Shows the chat "c0" of HugeLineScenario as the agent picks it, saves its
// card as the agent does (the card's post goes out) and, once the last
// lines (huge or short) have come and settled, reads the resident memory
// now and at its peak since the watch began, what the heap holds and the
// GUI thread's longest stall since then; prints on standard output
// "hugeline probe: report shown=<0|1> saved=<0|1> posts=<card posts
// answered> rss_kb=<> peak_kb=<> heap_kb=<> stall_ms=<>".
class HugeLineWatch : public QObject
{
public:
    HugeLineWatch();

private:
    void Tick();

    ProbeClock m_clock;
    QTimer m_tick;
    GuiStallProbe m_stall;
    bool m_shown = false;
    bool m_watching = false;
    bool m_saved = false;
    bool m_reported = false;
    int m_posts = 0;
};
