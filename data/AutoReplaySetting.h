/*
 * Carries the automatic-reply settings as the texts they were given, without parsing or checking
 * them. Calling a name with no argument reads the field, and calling it with one replaces the
 * value.
 */
#pragma once

#include "TvdataGlobal.h"

#include <QString>

// The server's automatic-reply settings. The two timers are minutes as
// decimal text. Each field has a getter and a setter of its own name.
class TVDATA_EXPORT AutoReplaySetting
{
public:
    QString ReplyTimerOfCustomer() const { return m_replyTimerOfCustomer; }
    // Text that is no number is stored as it is, so code that needs minutes has to convert the
    // value and handle a failed conversion.
    void ReplyTimerOfCustomer(const QString& value) { m_replyTimerOfCustomer = value; }
    QString AutoReplyAtConnected() const { return m_autoReplyAtConnected; }
    void AutoReplyAtConnected(const QString& value) { m_autoReplyAtConnected = value; }
    QString ReplyMsgAtConnected() const { return m_replyMsgAtConnected; }
    void ReplyMsgAtConnected(const QString& value) { m_replyMsgAtConnected = value; }
    QString ReplyTimerOfVisitor() const { return m_replyTimerOfVisitor; }
    void ReplyTimerOfVisitor(const QString& value) { m_replyTimerOfVisitor = value; }
    QString ReplyMsgOfVisitor() const { return m_replyMsgOfVisitor; }
    void ReplyMsgOfVisitor(const QString& value) { m_replyMsgOfVisitor = value; }
    QString ReplyMsgOfCustomer() const { return m_replyMsgOfCustomer; }
    void ReplyMsgOfCustomer(const QString& value) { m_replyMsgOfCustomer = value; }

private:
    // A field that was not set reads as an empty text, which differs from "0".
    QString m_replyTimerOfCustomer;
    QString m_autoReplyAtConnected;
    QString m_replyMsgAtConnected;
    QString m_replyTimerOfVisitor;
    QString m_replyMsgOfVisitor;
    QString m_replyMsgOfCustomer;
};
