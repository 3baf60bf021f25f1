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

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QImage>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Reaches the form's fields by object name, so the names in the form must stay as they are used
// here.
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
    // Has to come before the form is made, because the form acts on the arguments in its
    // constructor.
    void UseArguments(const QStringList& arguments) { m_arguments = arguments; }
};

TEST_F(LoginWindow, FourArgumentsLogInAtOnceOnTheLastSavedPresence)
{
    // Auto login is off here, so the login seen below can only come from the arguments.
    WriteLocalSettings(QStringLiteral("{\"username\": \"8001\", \"state\": \"2\", \"autologin\": \"0\", "
                                      "\"rememberpassword\": \"0\"}"),
                       {});
    UseArguments({"ToviraClient_EP", "8001", "demo8001", "10.0.0.5", "1890"});
    WSLoginWnd form(m_arguments);
    // Making the form has started the login, without a click and without showing it.
    EXPECT_EQ(SessionService::GetInstance()->Status(), E_LOGIN_LOGGING_IN);
    UILoginData* data = DbUiService::GetInstance()->UserInfoService()->LoginData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->UserName(), QStringLiteral("8001"));
    EXPECT_EQ(data->Password(), QStringLiteral("demo8001"));
    EXPECT_EQ(data->UserState(), 2); // the last saved presence
    EXPECT_EQ(form.UserState(), 1);  // while the form shows online
    EXPECT_EQ(Edit(form, "edit_password")->text(), QStringLiteral("demo8001"));
    // Four arguments count as a start again; the lock tests set the same tag by hand.
    EXPECT_TRUE(DbUiService::GetInstance()->SystemConfigService()->RetryLoginTag());
    S_ADDRESSINFO* address = ServiceAddressManager::GetInstance()->GetAddressInfo();
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->host, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(address->port, QStringLiteral("1890"));
}

// A restart by Corvane passes the password on the command line: the saved
// account keeps the remembered state the agent chose, never gains a password.
TEST_F(LoginWindow, FourArgumentsLeaveTheRememberedStateAsItWas)
{
    struct Case
    {
        const char* saved;
        bool remember;
        bool autoLogin;
    };
    // The remembered state follows the saved current account only when it is the one logging in.
    // In the fourth case 8002 has its password remembered, but 8001 logs in, so both boxes stay
    // clear. The last case has no current account at all.
    const Case cases[] = {
        {R"({"username": "8001", "autologin": "0", "rememberpassword": "0"})", false, false},
        {R"({"username": "8001", "password": "ZGVtbzgwMDE=", "autologin": "0", "rememberpassword": "1"})", true, false},
        {R"({"username": "8001", "password": "ZGVtbzgwMDE=", "autologin": "1", "rememberpassword": "1"})", true, true},
        {R"({"username": "8002", "password": "ZGVtbzgwMDI=", "autologin": "0", "rememberpassword": "1"})", false, false},
        {"", false, false},
    };
    for (const Case& given : cases) {
        SCOPED_TRACE(given.saved);
        TvprotoTesting::Reset();
        DbUiService::Release();
        QFile::remove(LocalSettingsPath());
        ASSERT_TRUE(TvprotoTesting::LoadScenario(R"({"loginDelayMs": 0, "answerDelayMs": 0,
            "accounts": [{"id": "8001", "password": "demo8001", "agent": {"realName": "林晓", "companyId": "1"}}]})"));
        // For the empty case this leaves "currentaccount" out and writes {"accountlist": []}.
        WriteLocalSettings(QString::fromUtf8(given.saved), {});
        UseArguments({"ToviraClient_EP", "8001", "demo8001", "127.0.0.1", "1890"});
        WSLoginWnd form(m_arguments);
        EXPECT_EQ(Check(form, "checkBox_save_pw")->isChecked(), given.remember);
        EXPECT_EQ(Check(form, "checkBox_auto_login")->isChecked(), given.autoLogin);
        ASSERT_TRUE(TvTestTime::WaitFor([] { return SessionService::GetInstance()->Status() == E_LOGIN_ONLINE; }, 15000));
        // The stand-in saves the local settings after the login, as the service library does.
        QByteArray saved;
        // None of the settings written above contain "nickname", so its presence shows that the
        // file was saved again after the login. Without this wait the checks below could read the
        // test's own input.
        ASSERT_TRUE(TvTestTime::WaitFor(
            [&] { return (saved = TestSupport::ReadAll(LocalSettingsPath())).contains("nickname"); }, 15000))
            << saved.constData();
        const QJsonObject current = QJsonDocument::fromJson(saved).object().value("currentaccount").toObject();
        EXPECT_EQ(current.value("username").toString(), QStringLiteral("8001"));
        EXPECT_EQ(current.value("rememberpassword").toString(), given.remember ? "1" : "0") << saved.constData();
        EXPECT_EQ(current.value("autologin").toString(), given.autoLogin ? "1" : "0") << saved.constData();
        // Without remembering, the key itself must be missing, not just empty.
        EXPECT_EQ(current.contains("password"), given.remember) << saved.constData();
        // Holds for the remembering cases too, since the password is stored encoded and not as
        // typed.
        EXPECT_FALSE(saved.contains("demo8001"));
    }
}

