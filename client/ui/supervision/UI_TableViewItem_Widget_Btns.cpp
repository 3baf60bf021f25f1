/*
 * Shows either the two invitation buttons or a text label, depending on the visitor's status, and
 * passes a click on to the shared signal controller together with the visitor. It sends nothing
 * itself.
 */
#include "UI_TableViewItem_Widget_Btns.h"
#include "ui_UI_TableViewItem_Widget_Btns.h"

#include "CommonSignalController.h"
#include "MMonitorVisitorData.h"

UI_TableViewItem_Widget_Btns::UI_TableViewItem_Widget_Btns(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::UI_TableViewItem_Widget_BtnsClass)
{
    ui->setupUi(this);
    connect(ui->m_inviteBtn, &QToolButton::clicked, this, &UI_TableViewItem_Widget_Btns::R_OnInviteBtnClick);
    connect(ui->m_directBtn, &QToolButton::clicked, this, &UI_TableViewItem_Widget_Btns::R_OnDirectBtnClick);
}

UI_TableViewItem_Widget_Btns::~UI_TableViewItem_Widget_Btns()
{
    delete ui;
}

void UI_TableViewItem_Widget_Btns::SetMonitorVisitorData(MMonitorVisitorData* dataObj)
{
    // A null argument leaves the earlier visitor and the button state as they were.
    if (!dataObj)
        return;
    m_data = dataObj;
    const bool browsing = dataObj->GetVisitorStatus() == E_VISITOR_STATUS_BROWSE;
    ui->m_inviteBtn->setVisible(browsing);
    ui->m_directBtn->setVisible(browsing);
    ui->label_text->setVisible(!browsing);
}

void UI_TableViewItem_Widget_Btns::Invite(const QString& how)
{
    // The pointer clears itself when the visitor object is destroyed, so a later click emits
    // nothing.
    if (!m_data)
        return;
    // The controller checks the right, sends, and confirms once the service answered.
    emit CommonSignalController::GetInstance()->S_OnClickButtonMonitorVisitorItem(how, m_data.data());
}

void UI_TableViewItem_Widget_Btns::R_OnInviteBtnClick()
{
    // This text is all that tells the signal's receiver which button was clicked.
    Invite(QStringLiteral("邀请对话"));
}

void UI_TableViewItem_Widget_Btns::R_OnDirectBtnClick()
{
    Invite(QStringLiteral("直接对话"));
}
