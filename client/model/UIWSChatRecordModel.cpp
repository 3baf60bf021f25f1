/*
 * Stores a chat's unread count on the item this model keeps and passes that item to observers.
 */
#include "UIWSChatRecordModel.h"
#include "ObserverCommands.h"

#include "CommonSignalController.h"
#include "MChatItemData.h"

UIWSChatRecordModel::UIWSChatRecordModel() = default;

void UIWSChatRecordModel::Init()
{
    InitListedConnections();
    connect(CommonSignalController::GetInstance(), &CommonSignalController::S_OnChatItemUnreadNumber, this,
            &UIWSChatRecordModel::R_OnChatItemUnreadNumber);
    InitBaseConnections();
}

void UIWSChatRecordModel::R_OnChatItemUnreadNumber(MChatItemData* curObj, int unreadNumber)
{
    // The signal's item serves only for its user id; a null item or a user this model does not
    // list is ignored.
    MChatItemData* kept = curObj ? GetChatItem(curObj->GetUserId()) : nullptr;
    if (!kept)
        return;
    kept->SetValueByKey(QStringLiteral("unread_message_number"), QString::number(unreadNumber));
    NotifyObject(ObserverCmd::SetUnreadMessage, kept);
}
