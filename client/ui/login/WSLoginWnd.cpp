/*
 * Runs the login form and turns its contents into a UILoginData record for the registered
 * requester. Start-up tries the command line, then the saved account, then an empty form; the
 * first two can request a login without a click. Picking an account from the drop-down list only
 * fills the form. The change handlers also run when code sets a field, so the order in which the
 * form is filled matters. Presence is one-based in m_userState but zero-based in saved accounts,
 * method arguments and login records.
 */
#include "WSLoginWnd.h"

#include "CommInfo.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiUserInfoService.h"
#include "IUILoginRequester.h"
#include "MyIconStyle.h"
#include "ServiceAddressManager.h"
#include "UILoginData.h"
#include "UILoginUserListWnd.h"
#include "ui_WSLoginWnd.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMenu>

namespace {
// How recently a list hidden by losing the focus counts as closed by the arrow's press.
const qint64 kListClosedByPressMs = 300;

// Qt gives a menu item's 50-pixel icon a column of its own: an item 53 pixels
// wide after a 45-pixel left padding leaves its text no room at all, so the
// items take their natural width and the icon column does the indenting.
const char kStatusMenuStyle[] =
    "QMenu{\n\twidth: 100px;\n\theight: 110px;\n\tbackground-color: #ffffff;\n"
    "\tborder: 1px solid rgb(227, 227, 227);\n\tpadding-top: 6px;\n}\n"
    "QMenu::item{\n\theight: 32px;\n\tfont: 12px \"微软雅黑\";\n\tcolor: #333333;\n"
    "\tborder: none;\n\tpadding-left: 0px;\n}\n"
    "QMenu::item:selected{\n\tbackground-color: #f5f7fa;\n}\n"
    "QMenu::item:pressed{\n\tbackground-color: #f5f7fa;\n}\n";

// A saved "state" is a presence index; empty or bad text gives 0 (online).
int StateOf(const CommInfo* account)
{
    return account ? account->GetValueByKey(QStringLiteral("state")).toInt(nullptr, 10) : 0;
}

// Only the exact text "1" counts as on. The account must not be null.
bool IsOn(const CommInfo* account, const char* key)
{
    return account->GetValueByKey(QLatin1String(key)) == QLatin1String("1");
}

// The record goes to whoever starts logins, which takes it over.
void RequestLogin(UILoginData* data)
{
    if (IUILoginRequester* requester = UIServiceSlot<IUILoginRequester>::Get())
        requester->Login(data);
    else
        delete data;
}
} // namespace

WSLoginWnd::WSLoginWnd(const QStringList& arguments, QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::WSLoginWndClass)
{
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                     | Qt::WindowCloseButtonHint));
    setWindowModality(Qt::ApplicationModal);
    m_ui->setupUi(this);
    // One-based presence, here online; SetUserStatus keeps it between 1 and 3.
    m_userState = 1;

    // These controls are watched for FocusIn, which hides the account list in eventFilter.
    for (QWidget* watched : {static_cast<QWidget*>(m_ui->edit_user_name), static_cast<QWidget*>(m_ui->edit_password),
                             static_cast<QWidget*>(m_ui->checkBox_save_pw),
                             static_cast<QWidget*>(m_ui->checkBox_auto_login),
                             static_cast<QWidget*>(m_ui->btn_user_status)})
        watched->installEventFilter(this);
    // The arrow is watched for its mouse press instead, so that on_btn_user_list_clicked can tell
    // whether the list was open.
    m_ui->btn_user_list->installEventFilter(this);

    connect(m_ui->btn_login, &QToolButton::clicked, this, &WSLoginWnd::DoLoginClick);
    connect(m_ui->edit_user_name, &QLineEdit::textChanged, this, &WSLoginWnd::R_UserNameTextChanged);
    connect(m_ui->edit_password, &QLineEdit::textChanged, this, &WSLoginWnd::R_PasswordTextChanged);
    connect(m_ui->checkBox_auto_login, &QCheckBox::stateChanged, this, &WSLoginWnd::R_AutoLoginStateChanged);
    connect(m_ui->checkBox_save_pw, &QCheckBox::stateChanged, this, &WSLoginWnd::R_RememberStateChanged);

    // Comes before StartUpLogin, which may enable the button again when it fills in a password.
    m_ui->btn_login->setEnabled(false);
    StartUpLogin(arguments);
}

// The list and the menu are created without a parent, so they are deleted here; if they were never
// needed the pointers are null and delete does nothing. The menu goes before its style because
// setStyle does not take ownership and the menu uses the style while it lives.
WSLoginWnd::~WSLoginWnd()
{
    delete m_userListWnd;
    delete m_statusMenu;
    delete m_menuStyle;
    delete m_ui;
}