TEST_F(LoginWindow, FourArgumentsWithoutSavedSettingsLogInOnline)
{
    UseArguments({"ToviraClient_EP", "8001", "demo8001", "10.0.0.5", "1890"});
    WSLoginWnd form(m_arguments);
    UILoginData* data = DbUiService::GetInstance()->UserInfoService()->LoginData();
    ASSERT_NE(data, nullptr);
    // With no saved presence the login takes 0, where the saved "2" gave 2 in the test above.
    EXPECT_EQ(data->UserState(), 0);
}

TEST_F(LoginWindow, ThreeOrFiveArgumentsAreIgnored)
{
    const QStringList lists[] = {
        {"ToviraClient_EP", "8001", "demo8001", "10.0.0.5"},
        {"ToviraClient_EP", "8001", "demo8001", "10.0.0.5", "1890", "extra"},
    };
    for (const QStringList& arguments : lists) {
        // The program name is not counted: lists of 4 and 6 entries are 3 and 5 arguments.
        SCOPED_TRACE(arguments.size() - 1);
        TvprotoTesting::Reset();
        DbUiService::Release();
        UseArguments(arguments);
        WSLoginWnd form(m_arguments);
        // A wrong count leaves nothing half done: no login, no login data, no address and empty
        // fields.
        EXPECT_EQ(SessionService::GetInstance()->Status(), E_LOGIN_NONE);
        EXPECT_EQ(DbUiService::GetInstance()->UserInfoService()->LoginData(), nullptr);
        EXPECT_EQ(ServiceAddressManager::GetInstance()->GetAddressInfo(), nullptr);
        EXPECT_TRUE(Edit(form, "edit_user_name")->text().isEmpty());
        EXPECT_FALSE(LoginButton(form)->isEnabled());
    }
}

TEST_F(LoginWindow, TypingTheIdClearsThePasswordAndDisablesLogin)
{
    WSLoginWnd form(m_arguments);
    form.show();
    QTest::keyClicks(Edit(form, "edit_user_name"), QStringLiteral("8001"));
    QTest::keyClicks(Edit(form, "edit_password"), QStringLiteral("demo8001"));
    EXPECT_TRUE(LoginButton(form)->isEnabled());
    // The id becomes 80012, another account, so the password typed for 8001 no longer belongs to
    // it. The emptied password in turn disables the button.
    QTest::keyClicks(Edit(form, "edit_user_name"), QStringLiteral("2"));
    EXPECT_TRUE(Edit(form, "edit_password")->text().isEmpty());
    EXPECT_FALSE(LoginButton(form)->isEnabled());
}

TEST_F(LoginWindow, AutoLoginImpliesRememberPassword)
{
    WSLoginWnd form(m_arguments);
    // The two boxes are tied in both directions, since logging in by itself needs a stored
    // password. Setting auto login sets remembering, and clearing remembering clears auto login,
    // so auto login without remembering cannot result from either step.
    Check(form, "checkBox_auto_login")->setChecked(true);
    EXPECT_TRUE(Check(form, "checkBox_save_pw")->isChecked());
    Check(form, "checkBox_save_pw")->setChecked(false);
    EXPECT_FALSE(Check(form, "checkBox_auto_login")->isChecked());
}

TEST_F(LoginWindow, EnterLogsInOnlyFromThePasswordField)
{
    WSLoginWnd form(m_arguments);
    form.show();
    // A field gets the keyboard focus only in the active window, and the focus is waited for
    // below.
    QApplication::setActiveWindow(&form);
    Edit(form, "edit_user_name")->setFocus();
    QTest::keyClick(Edit(form, "edit_user_name"), Qt::Key_Return);
    EXPECT_EQ(SessionService::GetInstance()->Status(), E_LOGIN_NONE);

    // Even with an empty agent id: the controller gets what the form holds.
    Edit(form, "edit_password")->setFocus();
    QTest::keyClicks(Edit(form, "edit_password"), QStringLiteral("secret"));
    TV_TRY_ASSERT_TRUE(Edit(form, "edit_password")->hasFocus(), TvTestTime::Scaled(5000));
    QTest::keyClick(Edit(form, "edit_password"), Qt::Key_Return);
    // The same key that did nothing in the id field starts the login here.
    EXPECT_EQ(SessionService::GetInstance()->Status(), E_LOGIN_LOGGING_IN);
    UILoginData* data = DbUiService::GetInstance()->UserInfoService()->LoginData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->UserName().isEmpty());
    EXPECT_EQ(data->UserState(), 0);
}

