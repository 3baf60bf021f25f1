#pragma once

#include "ProbeClock.h"

#include <QObject>
#include <QTimer>

// Reads the client's resident memory while the chats of ChatViewsScenario
// open (TV_BENCH_CHATS of them): with the first chat open and shown and,
// once all have opened and taken their lines, with all of them; prints on
// standard output "chatviews probe: report first_views=<> views=<the chats
// the chat area holds> made=<the web views it made> first_kb=<> all_kb=<>".
// The agent looks at the first chat; with TV_BENCH_SHOW_CHATS=1 at every
// chat, one after the other, as it opens. Nothing is collected that the
// client does not collect itself.
class ChatViewsWatch : public QObject
{
public:
    ChatViewsWatch();

private:
    void Tick();
    int Views() const;
    int ViewsMade() const;
    void ShowOpenChats(qint64 at);

    ProbeClock m_clock;
    QTimer m_tick;
    int m_chats = 0;
    const bool m_showAll;
    int m_shown = 0;
    qint64 m_firstKb = -1;
    int m_firstViews = -1;
    bool m_reported = false;
};
