#pragma once

#include "DataEnums.h"
#include "TvdataGlobal.h"

#include <QMetaType>
#include <QString>

// One message left while the agent was away. Each field has a getter and a
// setter of its own name.
class TVDATA_EXPORT OfflineMessage
{
public:
    QString fromId() const { return m_fromId; }
    void fromId(const QString& id) { m_fromId = id; }
    // Send time as the server gives it (epoch milliseconds as text).
    QString SendTime() const { return m_sendTime; }
    void SendTime(const QString& time) { m_sendTime = time; }
    QString FromName() const { return m_fromName; }
    void FromName(const QString& name) { m_fromName = name; }
    QString MsgBody() const { return m_msgBody; }
    void MsgBody(const QString& body) { m_msgBody = body; }
    // The event name of the message.
    QString MsgType() const { return m_msgType; }
    // Takes the server's record type ("RECORD_FILE", ...) and stores the
    // matching event name; unknown types are text messages.
    void MsgType(const QString& recordType);

    EMESSAGETYPE GetMsgType() const;

private:
    QString m_fromId;
    QString m_sendTime;
    QString m_fromName;
    QString m_msgBody;
    QString m_msgType;
};

Q_DECLARE_METATYPE(OfflineMessage)
