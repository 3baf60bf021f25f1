#pragma once

#include "UIServiceSlot.h"

#include "DataEnums.h"

class QString;

// Sends the agent's chat messages to the service. Provided by
// ConversionController.
class IUIChatSender
{
public:
    virtual ~IUIChatSender();

    virtual void SendTextMessage(const QString& text, const QString& chatId, EMESSAGETYPE type, EUSERTYPE userType,
                                 const QString& recorderId) = 0;
    virtual void SendRichTextMessage(const QString& text, const QString& chatId, EMESSAGETYPE type,
                                     EUSERTYPE userType, const QString& recorderId, const QString& extra) = 0;
};
