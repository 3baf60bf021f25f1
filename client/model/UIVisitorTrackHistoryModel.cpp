/*
 * Passes the chosen chat item on to observers. Both bus signals, the changed selection and the
 * directly announced item, end in R_OnSelectedChatItemData, which drops a null item.
 */
#include "UIVisitorTrackHistoryModel.h"
#include "ObserverCommands.h"

#include "CommonSignalController.h"
#include "MChatItemData.h"

UIVisitorTrackHistoryModel::UIVisitorTrackHistoryModel() = default;

void UIVisitorTrackHistoryModel::Init()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    using M = UIVisitorTrackHistoryModel;
    using B = CommonSignalController;
    // UniqueConnection keeps a second Init from connecting the slots twice, which would notify
    // observers twice for one selection.
    connect(bus, &B::S_OnChatItemSelectChanged, this, &M::R_OnChatItemSelectChanged, Qt::UniqueConnection);
    connect(bus, &B::S_OnSelectedChatItemData, this, &M::R_OnSelectedChatItemData, Qt::UniqueConnection);
}

void UIVisitorTrackHistoryModel::R_OnSelectedChatItemData(MChatItemData* currObj)
{
    if (currObj)
        NotifyObject(ObserverCmd::SelectChatItem, currObj);
}

void UIVisitorTrackHistoryModel::R_OnChatItemSelectChanged(MChatItemData*, MChatItemData* currObj)
{
    R_OnSelectedChatItemData(currObj);
}
