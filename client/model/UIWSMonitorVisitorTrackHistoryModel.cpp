/*
 * Passes a click on a monitored visitor's row to this model's observers so that they can follow
 * the selection. A null row is dropped, so the observers keep the visitor they had before.
 */
#include "UIWSMonitorVisitorTrackHistoryModel.h"
#include "ObserverCommands.h"

#include "CommonSignalController.h"
#include "MMonitorVisitorData.h"

UIWSMonitorVisitorTrackHistoryModel::UIWSMonitorVisitorTrackHistoryModel() = default;

void UIWSMonitorVisitorTrackHistoryModel::Init()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    using M = UIWSMonitorVisitorTrackHistoryModel;
    using B = CommonSignalController;
    // Unique, so a repeated Init does not double the notification.
    connect(bus, &B::S_OnClickMonitorVisitorItem, this, &M::R_OnClickMonitorVisitorItem, Qt::UniqueConnection);
}

void UIWSMonitorVisitorTrackHistoryModel::R_OnClickMonitorVisitorItem(MMonitorVisitorData* dataObj)
{
    if (dataObj)
        NotifyObject(ObserverCmd::SelectWsMonitorVisitorChatItem, dataObj);
}
