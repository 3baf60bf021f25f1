/*
 * Turns three bus signals into the tool bar's current chat: both selection signals set it, and the
 * close signal clears it when the ids match. That match relies on KeyOf and the close slot using
 * the same id, the visitor's user id.
 */
#include "UIToolBarModel.h"

#include "CommonSignalController.h"
#include "MChatItemData.h"

UIToolBarModel::UIToolBarModel() = default;

void UIToolBarModel::Init()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    using M = UIToolBarModel;
    using B = CommonSignalController;
    // Unique connections keep a repeated Init from delivering a signal twice.
    connect(bus, &B::S_OnChatItemSelectChanged, this, &M::R_OnChatItemSelectChanged, Qt::UniqueConnection);
    connect(bus, &B::S_OnSelectedChatItemData, this, &M::R_OnSelectedChatItemData, Qt::UniqueConnection);
    connect(bus, &B::S_OnChatItemCloseClicked, this, &M::R_OnChatItemCloseClicked, Qt::UniqueConnection);
    UIBaseToolBarModel::Init();
}

// The old item is ignored; a null new one clears the bar.
void UIToolBarModel::R_OnChatItemSelectChanged(MChatItemData*, MChatItemData* currObj)
{
    SetCurrentChatItem(currObj);
}

void UIToolBarModel::R_OnSelectedChatItemData(MChatItemData* currObj)
{
    SetCurrentChatItem(currObj);
}

void UIToolBarModel::R_OnChatItemCloseClicked(QString vid, QString)
{
    ClearIfCurrent(vid);
}

QString UIToolBarModel::KeyOf(const MChatItemData& item) const
{
    return item.GetUserId();
}
