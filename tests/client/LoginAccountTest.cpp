// Saved accounts: the login window's list, and the form's start from them.
#include "LoginTestSupport.h"

#include "CommInfo.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiUserInfoService.h"
#include "SessionService.h"
#include "TvprotoTesting.h"
#include "UILoginData.h"
#include "UILoginUserListWnd.h"
#include "WSLoginWnd.h"
#include "Widget_Login_UserList.h"
#include "TvTestTime.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

using LoginTest::LoginFixture;

// Builds one account entry as JSON text for WriteLocalSettings. A null nick leaves the nickname
// key out altogether, and an empty password does the same for its key. The values are pasted in
// without escaping, so a quote or backslash in an argument would break the JSON.
QString Account(const QString& id, const QString& nick, const QString& password, const QString& autoLogin,
                const QString& remember, const QString& state = QStringLiteral("0"))
{
    // The object stays open here so that the optional keys can follow; the closing brace is added
    // on return. The four values go in with a single arg call, so a percent sign and digit inside
    // one value are not taken for the next placeholder.
    QString json = QStringLiteral("{\"username\": \"%1\", \"autologin\": \"%2\", \"rememberpassword\": \"%3\", "
                                  "\"state\": \"%4\"")
                       .arg(id, autoLogin, remember, state);
    if (!nick.isNull())
        json += QStringLiteral(", \"nickname\": \"%1\"").arg(nick);
    // Passwords are stored as the Base64 form of their UTF-8 bytes: "demo8002" becomes
    // "ZGVtbzgwMDI=", the text the removal test searches the file for.
    if (!password.isEmpty())
        json += QStringLiteral(", \"password\": \"%1\"").arg(QString::fromLatin1(password.toUtf8().toBase64()));
    return json + QStringLiteral("}");
}

// Gives the widget set on a list item, or null where there is none. Callers use the result
// unchecked, so each test settles the row count first.
Widget_Login_UserList* UserRow(UILoginUserListWnd& list, int index)
{
    return qobject_cast<Widget_Login_UserList*>(list.ListWidget()->itemWidget(list.ListWidget()->item(index)));
}

// Tests that drive the account list window by itself, with no login form around it.
class LoginAccountList : public LoginFixture
{
};

TEST_F(LoginAccountList, ShowsEachSavedAccountAsIdWithNicknameAndHandsOutTheChosenOne)
{
    // The first argument is the current account, empty here, and the second the saved list. The
    // settings must be written before the window is made, since its rows are expected right after
    // construction.
    WriteLocalSettings(QString(), {Account("8001", QStringLiteral("小林"), "demo8001", "0", "1"),
                                   Account("8002", QString(), QString(), "0", "0")});
    UILoginUserListWnd list;
    ASSERT_EQ(list.ListWidget()->count(), 2);
    EXPECT_EQ(UserRow(list, 0)->DisplayText(), QStringLiteral("8001(小林)"));
    EXPECT_EQ(UserRow(list, 0)->IdText(), QStringLiteral("8001"));
    // Without a nickname the brackets stay, with nothing in them.
    EXPECT_EQ(UserRow(list, 1)->DisplayText(), QStringLiteral("8002()"));
    EXPECT_EQ(UserRow(list, 1)->Index(), 1);
    EXPECT_EQ(list.ListWidget()->item(0)->sizeHint(), QSize(260, 54));

    // Shown first, so that the visibility check at the end proves that choosing an account hides
    // the window; a window never shown would pass it anyway.
    list.show();
    QList<CommInfo*> chosen;
    QObject::connect(&list, &UILoginUserListWnd::S_OnItemClick, [&chosen](CommInfo* account) { chosen << account; });
    list.R_OnItemClicked(list.ListWidget()->item(0));
    ASSERT_EQ(chosen.size(), 1);
    CommInfo* account = chosen.at(0);
    ASSERT_NE(account, nullptr);
    // The chosen account carries the password in plain form, although the file holds it as Base64.
    EXPECT_EQ(account->GetValueByKey(QStringLiteral("password")), QStringLiteral("demo8001"));
    EXPECT_FALSE(list.isVisible());
}

