#pragma once

#include "ProbeClock.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <vector>

// Times each line of ChatPagesScenario's timed part as the client takes it:
// the processor time of the event that brought the line (the stand-in's
// message, the transcript model, the chat area, the page's script adding the
// line), by chat, for the events that brought one line each. The agent looks
// at both chats once they are open, so each has its page. Prints
// "chatpages probe: report short_us=<median> long_us=<median> short=<lines>
// long=<lines> shown_lines=<lines in the page on show>" once all timed lines
// have come.
class ChatPagesWatch : public QObject
{
public:
    ChatPagesWatch();

private:
    void ShowChats();
    int ShownLines() const;

    ProbeClock m_clock;
    QTimer m_showTimer;
    int m_chatsShown = 0;
    // The chat of the line the event being handled brought ("" for none).
    QString m_chat;
    int m_linesInEvent = 0;
    int m_timedSeen = 0;
    std::vector<double> m_shortUs;
    std::vector<double> m_longUs;
    bool m_reported = false;
};
