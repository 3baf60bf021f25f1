/*
 * Fills one transcript message from a live or an offline message, giving it a fresh local id each
 * time. A live message is stamped with the client's clock, an offline one with its own send time.
 */
#include "MMessageItemData.h"

#include "DataEnums.h"
#include "Im_Message.h"
#include "OfflineMessage.h"
#include "UtilsHelper.h"

MMessageItemData::MMessageItemData()
    : m_msgId(UtilsHelper::CreateUuid())
{
}

MMessageItemData::~MMessageItemData() = default;

void MMessageItemData::SetText(const QString& text)
{
    m_content = text;
    m_displayContent = text;
}

void MMessageItemData::FillFromMessage(const Im_Message& message)
{
    m_msgId = UtilsHelper::CreateUuid();
    m_fromUserId = message.GetValueByKey(QStringLiteral("fromUserId"));
    m_msgTime = QDateTime::currentDateTime();
    m_msgType = message.GetMsgType();
    // The sender stands for the chat only with these two values; otherwise the chat user id keeps
    // what it had. The record model's LineOfChat later replaces it with the user id of the kept
    // chat.
    const QString colleague = message.GetValueByKey(QStringLiteral("colleagueMessage"));
    if (colleague == QLatin1String("0") || colleague == QLatin1String("1"))
        m_chatUserId = m_fromUserId;
    switch (m_msgType) {
    case E_MSG_COMPOSING:
        SetText(message.GetValueByKey(QStringLiteral("text")));
        break;
    case E_MSG_MESSAGE:
        SetText(message.GetValueByKey(QStringLiteral("msg")));
        break;
    // A file or picture fills the file name alone; both texts stay as they were.
    case E_MSG_FILE:
        m_fileName = message.GetValueByKey(QStringLiteral("fileName"));
        break;
    case E_MSG_SCREENSHOTS:
        m_fileName = message.GetValueByKey(QStringLiteral("screenShotPic"));
        break;
    default:
        break;
    }
}

void MMessageItemData::FillFromOfflineMessage(const OfflineMessage& message)
{
    m_msgId = UtilsHelper::CreateUuid();
    m_fromUserId = message.fromId();
    m_msgTime = UtilsHelper::MSecsToDateTime(message.SendTime());
    m_msgType = E_MSG_MESSAGE;
    m_chatUserId = m_fromUserId;
    SetText(message.MsgBody());
}
