/*
 * Runs the local checks on a password change and, if they pass, emits the old and new password for
 * the opener to send. The confirm button stays disabled from that moment until
 * R_ModifyPasswordFinished brings the answer, so the opener has to call that slot on failure too.
 */
#include "UIModifyPasswordWnd.h"
#include "ui_UIModifyPasswordWnd.h"

#include "UIMessageTip.h"
#include "UIPasswordCheck.h"

namespace {

QString PasswordTipTitle()
{
    return QStringLiteral("提示");
}

} // namespace

UIModifyPasswordWnd::UIModifyPasswordWnd(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIModifyPasswordWnd)
{
    setWindowFlags(windowFlags() & ~Qt::WindowMinMaxButtonsHint & ~Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    m_ui->setupUi(this);
    m_ui->m_newPassword->setEchoMode(QLineEdit::Password);
    m_ui->m_oldPassword->setEchoMode(QLineEdit::Password);
    m_ui->m_secPassword->setEchoMode(QLineEdit::Password);
    connect(m_ui->m_okBtn, &QToolButton::clicked, this, &UIModifyPasswordWnd::R_OnOkClick);
    connect(m_ui->m_cancelBtn, &QToolButton::clicked, this, &UIModifyPasswordWnd::R_OnCancelClick);
}

UIModifyPasswordWnd::~UIModifyPasswordWnd()
{
    delete m_ui;
}

// Each fault shows its tip and returns with the fields untouched; only NoFault reaches the signal.
void UIModifyPasswordWnd::R_OnOkClick()
{
    const UIPasswordCheck check(m_ui->m_oldPassword->text(), m_ui->m_newPassword->text(),
                                m_ui->m_secPassword->text());
    switch (check.FirstFault()) {
    case UIPasswordCheck::TooShort:
        UIMessageTip::Show(PasswordTipTitle(), QStringLiteral("密码不能低于6位!"));
        return;
    case UIPasswordCheck::Mismatch:
        UIMessageTip::Show(PasswordTipTitle(), QStringLiteral("两次输入的密码不不一致!"));
        return;
    case UIPasswordCheck::WrongOld:
        // Open with what was typed: the agent corrects the one field.
        UIMessageTip::Show(PasswordTipTitle(), QStringLiteral("原密码不正确，修改失败！"));
        return;
    case UIPasswordCheck::NoFault:
        break;
    }
    // Stays open until the server answers.
    m_ui->m_okBtn->setEnabled(false);
    // Sends the trimmed texts held by the check, the same ones that were compared, not the raw
    // field contents.
    emit S_ModifyPassword(check.OldPassword(), check.NewPassword());
}

void UIModifyPasswordWnd::R_ModifyPasswordFinished(bool ok)
{
    // Enabled on failure as well, so that the agent can correct the entry and try again.
    m_ui->m_okBtn->setEnabled(true);
    if (ok)
        emit S_Closed();
}

void UIModifyPasswordWnd::R_OnCancelClick()
{
    emit S_Closed();
}
