/*
 * Tells observers when to load their initial data and keeps no state here.
 */
#include "UICustomerMonitorModel.h"
#include "ObserverCommands.h"

UICustomerMonitorModel::UICustomerMonitorModel() = default;

void UICustomerMonitorModel::Init()
{
}

void UICustomerMonitorModel::InitData()
{
    NotifyObject(ObserverCmd::InitData, nullptr);
}
