/*
 * Points the tool bar at the supervised chat clicked last and clears it when that chat is deleted.
 * Both slots rely on the chat id as the key.
 */
#include "UIWSToolBarModel.h"

#include "CommonSignalController.h"
#include "MChatItemData.h"
#include "MMonitorChatData.h"

UIWSToolBarModel::UIWSToolBarModel() = default;

void UIWSToolBarModel::Init()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    using M = UIWSToolBarModel;
    using B = CommonSignalController;
    // Unique connections keep a repeated Init from running these two slots twice per signal.
    connect(bus, &B::S_DelChat, this, &M::R_DelChat, Qt::UniqueConnection);
    connect(bus, &B::S_OnClickMonitorChatItem, this, &M::R_OnClickMonitorChatItem, Qt::UniqueConnection);
    UIBaseToolBarModel::Init();
}

void UIWSToolBarModel::R_DelChat(QString chatId, QString)
{
    ClearIfCurrent(chatId);
}

void UIWSToolBarModel::R_OnClickMonitorChatItem(MMonitorChatData* dataObj)
{
    if (!dataObj)
        return;
    MChatItemData row;
    row.CopyFromMonitorChatData(*dataObj);
    SetCurrentChatItem(&row);
}

QString UIWSToolBarModel::KeyOf(const MChatItemData& item) const
{
    // Must stay the same kind of id that R_DelChat passes to ClearIfCurrent, or a deleted chat
    // would not be recognised.
    return item.GetChatId();
}