// Top-level menus offering the presence "忙碌".
int PresenceMenus()
{
    // Counts by the text of the entries and includes hidden menus. Menus of other forms may be
    // among them, so callers compare with a count taken before.
    int menus = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(widget);
        if (!menu)
            continue;
        for (QAction* action : menu->actions())
            menus += action->text() == QStringLiteral("忙碌") ? 1 : 0;
    }
    return menus;
}

TEST_F(LoginWindow, PresenceMenuIsMadeWhenFirstAskedFor)
{
    // The count before the form is made. Making and showing the form must not change it, and the
    // first StatusMenu() call adds exactly one.
    const int before = PresenceMenus();
    WSLoginWnd form(m_arguments);
    form.show();
    EXPECT_EQ(PresenceMenus(), before);
    QMenu* menu = form.StatusMenu();
    EXPECT_EQ(PresenceMenus(), before + 1);
    // A second call hands out the same menu instead of making another.
    EXPECT_EQ(form.StatusMenu(), menu);
}

TEST_F(LoginWindow, FormShowsItsBandAboveAWhiteGround)
{
    WSLoginWnd form(m_arguments);
    form.show();
    // Draws the form into a picture, so the check does not depend on other windows lying over it.
    const QImage picture = form.grab().toImage();
    ASSERT_EQ(picture.size(), QSize(400, 380));
    // The band's blue at its top and bottom edges, white below it to the foot.
    EXPECT_GT(picture.pixelColor(2, 2).saturation(), 100);
    // Row 139 is the last of the band, which covers rows 0 to 139; the white ground takes rows 140
    // to 379. White has saturation 0, so a value above 100 can only come from the band's colour.
    EXPECT_GT(picture.pixelColor(2, 139).saturation(), 100);
    for (int y = 140; y < picture.height(); ++y)
        ASSERT_EQ(picture.pixelColor(1, y), QColor(Qt::white)) << "row " << y;
}

TEST_F(LoginWindow, PresenceMenuSetsTheLoginPresence)
{
    WSLoginWnd form(m_arguments);
    // The entries stand in the order of the presence values, which start at 1: the entry at index
    // 1 sets 2, and the one at index 2 sets 3.
    ASSERT_EQ(form.StatusMenu()->actions().size(), 3);
    EXPECT_EQ(form.StatusMenu()->actions().at(1)->text(), QStringLiteral("忙碌"));
    // The mark is drawn as an icon 50 pixels wide; the picture test below divides each entry at
    // that width.
    EXPECT_EQ(form.StatusMenu()->style()->pixelMetric(QStyle::PM_SmallIconSize), 50);
    form.StatusMenu()->actions().at(2)->trigger();
    EXPECT_EQ(form.UserState(), 3);
    EXPECT_TRUE(form.UserStatusStyle().contains(QStringLiteral("user_status_leave_cur")));
    // Choosing again replaces the earlier presence, also when going back to a lower value.
    form.StatusMenu()->actions().at(1)->trigger();
    EXPECT_EQ(form.UserState(), 2);
}

TEST_F(LoginWindow, FocusOnAFieldHidesTheAccountList)
{
    WSLoginWnd form(m_arguments);
    form.show();
    QApplication::setActiveWindow(&form);
    form.UserListWnd()->show();
    // The event is sent by hand, so the check does not depend on whether the platform really moves
    // the focus.
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(Check(form, "checkBox_save_pw"), &focus);
    EXPECT_FALSE(form.UserListWnd()->isVisible());
}

} // namespace

