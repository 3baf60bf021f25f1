/*
 * Holds one message as plain values, which the record model fills and hands to the transcript page
 * by pointer. The fill methods set the content and the display content alike, and the single
 * setters let the two differ afterwards.
 */
#pragma once

#include "MBaseData.h"

#include <QDateTime>

class Im_Message;
class OfflineMessage;

// One chat message for the transcript page.
class MMessageItemData : public MBaseData
{
    Q_OBJECT
public:
    MMessageItemData();
    ~MMessageItemData() override;

    void FillFromMessage(const Im_Message& message);
    void FillFromOfflineMessage(const OfflineMessage& message);

    int GetMsgType() const { return m_msgType; }
    void SetMsgType(int type) { m_msgType = type; }
    QString GetContent() const { return m_content; }
    // Leaves the display content alone, so a masked text can be set here while the text as
    // received stays readable there.
    void SetContent(const QString& content) { m_content = content; }
    QString GetDisplayContent() const { return m_displayContent; }
    void SetDisplayContent(const QString& content) { m_displayContent = content; }
    QString GetFromUserId() const { return m_fromUserId; }
    void SetFromUserId(const QString& id) { m_fromUserId = id; }
    QString GetMsgId() const { return m_msgId; }
    void SetMsgId(const QString& id) { m_msgId = id; }
    QString GetChatUserId() const { return m_chatUserId; }
    void SetChatUserId(const QString& id) { m_chatUserId = id; }
    QString GetFileName() const { return m_fileName; }
    void SetFileName(const QString& name) { m_fileName = name; }
    QDateTime GetMsgTime() const { return m_msgTime; }
    void SetMsgTime(const QDateTime& time) { m_msgTime = time; }

private:
    void SetText(const QString& text);

    int m_msgType = 0;
    QString m_content;
    QString m_displayContent;
    QString m_fromUserId;
    QString m_msgId;
    // The user id of the chat the line belongs to, which for the agent's own line is not the
    // sender.
    QString m_chatUserId;
    // Used for files and for screenshots alike; the message type tells them apart.
    QString m_fileName;
    QDateTime m_msgTime;
};
