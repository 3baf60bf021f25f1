// The login form: command line, field rules and keys.
#include "LoginTestSupport.h"

#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiUserInfoService.h"
#include "MyIconStyle.h"
#include "ServiceAddressManager.h"
#include "SessionService.h"
#include "TvprotoTesting.h"
#include "UILoginData.h"
#include "UILoginUserListWnd.h"
#include "WSLoginWnd.h"
#include "TvTestTime.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace {

class LoginWindow : public LoginTest::LoginFixture
{
protected:
    static QLineEdit* Edit(WSLoginWnd& form, const char* name)
    {
        return form.findChild<QLineEdit*>(QLatin1String(name));
    }
    static QCheckBox* Check(WSLoginWnd& form, const char* name)
    {
        return form.findChild<QCheckBox*>(QLatin1String(name));
    }
    static QToolButton* LoginButton(WSLoginWnd& form)
    {
        return form.findChild<QToolButton*>(QStringLiteral("btn_login"));
    }
    static void UseArguments(const QStringList& arguments)
    {
        WSLoginWnd::SetArgumentSource([arguments]() { return arguments; });
    }
};

TEST_F(LoginWindow, FourArgumentsLogInAtOnceRememberingWithoutAutoLogin)
{
    WriteLocalSettings(QStringLiteral("{\"username\": \"8001\", \"state\": \"2\", \"autologin\": \"0\", "
                                      "\"rememberpassword\": \"0\"}"),
                       {});
    UseArguments({"ToviraClient_EP", "8001", "demo8001", "10.0.0.5", "1890"});
    WSLoginWnd form;
    EXPECT_EQ(SessionService::GetInstance()->Status(), E_LOGIN_LOGGING_IN);
    UILoginData* data = DbUiService::GetInstance()->UserInfoService()->LoginData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->UserName(), QStringLiteral("8001"));
    EXPECT_EQ(data->Password(), QStringLiteral("demo8001"));
    EXPECT_TRUE(data->IsRemember());
    EXPECT_FALSE(data->IsAutoLogin());
    EXPECT_EQ(data->UserState(), 2); // the last saved presence
    EXPECT_EQ(form.UserState(), 1);  // while the form shows online
    EXPECT_TRUE(Check(form, "checkBox_save_pw")->isChecked());
    EXPECT_FALSE(Check(form, "checkBox_auto_login")->isChecked());
    EXPECT_EQ(Edit(form, "edit_password")->text(), QStringLiteral("demo8001"));
    EXPECT_TRUE(DbUiService::GetInstance()->SystemConfigService()->RetryLoginTag());
    S_ADDRESSINFO* address = ServiceAddressManager::GetInstance()->GetAddressInfo();
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->host, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(address->port, QStringLiteral("1890"));
}

TEST_F(LoginWindow, FourArgumentsWithoutSavedSettingsLogInOnline)
{
    UseArguments({"ToviraClient_EP", "8001", "demo8001", "10.0.0.5", "1890"});
    WSLoginWnd form;
    UILoginData* data = DbUiService::GetInstance()->UserInfoService()->LoginData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->UserState(), 0);
}

TEST_F(LoginWindow, ThreeOrFiveArgumentsAreIgnored)
{
    const QStringList lists[] = {
        {"ToviraClient_EP", "8001", "demo8001", "10.0.0.5"},
        {"ToviraClient_EP", "8001", "demo8001", "10.0.0.5", "1890", "extra"},
    };
    for (const QStringList& arguments : lists) {
        SCOPED_TRACE(arguments.size() - 1);
        TvprotoTesting::Reset();
        DbUiService::Release();
        UseArguments(arguments);
        WSLoginWnd form;
        EXPECT_EQ(SessionService::GetInstance()->Status(), E_LOGIN_NONE);
        EXPECT_EQ(DbUiService::GetInstance()->UserInfoService()->LoginData(), nullptr);
        EXPECT_EQ(ServiceAddressManager::GetInstance()->GetAddressInfo(), nullptr);
        EXPECT_TRUE(Edit(form, "edit_user_name")->text().isEmpty());
        EXPECT_FALSE(LoginButton(form)->isEnabled());
    }
}

TEST_F(LoginWindow, TypingTheIdClearsThePasswordAndDisablesLogin)
{
    WSLoginWnd form;
    form.show();
    QTest::keyClicks(Edit(form, "edit_user_name"), QStringLiteral("8001"));
    QTest::keyClicks(Edit(form, "edit_password"), QStringLiteral("demo8001"));
    EXPECT_TRUE(LoginButton(form)->isEnabled());
    QTest::keyClicks(Edit(form, "edit_user_name"), QStringLiteral("2"));
    EXPECT_TRUE(Edit(form, "edit_password")->text().isEmpty());
    EXPECT_FALSE(LoginButton(form)->isEnabled());
}

TEST_F(LoginWindow, AutoLoginImpliesRememberPassword)
{
    WSLoginWnd form;
    Check(form, "checkBox_auto_login")->setChecked(true);
    EXPECT_TRUE(Check(form, "checkBox_save_pw")->isChecked());
    Check(form, "checkBox_save_pw")->setChecked(false);
    EXPECT_FALSE(Check(form, "checkBox_auto_login")->isChecked());
}

TEST_F(LoginWindow, EnterLogsInOnlyFromThePasswordField)
{
    WSLoginWnd form;
    form.show();
    QApplication::setActiveWindow(&form);
    Edit(form, "edit_user_name")->setFocus();
    QTest::keyClick(Edit(form, "edit_user_name"), Qt::Key_Return);
    EXPECT_EQ(SessionService::GetInstance()->Status(), E_LOGIN_NONE);

    // Even with an empty agent id: the controller gets what the form holds.
    Edit(form, "edit_password")->setFocus();
    QTest::keyClicks(Edit(form, "edit_password"), QStringLiteral("secret"));
    TV_TRY_ASSERT_TRUE(Edit(form, "edit_password")->hasFocus(), TvTestTime::Scaled(5000));
    QTest::keyClick(Edit(form, "edit_password"), Qt::Key_Return);
    EXPECT_EQ(SessionService::GetInstance()->Status(), E_LOGIN_LOGGING_IN);
    UILoginData* data = DbUiService::GetInstance()->UserInfoService()->LoginData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->UserName().isEmpty());
    EXPECT_EQ(data->UserState(), 0);
}

TEST_F(LoginWindow, PresenceMenuSetsTheLoginPresence)
{
    WSLoginWnd form;
    ASSERT_EQ(form.StatusMenu()->actions().size(), 3);
    EXPECT_EQ(form.StatusMenu()->actions().at(1)->text(), QStringLiteral("忙碌"));
    EXPECT_EQ(form.StatusMenu()->style()->pixelMetric(QStyle::PM_SmallIconSize), 50);
    form.StatusMenu()->actions().at(2)->trigger();
    EXPECT_EQ(form.UserState(), 3);
    EXPECT_TRUE(form.UserStatusStyle().contains(QStringLiteral("user_status_leave_cur")));
    form.StatusMenu()->actions().at(1)->trigger();
    EXPECT_EQ(form.UserState(), 2);
}

TEST_F(LoginWindow, FocusOnAFieldHidesTheAccountList)
{
    WSLoginWnd form;
    form.show();
    QApplication::setActiveWindow(&form);
    form.UserListWnd()->show();
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(Check(form, "checkBox_save_pw"), &focus);
    EXPECT_FALSE(form.UserListWnd()->isVisible());
}

} // namespace
