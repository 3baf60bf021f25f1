#pragma once

#include <QList>
#include <QWidget>

#include <functional>

namespace Ui {
class UILockWnd;
}

// Application-modal lock: opens only with the password of the current login.
class UILockWnd : public QWidget
{
    Q_OBJECT
public:
    using TipFunction = std::function<void(const QString& title, const QString& text)>;

    explicit UILockWnd(QWidget* parent = nullptr);
    ~UILockWnd() override;

    // How the wrong-password tip is shown: the main window that locks the desk
    // hands in the tip its controller gave it.
    void SetTipFunction(TipFunction tip) { m_tip = std::move(tip); }
    bool IsUnlocked() const { return m_unlocked; }
    // Records the lock in the account's folder until it is unlocked, so a
    // restarted client comes back locked.
    void KeepStateFor(const QString& account);
    // A lock window of the client is still waiting for its password.
    static bool AnyLocked();

public slots:
    void R_OnUnlockBtnClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static QString LoginPassword();
    // The client's lock windows still waiting for their password.
    static QList<UILockWnd*> WaitingLocks();
    bool OtherLockKeeps(const QString& account) const;

    Ui::UILockWnd* ui;
    bool m_unlocked = false;
    QString m_stateAccount;
    TipFunction m_tip;
};
