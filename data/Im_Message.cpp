/*
 * Derives the message kind from its "type" text through UtilsHelper.
 */
#include "Im_Message.h"

#include "UtilsHelper.h"

EMESSAGETYPE Im_Message::GetMsgType() const
{
    return UtilsHelper::GetMessageTypeByString(GetValueByKey(QStringLiteral("type")));
}
