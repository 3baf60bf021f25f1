/*
 * Hosts the colleague-monitor page and reports how many colleagues it shows. The constructor
 * attaches the bridge object; an InitData command then sends the page its data and settings, but
 * only while this tab is current. Counts coming back from the page through the bridge are turned
 * into a "shown/total" text for listeners.
 */
#include "UICustomerMonitorWidgetPanel.h"
#include "ObserverCommands.h"

#include "DbUiColleagueService.h"
#include "DbUiService.h"
#include "JsNewCustomerMonitorHelper.h"

namespace {

int ColleagueCount()
{
    return DbUiService::GetInstance()->ColleagueService()->GetColleagueCount();
}

} // namespace

UICustomerMonitorWidgetPanel::UICustomerMonitorWidgetPanel(QWidget*)
{
    setObjectName(QStringLiteral("UICustomerMonitorWidgetPanel"));
    setWindowTitle(QStringLiteral("UICustomerMonitorWidgetPanel"));
    m_helper = new JsNewCustomerMonitorHelper();
    connect(m_helper, &JsNewCustomerMonitorHelper::S_OnViewCountChanged, this,
            &UICustomerMonitorWidgetPanel::R_OnViewCountChanged);
    AttachBridge(m_helper, QStringLiteral("customerMonitorObj"), QStringLiteral("NewCustomerMonitor"));
    m_totalCount = ColleagueCount();
}

void UICustomerMonitorWidgetPanel::UpdateObject(QString type, QObject*)
{
    if (ObserverCmd::Is(type, ObserverCmd::InitData) && IsCurrentTab())
        InitMonitorPage();
}

void UICustomerMonitorWidgetPanel::InitMonitorPage()
{
    // Resets the display to 0 of the total until the page reports its own count.
    R_OnViewCountChanged(0);
    m_helper->InitData();
    m_helper->SetFilterSetting();
    m_helper->SetRefreshSetting();
}

void UICustomerMonitorWidgetPanel::R_OnViewCountChanged(int shown)
{
    // The agent is one of the colleagues the page may show.
    m_totalCount = ColleagueCount() + 1;
    // The total never falls below what is shown: with 9 colleagues, 3 shown gives "3/10", while 12
    // shown gives "12/12".
    if (shown > m_totalCount)
        m_totalCount = shown;
    emit S_CustomerViewCountChanged(QStringLiteral("%1/%2").arg(shown).arg(m_totalCount));
}
