/*
 * Passes a click on a monitored chat's row to this model's observers so that they can follow the
 * selection. A null row is dropped, which leaves the observers with the chat they had before.
 */
#include "UIWSMonitorChatTrackHistoryModel.h"
#include "ObserverCommands.h"

#include "CommonSignalController.h"
#include "MMonitorChatData.h"

UIWSMonitorChatTrackHistoryModel::UIWSMonitorChatTrackHistoryModel() = default;

void UIWSMonitorChatTrackHistoryModel::Init()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    using M = UIWSMonitorChatTrackHistoryModel;
    using B = CommonSignalController;
    // Unique, so a repeated Init does not double the notification.
    connect(bus, &B::S_OnClickMonitorChatItem, this, &M::R_OnClickMonitorChatItem, Qt::UniqueConnection);
}

void UIWSMonitorChatTrackHistoryModel::R_OnClickMonitorChatItem(MMonitorChatData* dataObj)
{
    if (dataObj)
        NotifyObject(ObserverCmd::SelectWsMonitorChatChatItem, dataObj);
}