namespace {

// Pixels of the picture inside the rectangle that are clearly not background.
int InkIn(const QImage& picture, const QRect& area)
{
    int ink = 0;
    // bottom() and right() of a QRect still belong to it, hence the "<=". Parts of the area beyond
    // the picture's lower or right edge are left out.
    for (int y = area.top(); y <= area.bottom() && y < picture.height(); ++y) {
        for (int x = area.left(); x <= area.right() && x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // Either dark or strongly coloured counts. Black text has value 0 and passes the first
            // test, a bright red has saturation 255 and passes the second, and white with value
            // 255 and saturation 0 passes neither.
            if (pixel.value() < 160 || pixel.saturation() > 100)
                ++ink;
        }
    }
    return ink;
}

TEST_F(LoginWindow, PresenceMenuShowsEachChoiceWithItsMarkAndText)
{
    WSLoginWnd form(m_arguments);
    QMenu* menu = form.StatusMenu();
    // popup() returns at once, whereas exec() would block the test until the menu closes.
    menu->popup(QPoint(0, 0));
    TV_TRY_ASSERT_TRUE(menu->isVisible(), TvTestTime::Scaled(5000));
    const QImage picture = menu->grab().toImage();
    menu->hide();
    ASSERT_EQ(menu->actions().size(), 3);
    for (QAction* action : menu->actions()) {
        SCOPED_TRACE(action->text().toStdString());
        const QRect item = menu->actionGeometry(action);
        // InkIn() cuts an area off at the picture's edge, so an entry lying partly outside would
        // only show up as too little ink. This check names the real cause.
        ASSERT_TRUE(picture.rect().contains(item)) << item.x() << "," << item.y() << " " << item.width() << "x"
                                                   << item.height();
        // The coloured mark on the left, the text after it.
        const QRect mark(item.left(), item.top(), 50, item.height());
        const QRect text(item.left() + 50, item.top(), item.width() - 50, item.height());
        // A few stray pixels, such as a border, are not enough; a mark or text that is not drawn
        // fails here.
        EXPECT_GT(InkIn(picture, mark), 20);
        EXPECT_GT(InkIn(picture, text), 20);
    }
}

TEST_F(LoginWindow, AccountListDropsBelowTheIdRowAndClosesWithASecondClickOrEscape)
{
    // One account is the current one and the other stands in the list, so there is something to
    // drop down.
    WriteLocalSettings(QStringLiteral(R"({"username": "8001", "autologin": "0", "rememberpassword": "0"})"),
                       {QStringLiteral(R"({"username": "8002", "autologin": "0", "rememberpassword": "0"})")});
    WSLoginWnd form(m_arguments);
    form.show();
    QApplication::setActiveWindow(&form);
    auto* arrow = form.findChild<QPushButton*>(QStringLiteral("btn_user_list"));
    ASSERT_NE(arrow, nullptr);
    UILoginUserListWnd* list = form.UserListWnd();

    QTest::mouseClick(arrow, Qt::LeftButton);
    ASSERT_TRUE(list->isVisible());
    const QLineEdit* id = Edit(form, "edit_user_name");
    // The mapped point is the first row below the id field. The list may start one pixel higher
    // and so touch the field's edge, but must not cover the field.
    EXPECT_GE(list->geometry().top(), id->mapToGlobal(QPoint(0, id->height())).y() - 1);
    // The arrow works as a switch: the click that finds the list open closes it and must not open
    // it again.
    QTest::mouseClick(arrow, Qt::LeftButton);
    EXPECT_FALSE(list->isVisible());

    QTest::mouseClick(arrow, Qt::LeftButton);
    ASSERT_TRUE(list->isVisible());
    // Escape has to work wherever the keyboard is, so it goes to the list here and to the form in
    // the round below.
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());

    QTest::mouseClick(arrow, Qt::LeftButton);
    ASSERT_TRUE(list->isVisible());
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
}

// Hidden lists are found too, so an empty result means that none was made, not just that none is
// shown.
QList<UILoginUserListWnd*> AccountLists()
{
    QList<UILoginUserListWnd*> lists;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* list = qobject_cast<UILoginUserListWnd*>(window))
            lists << list;
    }
    return lists;
}

// The form shows without building the saved accounts' rows; the first click
// on the arrow brings the list with every saved account.
TEST_F(LoginWindow, AccountListIsMadeWhenFirstOpenedWithTheSavedAccounts)
{
    // Both accounts are in the list and there is no current account, so the form starts without
    // one.
    WriteLocalSettings(QString(), {QStringLiteral(R"({"username": "8001", "autologin": "0", "rememberpassword": "0"})"),
                                   QStringLiteral(R"({"username": "8002", "autologin": "0", "rememberpassword": "0"})")});
    WSLoginWnd form(m_arguments);
    form.show();
    QApplication::setActiveWindow(&form);
    // Checked before anything calls UserListWnd(), since asking for the list could itself make it.
    EXPECT_TRUE(AccountLists().isEmpty());

    auto* arrow = form.findChild<QPushButton*>(QStringLiteral("btn_user_list"));
    ASSERT_NE(arrow, nullptr);
    QTest::mouseClick(arrow, Qt::LeftButton);
    const QList<UILoginUserListWnd*> lists = AccountLists();
    ASSERT_EQ(lists.size(), 1);
    // The form hands out the very list that the click opened, not a second one.
    EXPECT_EQ(lists.first(), form.UserListWnd());
    EXPECT_TRUE(lists.first()->isVisible());
    // One row for each saved account, filled in by the time the click returns.
    EXPECT_EQ(lists.first()->ListWidget()->count(), 2);
}

} // namespace
