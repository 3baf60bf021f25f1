/*
 * Shows the machine-local account options in an application-modal window and writes them when OK
 * is pressed. The slots are connected before LoadValues, so loading passes through the same check
 * box rules as a click. Both buttons end in S_Closed; the window does not close itself but leaves
 * that to the receiver.
 */
#include "UILocalSettingWnd.h"
#include "ui_UILocalSettingWnd.h"

#include "UILocalAccountSetting.h"
#include "UINumberField.h"

UILocalSettingWnd::UILocalSettingWnd(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UILocalSettingWnd)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint & ~Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    UINumberField::DigitsOnly(m_ui->m_timelineEdit);
    connect(m_ui->m_okBtn, &QToolButton::clicked, this, &UILocalSettingWnd::R_OnOkClick);
    connect(m_ui->m_cancelBtn, &QToolButton::clicked, this, &UILocalSettingWnd::R_OnCancelClick);
    connect(m_ui->m_autoLoginCBox, &QCheckBox::stateChanged, this, &UILocalSettingWnd::R_AutoLoginStateChanged);
    connect(m_ui->m_saveUserNameCBox, &QCheckBox::stateChanged, this, &UILocalSettingWnd::R_RememberStateChanged);
    connect(m_ui->m_autoLeaveCBox, &QCheckBox::stateChanged, this, &UILocalSettingWnd::R_AutoLeaveStateChanged);
    LoadValues();
}

UILocalSettingWnd::~UILocalSettingWnd()
{
    delete m_ui;
}

void UILocalSettingWnd::LoadValues()
{
    UILocalAccountSetting::Choice choice;
    if (!UILocalAccountSetting::Read(&choice)) {
        m_ui->m_timelineEdit->clear();
        ShowLeaveMinutes(false);
        return;
    }
    UILocalAccountSetting::Show(choice, m_ui);
    // Needed besides the slot: a box that is already unchecked sends no stateChanged when it is
    // unchecked again, and the minutes would stay visible.
    ShowLeaveMinutes(choice.autoLeave);
}

void UILocalSettingWnd::ShowLeaveMinutes(bool visible)
{
    m_ui->m_timelineEdit->setVisible(visible);
    m_ui->m_timeTip->setVisible(visible);
}

void UILocalSettingWnd::R_OnOkClick()
{
    UILocalAccountSetting::Write(UILocalAccountSetting::Chosen(m_ui));
    emit S_Closed();
}

void UILocalSettingWnd::R_OnCancelClick()
{
    emit S_Closed();
}

// Works as a pair with R_RememberStateChanged: checking automatic login checks remember,
// unchecking remember unchecks automatic login. Each slot acts in one direction only, so they
// cannot call each other in a loop.
void UILocalSettingWnd::R_AutoLoginStateChanged(int)
{
    if (m_ui->m_autoLoginCBox->isChecked())
        m_ui->m_saveUserNameCBox->setChecked(true);
}

void UILocalSettingWnd::R_RememberStateChanged(int)
{
    if (!m_ui->m_saveUserNameCBox->isChecked())
        m_ui->m_autoLoginCBox->setChecked(false);
}

void UILocalSettingWnd::R_AutoLeaveStateChanged(int)
{
    ShowLeaveMinutes(m_ui->m_autoLeaveCBox->isChecked());
}
