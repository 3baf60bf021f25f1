/*
 * Collects two trimmed page addresses and a visitor type and hands them on by signal; the window
 * itself neither invites nor closes, and both buttons end in S_Closed.
 */
#include "UIWSMonitorVisitorInviteWnd.h"
#include "ui_UIWSMonitorVisitorInviteWnd.h"

UIWSMonitorVisitorInviteWnd::UIWSMonitorVisitorInviteWnd(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::UIWSMonitorVisitorInviteWnd)
{
    setWindowModality(Qt::ApplicationModal);
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui->m_okBtn, &QToolButton::clicked, this, &UIWSMonitorVisitorInviteWnd::R_OnOKBtnClick);
    connect(ui->m_cancelBtn, &QToolButton::clicked, this, &UIWSMonitorVisitorInviteWnd::R_OnCancelBtnClick);
    // Only browsing visitors are invited from here.
    ui->visitorStatePanel->hide();
}

UIWSMonitorVisitorInviteWnd::~UIWSMonitorVisitorInviteWnd()
{
    delete ui;
}

void UIWSMonitorVisitorInviteWnd::R_OnOKBtnClick()
{
    QString type;
    if (ui->m_visitorTypeOldRBtn->isChecked())
        type = QStringLiteral("1");
    else if (ui->m_visitorTypeNewRBtn->isChecked())
        type = QStringLiteral("2");
    // The invitation goes out before S_Closed, so a close that deletes the window comes after its
    // fields are read. With neither button checked, type goes out empty.
    emit S_OnInviteVisitor(ui->m_firstUrlLineEdit->text().trimmed(), ui->m_lastUrlLineEdit->text().trimmed(), type);
    emit S_Closed();
}

void UIWSMonitorVisitorInviteWnd::R_OnCancelBtnClick()
{
    emit S_Closed();
}
