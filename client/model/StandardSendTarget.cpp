/*
 * Decides from a chat item's state and type whether a message can go to it. The form with two
 * lookups holds the rules; the short form supplies the shared data model and the database service
 * as those lookups.
 */
#include "StandardSendTarget.h"

#include "MChatItemData.h"
#include "UICommonDataModel.h"

#include "DbUiConversationService.h"
#include "DbUiService.h"

bool StandardSendTarget::CanReceive(const MChatItemData* item, const Lookup& isColleague, const Lookup& chatHeld)
{
    if (!item)
        return false;
    switch (item->GetChatState()) {
    case E_CHATITEM_CHAT:
        if (item->GetItemType() == E_CHATITEMTYPE_VISITOR)
            return !item->GetChatId().isEmpty();
        if (item->GetItemType() == E_CHATITEMTYPE_COLLEAGUE)
            return isColleague(item->GetUserId());
        return false;
    case E_CHATITEM_MONITOR:
        return true;
    // The id is tested first, so chatHeld is never asked about an empty one. A closed chat without
    // an id cannot receive.
    case E_CHATITEM_CLOSED:
        return !item->GetChatId().isEmpty() && chatHeld(item->GetChatId());
    default:
        return false;
    }
}

bool StandardSendTarget::CanReceive(const MChatItemData* item)
{
    return CanReceive(
        item,
        [](const QString& userId) {
            return UISingleton<UICommonDataModel>::GetInstance()->GetColleagueMemberByID(userId) != nullptr;
        },
        [](const QString& chatId) {
            return DbUiService::GetInstance()->ConversationService()->CheckChat(chatId);
        });
}
