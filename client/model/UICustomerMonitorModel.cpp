#include "UICustomerMonitorModel.h"

UICustomerMonitorModel::UICustomerMonitorModel() = default;

void UICustomerMonitorModel::Init()
{
}

void UICustomerMonitorModel::InitData()
{
    NotifyObject(QStringLiteral("INIT_DATA"), nullptr);
}
