#include "Im_Message.h"

#include "RecordText.h"

EMESSAGETYPE Im_Message::GetMsgType() const
{
    return RecordText::MessageTypeByString(GetValueByKey(QStringLiteral("type")));
}