TEST_F(LoginAccountList, RemovedAccountIsGoneFromTheFileAtOnce)
{
    // Account 8001 is written twice, as the current account and as a list entry, so removing it
    // has to clear both places.
    WriteLocalSettings(Account("8001", QStringLiteral("小林"), "demo8001", "1", "1"),
                       {Account("8001", QStringLiteral("小林"), "demo8001", "1", "1"),
                        Account("8002", QStringLiteral("阿周"), "demo8002", "0", "1")});
    UILoginUserListWnd list;
    list.show();
    ASSERT_EQ(list.ListWidget()->count(), 2);

    // The lower row goes first, which leaves 8001 at index 0 for the second removal. The count is
    // polled, so the test does not depend on the row leaving within the click itself.
    QTest::mouseClick(UserRow(list, 1)->RemoveButton(), Qt::LeftButton);
    TV_TRY_ASSERT_EQ(list.ListWidget()->count(), 1, TvTestTime::Scaled(5000));
    EXPECT_TRUE(list.isVisible());
    // The file is read directly instead of asking the service, so a removal made only in memory
    // would fail here.
    QByteArray file = TestSupport::ReadAll(LocalSettingsPath());
    EXPECT_FALSE(file.contains("8002")) << file.constData();
    EXPECT_FALSE(file.contains("ZGVtbzgwMDI=")); // its password went with it
    EXPECT_TRUE(file.contains("8001"));

    // The current account goes too, with its automatic login.
    QTest::mouseClick(UserRow(list, 0)->RemoveButton(), Qt::LeftButton);
    TV_TRY_ASSERT_EQ(list.ListWidget()->count(), 0, TvTestTime::Scaled(5000));
    file = TestSupport::ReadAll(LocalSettingsPath());
    EXPECT_FALSE(file.contains("8001")) << file.constData();
    EXPECT_EQ(DbUiService::GetInstance()->SystemConfigService()->LocalConfig(), nullptr);

    // A fresh start reads the same.
    DbUiService::Release();
    // The account list is loaded again after the release, so an empty result shows that the
    // removals outlast the service that made them.
    DbUiService::GetInstance()->SystemConfigService()->LoadLocalConfig();
    EXPECT_TRUE(DbUiService::GetInstance()->SystemConfigService()->GetAccountList().isEmpty());
}

TEST_F(LoginAccountList, EmptyListDoesNothingOnAClick)
{
    UILoginUserListWnd list;
    int chosen = 0;
    QObject::connect(&list, &UILoginUserListWnd::S_OnItemClick, [&chosen](CommInfo*) { ++chosen; });
    EXPECT_EQ(list.ListWidget()->count(), 0);
    // With no rows there is no item to pass, so the slot gets null and has to return without
    // emitting.
    list.R_OnItemClicked(nullptr);
    EXPECT_EQ(chosen, 0);
}

// Tests that go through the whole login form, which reads the saved accounts while it is
// constructed.
class LoginSavedAccountStart : public LoginFixture
{
};

