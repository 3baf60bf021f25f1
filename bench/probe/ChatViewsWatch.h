#pragma once

#include "ProbeClock.h"

#include <QObject>
#include <QTimer>

// Reads the client's resident memory while the chats of ChatViewsScenario
// open (TV_BENCH_CHATS of them): with the first chat's view open and, once
// all have opened and shown their lines, with all of them; prints on
// standard output "chatviews probe: report views=<the views the chat area
// made> first_kb=<> all_kb=<>". Nothing is collected that the client does
// not collect itself.
class ChatViewsWatch : public QObject
{
public:
    ChatViewsWatch();

private:
    void Tick();
    int Views() const;

    ProbeClock m_clock;
    QTimer m_tick;
    int m_chats = 0;
    qint64 m_firstKb = -1;
    int m_firstViews = -1;
    bool m_reported = false;
};
