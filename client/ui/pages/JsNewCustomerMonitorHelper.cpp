/*
 * Carries the filter and refresh settings between the monitor page and the personal config
 * service, and lets an agent force a colleague offline. Methods ending in CallJs push state to the
 * page; those taking the page's arguments store settings, start an action or emit a signal. A
 * forced logout takes two steps: OnLogout checks the id and the permission, and R_OnLogoutResultOK
 * acts on the answer, with m_logoutUserId linking the two.
 */
#include "JsNewCustomerMonitorHelper.h"

#include "AgentRights.h"
#include "CommInfo.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "GlobalConstants.h"
#include "IProtocolAgent.h"
#include "JsonHelper.h"
#include "UICommUtilsHelper.h"
#include "UIMessageBox.h"

namespace {

DbUiPersonalConfigService* CustomerPersonalConfig()
{
    return DbUiService::GetInstance()->PersonalConfigService();
}

// Null gives an empty CommInfo, so saving a filter when none is stored needs no separate path.
CommInfo CopyOfInfo(const CommInfo* stored)
{
    return stored ? *stored : CommInfo();
}

} // namespace

const QString JsNewCustomerMonitorHelper::RefreshSettingKey = QStringLiteral("cutomer_monitor_refresh_setting");

JsNewCustomerMonitorHelper::JsNewCustomerMonitorHelper() = default;

void JsNewCustomerMonitorHelper::InitData()
{
    SendInitData(AgentMembers());
}

void JsNewCustomerMonitorHelper::SetFilterSetting()
{
    const CommInfo* stored = CustomerPersonalConfig()->GetMonitorCustomerFilterSetting();
    QMap<QString, QString> members{{QStringLiteral("isSave"), QStringLiteral("0")},
                                   {QStringLiteral("department"), QString()},
                                   {QStringLiteral("state"), QString()}};
    // The defaults above reach the page only when no filter is stored; otherwise all three values
    // come from the stored one, even for a key it lacks.
    if (stored) {
        for (auto it = members.begin(); it != members.end(); ++it)
            it.value() = stored->GetValueByKey(it.key());
    }
    CallJs(JsCall(QStringLiteral("SetFilterSetting"), {JsonObjectText(members)}));
}

void JsNewCustomerMonitorHelper::SetRefreshSetting()
{
    const CommInfo* other = CustomerPersonalConfig()->GetUserOtherSetting();
    QString value = other ? other->GetValueByKey(RefreshSettingKey) : QString();
    // The value enters the script as it is, so only 0 or 1 may pass. An unset value becomes 1
    // silently, while "2" is logged first.
    if (value != QLatin1String("0") && value != QLatin1String("1")) {
        if (!value.isEmpty())
            LogError(__LINE__, QStringLiteral("refresh setting is neither 0 nor 1, taking 1: %1").arg(value));
        value = QStringLiteral("1");
    }
    CallJs(JsCall(QStringLiteral("SetRefreshSetting"), {value}));
}

void JsNewCustomerMonitorHelper::OnRefreshSetting(bool isAuto)
{
    CustomerPersonalConfig()->SetUserOtherValue(RefreshSettingKey, isAuto ? QStringLiteral("1") : QStringLiteral("0"));
}

void JsNewCustomerMonitorHelper::OnFilterSettingChanged(QString setting)
{
    Json::Value root;
    if (!JsonHelper::Parse(setting, root) || !root.isObject()) {
        LogError(__LINE__, QStringLiteral("filter setting from the page is no JSON object, ignored"));
        return;
    }
    QMap<QString, QString> values;
    JsonHelper::ToMap(root, values);
    // Starts from the stored filter so that keys the page did not send are carried into the save.
    CommInfo filter = CopyOfInfo(CustomerPersonalConfig()->GetMonitorCustomerFilterSetting());
    filter.AddCommInfo(values);
    CustomerPersonalConfig()->SetMonitorCustomerFilterSetting(filter);
}

void JsNewCustomerMonitorHelper::OnLogout(QString userid)
{
    // Trimmed before both checks: blanks alone count as empty, and the agent's own id with spaces
    // around it is still refused.
    const QString id = userid.trimmed();
    if (id.isEmpty()) {
        LogError(__LINE__, QStringLiteral("OnLogout without an agent id, ignored"));
        return;
    }
    // Colleagues may be forced offline; the agent leaves by his own menu.
    if (id == UserId()) {
        LogError(__LINE__, QStringLiteral("OnLogout of the agent himself, refused"));
        return;
    }
    if (!AgentRights::Permitted(GlobalConst::PermChatMonitor, &UICommUtilsHelper::ShowMessageTip))
        return;
    // Kept before asking, because the answer brings only a bool and not whom it concerns.
    m_logoutUserId = id;
    UIMessageBox::Ask(QStringLiteral("提示"), QStringLiteral("确认强制该客服下线？"), this,
                      &JsNewCustomerMonitorHelper::R_OnLogoutResultOK);
}

void JsNewCustomerMonitorHelper::R_OnLogoutResultOK(bool isOk)
{
    if (!isOk || m_logoutUserId.isEmpty())
        return;
    IProtocolAgent::GetInstance()->DoLogoutSystem(m_logoutUserId);
    CallJs(JsCall(QStringLiteral("determineOffline"), {JsonText(m_logoutUserId)}));
}

void JsNewCustomerMonitorHelper::OnViewCountChanged(int number)
{
    emit S_OnViewCountChanged(number);
}
