/*
 * Shows the company's account data and live counts in a form's labels. UpdateObject filters what
 * arrives by command and by type, then ShowCompanyInfo rewrites all the labels from the record.
 * Separately, the shared signal controller reports tab changes, which are kept as the current tab
 * type.
 */
#include "UICompanyInfoWidgetPanel.h"
#include "ObserverCommands.h"

#include "UIPlainText.h"
#include "ui_UICompanyInfoWidgetPanel.h"

#include "CommonSignalController.h"
#include "MCompanyInfoData.h"

UICompanyInfoWidgetPanel::UICompanyInfoWidgetPanel(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::UICompanyInfoWidgetPanel)
{
    ui->setupUi(this);
    connect(CommonSignalController::GetInstance(), &CommonSignalController::S_CurrentTabPageChanged, this,
            &UICompanyInfoWidgetPanel::R_CurrentTabPageChanged);
}

UICompanyInfoWidgetPanel::~UICompanyInfoWidgetPanel()
{
    delete ui;
}

void UICompanyInfoWidgetPanel::UpdateObject(QString type, QObject* info)
{
    if (type != ObserverCmd::Init && type != ObserverCmd::Update)
        return;
    // The cast gives null for a null object or one of another class, so such an update leaves the
    // labels as they were.
    if (auto* record = qobject_cast<MCompanyInfoData*>(info))
        ShowCompanyInfo(record);
}

// Reads the record during the call and keeps no pointer to it; info must not be null.
void UICompanyInfoWidgetPanel::ShowCompanyInfo(const MCompanyInfoData* info)
{
    UIPlainText::Set(ui->m_lCompanyID, info->GetCompanyId());
    ui->m_lversion->setText(info->GetCurrentVersion());
    UIPlainText::Set(ui->m_lLoginName, info->GetUserId());
    UIPlainText::Set(ui->m_lUserName, info->GetRealName());
    ui->m_lTodayVisitorNumber->setText(info->GetViewCount());
    ui->m_lCurrentVisitorCount->setText(info->GetVisitorCount());
    ui->m_lCurrentChatCount->setText(info->GetChatCount());
    ui->m_lQueueCount->setText(info->GetQueueCount());
}

// Only the new tab matters here; the previous one is ignored.
void UICompanyInfoWidgetPanel::R_CurrentTabPageChanged(E_TABTYPE, E_TABTYPE curType)
{
    SetCurrentTabType(curType);
}
