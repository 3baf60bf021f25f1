#pragma once

#include "UIServiceSlot.h"

class QString;

// Asks the server for the record of a chat. Provided by
// HistoryMessageController.
class IUIChatRecordRequester
{
public:
    virtual ~IUIChatRecordRequester();

    virtual void GetCurrentChatRecord(const QString& chatId) = 0;
};
