/*
 * Stores an event name in place of the record type, so GetMsgType can use the same lookup as
 * Im_Message.
 */
#include "OfflineMessage.h"

#include "UtilsHelper.h"

void OfflineMessage::MsgType(const QString& recordType)
{
    // The setter expects record types: given the event name "file", it would store "message".
    if (recordType == QLatin1String("RECORD_FILE"))
        m_msgType = QStringLiteral("file");
    else if (recordType == QLatin1String("RECORD_SCREENSHOTS"))
        m_msgType = QStringLiteral("screenShots");
    else
        m_msgType = QStringLiteral("message");
}

EMESSAGETYPE OfflineMessage::GetMsgType() const
{
    return UtilsHelper::GetMessageTypeByString(m_msgType);
}
