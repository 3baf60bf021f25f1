#pragma once

#include "UISingleton.h"

#include <QHash>
#include <QObject>
#include <QString>

// The agent's closes of running chats, until the service says what it did
// with them. The client hears no answer to a close: the service's end of the
// chat says it took it, and its list says what it holds. Lists it wrote
// before it took a close may still name the chat, so with each close the
// list is asked for again; the service answers after it has dealt with the
// close, and until then every list and line naming the chat is passed over.
// A chat that answering list still names was not closed: that is told once,
// so the chat comes back. How long the service takes does not matter.
class ChatCloseWatch : public QObject, public UISingleton<ChatCloseWatch>
{
    Q_OBJECT

public:
    ChatCloseWatch();

    // The agent's close of the running chat has been sent.
    void CloseSent(const QString& chatId);
    // Whether a list or a line naming the chat is passed over: the service
    // has not said yet what it did with the close.
    bool PassesOver(const QString& chatId) const { return IsWatching(chatId); }
    // The service told the chat's end: the close took, or the chat ended anyway.
    void Forget(const QString& chatId);
    // The connection is back: lists asked for before may never be answered,
    // so the closes still open are judged by a list asked for now.
    void ConnectionBack();
    bool IsWatching(const QString& chatId) const { return m_askedAt.contains(chatId); }

    // Forgets every close.
    void Reset();

private slots:
    void R_ListAnswered(quint64 answered);

signals:
    // The service still lists the chat the agent closed: the close did not take.
    void S_CloseNotTaken(QString chatId);

private:
    // Per chat, the request for the list whose answer judges its close.
    QHash<QString, quint64> m_askedAt;
};
