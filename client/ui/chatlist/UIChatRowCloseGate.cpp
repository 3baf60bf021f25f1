/*
 * Asks the installed gate about a row's user, chat and closed state.
 */
#include "UIChatRowCloseGate.h"

#include "IUIChatCloseGate.h"
#include "MChatItemData.h"

bool UIChatRowCloseGate::MayClose(const MChatItemData* item)
{
    IUIChatCloseGate* gate = IUIChatCloseGate::Instance();
    if (!gate)
        return true;
    // With a gate installed, item must not be null.
    const ECHATITEMSTATE state = item->GetChatState();
    return gate->MayCloseChatRow(item->GetUserId(), item->GetChatId(),
                                 state == E_CHATITEM_CLOSED || state == E_CHATITEM_MONITOR_CLOSED);
}
