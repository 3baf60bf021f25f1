#include "UILockWnd.h"

#include "UIWindowLeave.h"
#include "ui_UILockWnd.h"

#include "LockStateFile.h"

#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "UILoginData.h"

#include <QApplication>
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

void UILockWnd::KeepStateFor(const QString& account)
{
    m_stateAccount = account;
    LockStateFile(account).Write();
}

QList<UILockWnd*> UILockWnd::WaitingLocks()
{
    QList<UILockWnd*> locks;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* lock = qobject_cast<UILockWnd*>(widget);
        if (lock && !lock->m_unlocked)
            locks << lock;
    }
    return locks;
}

bool UILockWnd::AnyLocked()
{
    return !WaitingLocks().isEmpty();
}

bool UILockWnd::OtherLockKeeps(const QString& account) const
{
    for (const UILockWnd* other : WaitingLocks()) {
        if (other != this && other->m_stateAccount == account)
            return true;
    }
    return false;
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
        if (!m_stateAccount.isEmpty() && !OtherLockKeeps(m_stateAccount))
            LockStateFile(m_stateAccount).Remove();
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
    // The field is this window's focus: the window system may hand the keys
    // to the lock before the application counts it as its active window.
    if (enter && focusWidget() == ui->m_passwordLine) {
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