TEST_F(LoginSavedAccountStart, AutomaticLoginFromTheLastAccountStartsAtOnce)
{
    // The current account has both flags set, which is what lets the form log in without a click.
    WriteLocalSettings(Account("8001", QStringLiteral("小林"), "demo8001", "1", "1", "2"),
                       {Account("8001", QStringLiteral("小林"), "demo8001", "1", "1", "2")});
    WSLoginWnd form(m_arguments);
    // Checked straight after the constructor, with no show and no event loop in between: the login
    // has to start during construction.
    EXPECT_EQ(SessionService::GetInstance()->Status(), E_LOGIN_LOGGING_IN);
    UILoginData* data = DbUiService::GetInstance()->UserInfoService()->LoginData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->UserName(), QStringLiteral("8001"));
    EXPECT_EQ(data->Password(), QStringLiteral("demo8001"));
    EXPECT_TRUE(data->IsAutoLogin());
    EXPECT_TRUE(data->IsRemember());
    // The saved state "2" reaches the login data unchanged, while the form reports 3 and wears the
    // leave style. The two numberings differ by one here, so they must not be mixed.
    EXPECT_EQ(data->UserState(), 2);
    EXPECT_EQ(form.UserState(), 3);
    EXPECT_TRUE(form.UserStatusStyle().contains(QStringLiteral("user_status_leave_cur")));
    EXPECT_TRUE(form.findChild<QToolButton*>(QStringLiteral("btn_login"))->isEnabled());
}

TEST_F(LoginSavedAccountStart, FillsTheFormByTheAccountsFlags)
{
    // One row per combination of saved flags, with what the form should show for it. The password
    // is saved in every case, so an empty field means the form held it back, not that it was
    // missing. In the last row remember is "1", yet the empty autologin value leaves the box
    // unticked and the password out.
    struct Case
    {
        const char* name;
        const char* autoLogin;
        const char* remember;
        bool loginEnabled;
        bool rememberChecked;
        bool autoChecked;
        const char* password;
    };
    const Case cases[] = {
        {"remembered", "0", "1", true, true, false, "demo8001"},
        {"neither flag", "0", "0", false, false, false, ""},
        {"no autologin value", "", "1", false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both resets come before the settings are written and the form is built, so that no
        // account or session state from the previous case decides this one.
        DbUiService::Release();
        TvprotoTesting::Reset();
        const QString account = Account("8001", QStringLiteral("小林"), "demo8001", c.autoLogin, c.remember, "1");
        WriteLocalSettings(account, {account});
        // The form lives for one round only and is gone before the next round releases the
        // service.
        WSLoginWnd form(m_arguments);
        EXPECT_EQ(SessionService::GetInstance()->Status(), E_LOGIN_NONE); // no login without auto login
        EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("edit_user_name"))->text(), QStringLiteral("8001"));
        EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("edit_password"))->text(), QLatin1String(c.password));
        EXPECT_EQ(form.findChild<QToolButton*>(QStringLiteral("btn_login"))->isEnabled(), c.loginEnabled);
        EXPECT_EQ(form.findChild<QCheckBox*>(QStringLiteral("checkBox_save_pw"))->isChecked(), c.rememberChecked);
        EXPECT_EQ(form.findChild<QCheckBox*>(QStringLiteral("checkBox_auto_login"))->isChecked(), c.autoChecked);
    }
}

// The saved account's ticks are its own: typing another id unticks them, so
// that account's password is kept only when the agent ticks the box for it.
TEST_F(LoginSavedAccountStart, AnotherIdTypedLosesTheSavedAccountsTicks)
{
    const QString account = Account("8001", QStringLiteral("小林"), "demo8001", "1", "1");
    WriteLocalSettings(QString(), {account});
    WSLoginWnd form(m_arguments);
    form.show();
    auto* name = form.findChild<QLineEdit*>(QStringLiteral("edit_user_name"));
    auto* remember = form.findChild<QCheckBox*>(QStringLiteral("checkBox_save_pw"));
    auto* autoLogin = form.findChild<QCheckBox*>(QStringLiteral("checkBox_auto_login"));
    // Choosing the row brings in both ticks of the saved account. They are asserted before the
    // typing, as the later unticked checks would otherwise prove nothing.
    form.UserListWnd()->R_OnItemClicked(form.UserListWnd()->ListWidget()->item(0));
    ASSERT_TRUE(remember->isChecked());
    ASSERT_TRUE(autoLogin->isChecked());
    // With everything selected, the first typed key replaces the old id, so the field ends as
    // "8002" and not "80018002".
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("8002"));
    EXPECT_FALSE(remember->isChecked());
    EXPECT_FALSE(autoLogin->isChecked());

    // Ticked by the agent for the account typed, the box stays ticked while
    // the id is corrected.
    remember->setChecked(true);
    // Backspace and "3" turn 8002 into 8003. The id changes again, but this tick did not come from
    // a saved account, so it has to survive.
    QTest::keyClick(name, Qt::Key_Backspace);
    QTest::keyClicks(name, QStringLiteral("3"));
    EXPECT_TRUE(remember->isChecked());
}

