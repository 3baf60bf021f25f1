/*
 * Starts the deferred tree-row relay and looks settings up in two stores, one after the other.
 */
#include "IUIController.h"

#include "ProcessUiLazyCall.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"

IUIController::IUIController() = default;

void IUIController::Init()
{
    ProcessUiLazyCall::GetInstance()->Start();
}

QString IUIController::GetConfigValue(const QString& key, const QString& defaultValue)
{
    DbUiService* data = DbUiService::GetInstance();
    // Asked with an empty default, so a missing value falls through to the system store, which
    // alone gets defaultValue.
    QString value = data->PersonalConfigService()->GetOtherConfigByKey(key, QString());
    if (value.isEmpty())
        value = data->SystemConfigService()->GetSystemConfigByKey(key, defaultValue);
    return value;
}
