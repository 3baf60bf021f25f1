#pragma once

#include "UIServiceSlot.h"

class QString;
class UIChatInfo;
class UISystemTipData;

// The shared record cache of the models, as the view services ask it.
// Provided by UICommonDataModel.
class IUICommonData
{
public:
    virtual ~IUICommonData();

    virtual UISystemTipData* GetSystemTipByKey(const QString& key) = 0;
    virtual UIChatInfo* GetChatInfoByChatId(const QString& chatId) = 0;
};
