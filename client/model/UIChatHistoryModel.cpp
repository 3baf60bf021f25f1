/*
 * Passes chat selections from the common signal bus on to this model's observers. A null selection
 * is dropped, so observers are not told when nothing is selected.
 */
#include "UIChatHistoryModel.h"
#include "ObserverCommands.h"

#include "CommonSignalController.h"
#include "MChatItemData.h"

UIChatHistoryModel::UIChatHistoryModel() = default;

void UIChatHistoryModel::Init()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    using M = UIChatHistoryModel;
    using B = CommonSignalController;
    // UniqueConnection keeps a repeated Init from delivering each selection twice.
    connect(bus, &B::S_OnSelectedChatItemData, this, &M::R_OnSelectedChatItemData, Qt::UniqueConnection);
    connect(bus, &B::S_OnChatItemSelectChanged, this, &M::R_OnChatItemSelectChanged, Qt::UniqueConnection);
}

void UIChatHistoryModel::R_OnSelectedChatItemData(MChatItemData* currObj)
{
    if (currObj)
        NotifyObject(ObserverCmd::SelectChatItem, currObj);
}

void UIChatHistoryModel::R_OnChatItemSelectChanged(MChatItemData*, MChatItemData* currObj)
{
    R_OnSelectedChatItemData(currObj);
}
