#pragma once

#include "UISingleton.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// The agent's closes of running chats, until the service has had time to
// take them. A list the service wrote before it took a close may still name
// the chat: while the close is young such lists are passed over. A chat the
// service still lists once that time is up was not closed; that is told
// once, so the chat comes back. The service's word of the chat's end ends
// the watch.
class ChatCloseWatch : public QObject, public UISingleton<ChatCloseWatch>
{
    Q_OBJECT

public:
    using Listed = std::function<bool(const QString& chatId)>;

    // The time the service has to take a close: the lists it wrote before
    // arrive within its answer time, far shorter than this.
    static constexpr qint64 kTakeCloseMs = 3000;

    ChatCloseWatch();

    // The agent's close of the running chat has been sent.
    void CloseSent(const QString& chatId);
    // Whether a list or a line naming the chat is passed over: it may have
    // been written before the service took the close. Once the time is up
    // the close is settled at once, on the next turn.
    bool PassesOver(const QString& chatId);
    // The service told the chat's end: the close took, or the chat ended anyway.
    void Forget(const QString& chatId);
    bool IsWatching(const QString& chatId) const { return m_sentAt.contains(chatId); }

    // Tests: another time to take a close, another view of what the service
    // lists; Reset forgets every close.
    void SetTakeCloseMs(qint64 ms);
    void SetListed(Listed listed);
    void Reset();

public slots:
    // Settles every close whose time is up; its timer calls it.
    void R_CheckDue();

signals:
    // The service still lists the chat the agent closed: the close did not take.
    void S_CloseNotTaken(QString chatId);

private:
    static qint64 Now();
    bool IsDue(qint64 sentAt) const;
    void Arm();

    QHash<QString, qint64> m_sentAt;
    QTimer m_timer;
    Listed m_listed;
    qint64 m_takeCloseMs = kTakeCloseMs;
};
