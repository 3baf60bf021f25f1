#pragma once

#include <QStringList>
#include <QWidget>

class CommInfo;
class MyIconStyle;
class QMenu;
class UILoginUserListWnd;
class UILoginData;

namespace Ui {
class WSLoginWndClass;
}

// The login form: agent id, password, presence, remember password and auto
// login, with the saved accounts in a drop-down list. Before the agent sees
// it, it logs in from the command line (four arguments), else fills in the
// last account (logging in at once when that one has auto login), else
// starts empty.
class WSLoginWnd : public QWidget
{
    Q_OBJECT
public:
    // arguments: the program's command line, its name first, as the login
    // reads it (four values after the name log in at once).
    explicit WSLoginWnd(const QStringList& arguments, QWidget* parent = nullptr);
    ~WSLoginWnd() override;

    // Presence kept for the login: 1 online, 2 busy, 3 leave.
    int UserState() const { return m_userState; }
    // The saved accounts' drop-down, made when first asked for: the form
    // shows without it, however many accounts are saved.
    UILoginUserListWnd* UserListWnd();
    // The presence menu, made when first asked for: its icons are decoded
    // then, not while the form is first shown.
    QMenu* StatusMenu();
    QString UserStatusStyle() const;

public slots:
    void DoLoginClick();
    void R_UserNameTextChanged(const QString& text);
    void R_PasswordTextChanged(const QString& text);
    void R_AutoLoginStateChanged(int state);
    void R_RememberStateChanged(int state);
    void on_btn_user_status_clicked();
    void on_btn_user_list_clicked();
    void Slot_Menu_OnLine_Clicked();
    void Slot_Menu_Busy_Clicked();
    void Slot_Menu_Leave_Clicked();
    void InitUserStatusStyle(int index);
    void R_OnItemClick(CommInfo* account);
    void R_AccountRemoved(const QString& userName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The keys go where the agent types first: his id, or his password once
    // the id is there.
    void showEvent(QShowEvent* event) override;

private:
    void StartUpLogin(const QStringList& arguments);
    bool LoginByCommandLine(const QStringList& arguments);
    bool LoadLastAccount();
    void ClearForm();
    bool ApplyAccount(CommInfo* account, bool allowAutoLogin);
    void InitStatusMenu();
    void SetUserStatus(int index);
    void InitAccountList();
    UILoginData* NewLoginData(bool autoLogin, bool remember, const QString& password, const QString& userName,
                              int state) const;

    Ui::WSLoginWndClass* m_ui;
    int m_userState = 1;
    // The account whose saved choices ticked 记住密码 (and 自动登录), or "".
    QString m_ticksOf;
    UILoginUserListWnd* m_userListWnd = nullptr;
    // The account list was open when the arrow button was pressed.
    bool m_listOpenAtPress = false;
    QMenu* m_statusMenu = nullptr;
    MyIconStyle* m_menuStyle = nullptr;
    QString m_statusStyleFormat;
};