// Builds the list on first use. eventFilter and keyPressEvent test the pointer directly instead,
// so that a mere focus change or key does not create it.
UILoginUserListWnd* WSLoginWnd::UserListWnd()
{
    if (!m_userListWnd)
        InitAccountList();
    return m_userListWnd;
}

QMenu* WSLoginWnd::StatusMenu()
{
    if (!m_statusMenu)
        InitStatusMenu();
    return m_statusMenu;
}

void WSLoginWnd::InitAccountList()
{
    m_userListWnd = new UILoginUserListWnd();
    connect(m_userListWnd, &UILoginUserListWnd::S_OnItemClick, this, &WSLoginWnd::R_OnItemClick);
    connect(m_userListWnd, &UILoginUserListWnd::S_AccountRemoved, this, &WSLoginWnd::R_AccountRemoved);
}

void WSLoginWnd::InitStatusMenu()
{
    m_statusMenu = new QMenu();
    // One entry per presence: menu text, icon and the slot that applies it.
    const struct
    {
        const char* text;
        const char* icon;
        void (WSLoginWnd::*slot)();
    } actions[] = {
        {"上线", ":/login/Resources/Image/Login/user_status_online.png", &WSLoginWnd::Slot_Menu_OnLine_Clicked},
        {"忙碌", ":/login/Resources/Image/Login/user_status_busy.png", &WSLoginWnd::Slot_Menu_Busy_Clicked},
        {"离开", ":/login/Resources/Image/Login/user_status_leave.png", &WSLoginWnd::Slot_Menu_Leave_Clicked},
    };
    for (const auto& entry : actions) {
        QAction* action = m_statusMenu->addAction(QIcon(QLatin1String(entry.icon)), QString::fromUtf8(entry.text));
        connect(action, &QAction::triggered, this, entry.slot);
    }
    m_statusMenu->hide();
    m_statusMenu->setStyleSheet(QString::fromUtf8(kStatusMenuStyle));
    m_menuStyle = new MyIconStyle();
    m_statusMenu->setStyle(m_menuStyle);
}

// The first source that succeeds wins. ClearForm runs only when neither the command line nor a
// saved account is there.
void WSLoginWnd::StartUpLogin(const QStringList& arguments)
{
    if (LoginByCommandLine(arguments))
        return;
    if (LoadLastAccount())
        return;
    ClearForm();
}

// Needs exactly five entries: 1 is the user name, 2 the password, and 3 and 4 go to the address
// manager. Any other count returns false and leaves the form alone.
bool WSLoginWnd::LoginByCommandLine(const QStringList& arguments)
{
    if (arguments.size() != 5) {
        // The list may hold a password in any place: only its size goes out.
        qDebug() << "Arguments :" << arguments.size() << "entries";
        return false;
    }
    QStringList shown = arguments;
    // Masks the password in the copy that is logged; the original list is still read below.
    shown[2] = QStringLiteral("******");
    qDebug() << "Arguments :" << shown;

    const QString userName = arguments.at(1);
    const QString password = arguments.at(2);
    DbUiSystemConfigService* system = DbUiService::GetInstance()->SystemConfigService();
    system->RetryLoginTag(true);
    ServiceAddressManager::GetInstance()->AddAddressInfo(arguments.at(3), arguments.at(4), false);

    // A restart passes the password along: the account keeps the remembered
    // and automatic-login state it had, so the password is stored only if the
    // agent asked for that.
    const CommInfo* saved = system->LocalConfig();
    // With autologin "1" saved for the same name both ticks are set; with autologin "0" and
    // rememberpassword "1" only the second is. Another user name gets neither.
    const bool sameAccount = saved && saved->GetValueByKey(QStringLiteral("username")) == userName;
    const bool autoLogin = sameAccount && IsOn(saved, "autologin");
    const bool remember = autoLogin || (sameAccount && IsOn(saved, "rememberpassword"));
    m_ui->checkBox_save_pw->setChecked(remember);
    m_ui->checkBox_auto_login->setChecked(autoLogin);
    m_ui->edit_user_name->setText(userName);
    // Has to follow the user name, whose change handler clears the password field.
    m_ui->edit_password->setText(password);
    // Remembers whose ticks these are, so that R_UserNameTextChanged can drop them when the name
    // changes. Empty means no saved account brought ticks along.
    m_ticksOf = remember ? userName : QString();
    SetUserStatus(0);
    InitUserStatusStyle(0);

    // The presence of a relogin is the last saved one, whatever the form shows.
    const int state = StateOf(saved);
    RequestLogin(NewLoginData(autoLogin, remember, password, userName, state));
    return true;
}

// True for any saved account, even one whose password is not remembered: its name is still filled
// in and StartUpLogin stops there.
bool WSLoginWnd::LoadLastAccount()
{
    CommInfo* account = DbUiService::GetInstance()->SystemConfigService()->LocalConfig();
    if (!account)
        return false;
    return ApplyAccount(account, true);
}

