#include "UILockWnd.h"

#include "UIWindowLeave.h"
#include "ui_UILockWnd.h"

#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "UILoginData.h"

#include <QCloseEvent>
#include <QDebug>
#include <QKeyEvent>

UILockWnd::UILockWnd(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::UILockWnd)
{
    setWindowModality(Qt::ApplicationModal);
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setFixedSize(width(), height());
    // Only the password unlocks: no close button, no Escape.
    UIWindowLeave::Exempt(this);
    connect(ui->m_unlockBtn, &QPushButton::clicked, this, &UILockWnd::R_OnUnlockBtnClick);
}

UILockWnd::~UILockWnd()
{
    delete ui;
}

QString UILockWnd::LoginPassword()
{
    UILoginData* login = DbUiService::GetInstance()->UserInfoService()->LoginData();
    return login ? login->Password() : QString();
}

void UILockWnd::R_OnUnlockBtnClick()
{
    // Without a login record nothing can match, so the lock stays: an empty
    // password must never open it.
    const QString password = LoginPassword();
    if (!password.isEmpty() && ui->m_passwordLine->text().trimmed() == password) {
        m_unlocked = true;
        close();
        return;
    }
    if (password.isEmpty())
        qWarning() << "lock: no login record holds a password";
    if (m_tip)
        m_tip(QStringLiteral("提示"), QStringLiteral("请输入正确密码解锁！"));
}

void UILockWnd::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && ui->m_passwordLine->hasFocus()) {
        R_OnUnlockBtnClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void UILockWnd::closeEvent(QCloseEvent* event)
{
    if (m_unlocked)
        event->accept();
    else
        event->ignore();
}