// Removing the account the form shows empties the form, so a click on
// "登录" cannot save it again; removing another account leaves the form.
TEST_F(LoginSavedAccountStart, RemovingTheAccountInTheFormEmptiesTheForm)
{
    // Automatic login is off so that the form stays idle, and remember is on so that it starts
    // with the password filled in and the login button enabled.
    const QString shown = Account("8001", QStringLiteral("小林"), "demo8001", "0", "1");
    WriteLocalSettings(shown, {shown, Account("8002", QStringLiteral("阿周"), "demo8002", "0", "1")});
    WSLoginWnd form(m_arguments);
    auto* name = form.findChild<QLineEdit*>(QStringLiteral("edit_user_name"));
    auto* password = form.findChild<QLineEdit*>(QStringLiteral("edit_password"));
    auto* login = form.findChild<QToolButton*>(QStringLiteral("btn_login"));
    UILoginUserListWnd* list = form.UserListWnd();
    ASSERT_EQ(list->ListWidget()->count(), 2);
    ASSERT_EQ(name->text(), QStringLiteral("8001"));

    // Row 1 is 8002, which the form does not show, so name, password and button must come through
    // unchanged.
    QTest::mouseClick(UserRow(*list, 1)->RemoveButton(), Qt::LeftButton);
    TV_TRY_ASSERT_EQ(list->ListWidget()->count(), 1, TvTestTime::Scaled(5000));
    EXPECT_EQ(name->text(), QStringLiteral("8001"));
    EXPECT_EQ(password->text(), QStringLiteral("demo8001"));
    EXPECT_TRUE(login->isEnabled());

    // Now the account in the form is removed. Its name, password and remember tick go, the login
    // button is disabled, and the service no longer has a current account.
    QTest::mouseClick(UserRow(*list, 0)->RemoveButton(), Qt::LeftButton);
    TV_TRY_ASSERT_EQ(list->ListWidget()->count(), 0, TvTestTime::Scaled(5000));
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_FALSE(login->isEnabled());
    EXPECT_FALSE(form.findChild<QCheckBox*>(QStringLiteral("checkBox_save_pw"))->isChecked());
    EXPECT_EQ(DbUiService::GetInstance()->SystemConfigService()->LocalConfig(), nullptr);
}

TEST_F(LoginSavedAccountStart, ChoosingAnAutoLoginAccountFromTheListFillsButDoesNotLogIn)
{
    // The account has automatic login set but stands only in the list, not as the current account.
    // That is why the form starts idle here, unlike in the test where the same flags belong to the
    // current account.
    WriteLocalSettings(QString(), {Account("8002", QStringLiteral("阿周"), "demo8002", "1", "1")});
    WSLoginWnd form(m_arguments);
    EXPECT_EQ(SessionService::GetInstance()->Status(), E_LOGIN_NONE);
    form.UserListWnd()->R_OnItemClicked(form.UserListWnd()->ListWidget()->item(0));
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("edit_password"))->text(), QStringLiteral("demo8002"));
    EXPECT_TRUE(form.findChild<QCheckBox*>(QStringLiteral("checkBox_auto_login"))->isChecked());
    // Checked again after the choice: the automatic login box is ticked, yet the session has not
    // moved.
    EXPECT_EQ(SessionService::GetInstance()->Status(), E_LOGIN_NONE);
}

} // namespace