void WSLoginWnd::ClearForm()
{
    m_ui->btn_login->setEnabled(false);
    m_ui->checkBox_save_pw->setChecked(false);
    m_ui->checkBox_auto_login->setChecked(false);
    // Clearing a filled name also runs R_UserNameTextChanged, which empties m_ticksOf if it was
    // set.
    m_ui->edit_user_name->clear();
    m_ui->edit_password->clear();
    SetUserStatus(0);
    InitUserStatusStyle(0);
}

// Fills the form from a saved account. Name, password and presence are taken over if the password
// is remembered or login is automatic; otherwise only the name is, with presence online. False
// means there was no account.
bool WSLoginWnd::ApplyAccount(CommInfo* account, bool allowAutoLogin)
{
    if (!account)
        return false;
    const bool autoLogin = IsOn(account, "autologin");
    // Holds only beside an autologin of exactly "0"; the value "1" is covered by autoLogin.
    const bool remember = account->GetValueByKey(QStringLiteral("autologin")) == QLatin1String("0")
        && IsOn(account, "rememberpassword");
    const QString userName = account->GetValueByKey(QStringLiteral("username"));
    const QString password = account->GetValueByKey(QStringLiteral("password"));
    const int state = StateOf(account);

    if (autoLogin || remember) {
        m_ui->btn_login->setEnabled(true);
        m_ui->checkBox_save_pw->setChecked(true);
        m_ui->checkBox_auto_login->setChecked(autoLogin);
        m_ui->edit_user_name->setText(userName);
        // Set after the name, since a changed name clears this field. R_PasswordTextChanged then
        // sets the login button again from both fields.
        m_ui->edit_password->setText(password);
        SetUserStatus(state);
        InitUserStatusStyle(state);
    } else {
        m_ui->btn_login->setEnabled(false);
        m_ui->checkBox_save_pw->setChecked(false);
        m_ui->checkBox_auto_login->setChecked(false);
        m_ui->edit_user_name->setText(userName);
        m_ui->edit_password->clear();
        SetUserStatus(0);
        InitUserStatusStyle(0);
    }
    m_ticksOf = autoLogin || remember ? userName : QString();
    // Start-up passes true; a pick from the list passes false, so choosing an account never logs
    // in by itself.
    if (autoLogin && allowAutoLogin)
        RequestLogin(NewLoginData(true, true, password, userName, state));
    return true;
}

// The caller owns the record until RequestLogin takes it over. The state is the zero-based
// presence index.
UILoginData* WSLoginWnd::NewLoginData(bool autoLogin, bool remember, const QString& password,
                                      const QString& userName, int state) const
{
    UILoginData* data = DbUiService::GetInstance()->UserInfoService()->CreateLoginInfo(nullptr);
    data->IsAutoLogin(autoLogin);
    data->IsRemember(remember);
    data->Password(password);
    data->UserName(userName);
    data->UserState(state);
    return data;
}

void WSLoginWnd::DoLoginClick()
{
    const QString userName = m_ui->edit_user_name->text().trimmed();
    const QString password = m_ui->edit_password->text().trimmed();
    const bool remember = m_ui->checkBox_save_pw->isChecked();
    const bool autoLogin = m_ui->checkBox_auto_login->isChecked();
    // Turns the one-based presence back into an index: busy is held as 2 and sent as 1.
    RequestLogin(NewLoginData(autoLogin, remember, password, userName, m_userState - 1));
}

void WSLoginWnd::R_UserNameTextChanged(const QString& text)
{
    // A password belongs to the name it was entered for, so each change of the name drops it. This
    // also disables the login button through R_PasswordTextChanged.
    m_ui->edit_password->clear();
    // Ticks that a saved account brought along are its own: another account
    // keeps its password only when the agent ticks the box for it.
    if (m_ticksOf.isEmpty() || text == m_ticksOf)
        return;
    m_ticksOf.clear();
    m_ui->checkBox_save_pw->setChecked(false);
    m_ui->checkBox_auto_login->setChecked(false);
}

void WSLoginWnd::R_PasswordTextChanged(const QString& text)
{
    m_ui->btn_login->setEnabled(!m_ui->edit_user_name->text().isEmpty() && !text.isEmpty());
}

// Together with R_RememberStateChanged this keeps one rule: automatic login implies a remembered
// password. Ticking the first ticks the second, and unticking the second unticks the first.
// Setting a box to the state it already has emits nothing, so the two handlers do not loop.
void WSLoginWnd::R_AutoLoginStateChanged(int state)
{
    if (state == Qt::Checked)
        m_ui->checkBox_save_pw->setChecked(true);
}

void WSLoginWnd::R_RememberStateChanged(int state)
{
    if (state == Qt::Unchecked)
        m_ui->checkBox_auto_login->setChecked(false);
}

