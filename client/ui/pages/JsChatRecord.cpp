/*
 * Turns a transcript line into the text members from which its page call is written; an empty
 * field still gets its member.
 */
#include "JsChatRecord.h"

QMap<QString, QString> JsChatRecord::ToMap() const
{
    return {{QStringLiteral("messageId"), messageId},
            {QStringLiteral("msgType"), msgType},
            {QStringLiteral("body"), body},
            {QStringLiteral("sendId"), sendId},
            {QStringLiteral("time"), time},
            {QStringLiteral("fileUrl"), fileUrl},
            {QStringLiteral("senderDisplayName"), senderDisplayName}};
}
