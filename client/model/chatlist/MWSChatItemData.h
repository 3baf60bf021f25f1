#pragma once

#include "ChatMoment.h"
#include "MChatItemData.h"

#include <QDateTime>

// A chat entry as the edition-4 chat lists show it on a row: times, an
// unread counter, the last message and a no-reply flag.
class MWSChatItemData : public MChatItemData
{
    Q_OBJECT
public:
    MWSChatItemData();
    ~MWSChatItemData() override;

    // Carries over the entry (not its new-chat flag) and derives the times
    // from its epoch-millisecond values; a missing time means now.
    void CopyFromChatItemData(const MChatItemData& source);

    bool IsNoReply() const { return m_noReply; }
    void SetNoReply(bool on) { m_noReply = on; }
    QDateTime GetCreateTime() const { return m_createTime; }
    void SetCreateTime(const QDateTime& time) { m_createTime = time; }
    QDateTime GetActiveTime() const { return m_active.Shown(); }
    ChatMoment GetActiveMoment() const { return m_active; }
    void SetActiveTime(const ChatMoment& time) { m_active = time; }
    QDateTime GetReceiveMessageTime() const { return m_received.Shown(); }
    ChatMoment GetReceiveMessageMoment() const { return m_received; }
    void SetReceiveMessageTime(const ChatMoment& time) { m_received = time; }
    int GetUnreadMessageNumber() const { return m_unreadMessageNumber; }
    void SetUnreadMessageNumber(int number) { m_unreadMessageNumber = number; }
    QString GetMessageContent() const { return m_messageContent; }
    void SetMessageContent(const QString& content) { m_messageContent = content; }

private:
    bool m_noReply = false;
    QDateTime m_createTime;
    ChatMoment m_active;
    ChatMoment m_received;
    int m_unreadMessageNumber = 0;
    QString m_messageContent;
};