// Linked by Qt's naming rule for on_<object>_<signal> slots, not by a connect in the constructor,
// so renaming the button or the slot breaks the link.
void WSLoginWnd::on_btn_user_status_clicked()
{
    const QPoint at = m_ui->btn_user_status->pos() + m_ui->btn_user_status->parentWidget()->pos();
    // Opens 20 pixels below the button's top edge. exec returns only when the menu has closed,
    // after the chosen action's slot has run.
    StatusMenu()->exec(mapToGlobal(at) + QPoint(0, 20));
}

void WSLoginWnd::on_btn_user_list_clicked()
{
    // A second click closes the list again, as a drop-down does.
    UILoginUserListWnd* list = UserListWnd();
    // By the time of the click the list may already have hidden itself, so isVisible alone would
    // open it again; the flag holds what eventFilter saw at the press.
    const bool wasOpen = m_listOpenAtPress || list->isVisible();
    // Reset so that an old press does not decide the next click.
    m_listOpenAtPress = false;
    if (wasOpen) {
        list->hide();
        return;
    }
    // The list hangs from the lower left corner of label_3, converted to screen coordinates
    // because it is a window of its own.
    const QPoint corner(m_ui->label_3->geometry().left(), m_ui->label_3->geometry().bottom());
    const QPoint global = m_ui->label_3->parentWidget()->mapToGlobal(corner);
    list->setGeometry(global.x(), global.y(), 260, 182);
    list->show();
}

// The three menu slots each set the value and the button image together; calling only one of the
// two would show a presence other than the one sent.
void WSLoginWnd::Slot_Menu_OnLine_Clicked()
{
    SetUserStatus(0);
    InitUserStatusStyle(0);
}

void WSLoginWnd::Slot_Menu_Busy_Clicked()
{
    SetUserStatus(1);
    InitUserStatusStyle(1);
}

void WSLoginWnd::Slot_Menu_Leave_Clicked()
{
    SetUserStatus(2);
    InitUserStatusStyle(2);
}

// Maps index 0, 1, 2 to 1, 2, 3. Any other index, such as a saved 7, becomes online.
void WSLoginWnd::SetUserStatus(int index)
{
    switch (index) {
    case 1:
        m_userState = 2;
        break;
    case 2:
        m_userState = 3;
        break;
    default:
        m_userState = 1;
        break;
    }
}

// Falls back to the online image for unknown indexes, matching the default in SetUserStatus.
void WSLoginWnd::InitUserStatusStyle(int index)
{
    if (m_statusStyleFormat.isEmpty())
        m_statusStyleFormat = QStringLiteral("border-image: url(:/login/Resources/Image/Login/%1.png);");
    const char* name = "user_status_online_cur";
    if (index == 1)
        name = "user_status_busy_cur";
    else if (index == 2)
        name = "user_status_leave_cur";
    m_ui->btn_user_status->setStyleSheet(m_statusStyleFormat.arg(QLatin1String(name)));
}

QString WSLoginWnd::UserStatusStyle() const
{
    return m_ui->btn_user_status->styleSheet();
}

void WSLoginWnd::R_OnItemClick(CommInfo* account)
{
    if (account)
        ApplyAccount(account, false);
}

// The removed account must not stay in the form, or the next login saves it again.
void WSLoginWnd::R_AccountRemoved(const QString& userName)
{
    if (m_ui->edit_user_name->text().trimmed() == userName)
        ClearForm();
}

// Only observes: events are passed on to the base filter, so the watched controls still get them.
bool WSLoginWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->btn_user_list) {
        // The press may already have closed the list by taking the focus from it.
        if (event->type() == QEvent::MouseButtonPress && m_userListWnd)
            m_listOpenAtPress = m_userListWnd->isVisible() || m_userListWnd->HiddenWithin(kListClosedByPressMs);
        return QWidget::eventFilter(watched, event);
    }
    // Moving to another control of the form closes the list, if one has been built.
    if (event->type() == QEvent::FocusIn && m_userListWnd)
        m_userListWnd->hide();
    return QWidget::eventFilter(watched, event);
}

// Puts the cursor where typing is needed next: in the name if it is empty, otherwise in the
// password.
void WSLoginWnd::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QLineEdit* first = m_ui->edit_user_name->text().isEmpty() ? m_ui->edit_user_name : m_ui->edit_password;
    if (first->isEnabled())
        first->setFocus(Qt::OtherFocusReason);
}

void WSLoginWnd::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // The first Escape only closes an open list; without one the key goes on to QWidget.
    if (key == Qt::Key_Escape && m_userListWnd && m_userListWnd->isVisible()) {
        m_userListWnd->hide();
        return;
    }
    // Enter logs in only from the password field; elsewhere it gets the default handling.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_ui->edit_password->hasFocus()) {
        DoLoginClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

