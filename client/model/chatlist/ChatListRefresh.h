#pragma once

#include "UISingleton.h"

#include <QObject>

// The requests for the list of current chats. The service answers each with
// its list after the commands sent before it, in the order asked; the
// answers are counted from the first request on.
class ChatListRefresh : public QObject, public UISingleton<ChatListRefresh>
{
    Q_OBJECT

public:
    ChatListRefresh();

    // The agent's refresh (the refresh buttons of the standard window and the
    // chat-monitor page). While an answer is outstanding the request is held
    // back, except on every tenth try, so an answer that never comes cannot
    // block the button for good.
    static void Request();
    // A list written after every command sent so far, asked for at once;
    // returns how many lists have been asked for, this one included.
    static quint64 Ask();
    // The connection is back: the requests sent before it may never be
    // answered, and count as answered.
    static void ForgetAsked();

signals:
    // The service answered a request; that many are answered now.
    void S_Answered(quint64 answered);

private slots:
    void R_GetCurrentChatEnd();

private:
    quint64 m_asked = 0;
    quint64 m_answered = 0;
};
