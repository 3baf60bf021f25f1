/*
 * Passes a click on a monitored chat's row to this model's observers as a select command. A null
 * row is passed on too, so observers must cope with a selection that holds nothing.
 */
#include "UIWSMonitorChatHistoryModel.h"
#include "ObserverCommands.h"

#include "CommonSignalController.h"
#include "MMonitorChatData.h"

UIWSMonitorChatHistoryModel::UIWSMonitorChatHistoryModel() = default;

void UIWSMonitorChatHistoryModel::Init()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    using M = UIWSMonitorChatHistoryModel;
    using B = CommonSignalController;
    // The unique connection lets Init run again without a click being reported twice.
    connect(bus, &B::S_OnClickMonitorChatItem, this, &M::R_OnClickMonitorChatItem, Qt::UniqueConnection);
}

void UIWSMonitorChatHistoryModel::R_OnClickMonitorChatItem(MMonitorChatData* dataObj)
{
    NotifyObject(ObserverCmd::SelectMonitorChatItem, dataObj);
}
