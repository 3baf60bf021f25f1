// Login and session control: the login states, forced logout and lost heartbeat.
#include "LoginTestSupport.h"

#include "BaseWnd.h"
#include "ChatCloseWatch.h"
#include "CommInfo.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiUserInfoService.h"
#include "LoginController.h"
#include "SessionService.h"
#include "TvprotoTesting.h"
#include "UILoginData.h"
#include "UIMainController.h"
#include "UIUserInfo.h"
#include "WSLoginWnd.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include "LoginService.h"
#include "TvTestTime.h"

namespace {

using LoginTest::StdoutCapture;

// Notes whether closing the last window would still end the application at
// the moment the watched window is closed.
class CloseWatch : public QObject
{
public:
    // Installing the filter does not take the window over. Qt drops the filter when this object is
    // destroyed, so the watch can live on a test's stack.
    explicit CloseWatch(QWidget* window) { window->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // An event filter runs before the window's own close handling, so the value noted is the
        // one in force as the close begins.
        if (event->type() == QEvent::Close)
            quitOnCloseAtClose << QApplication::quitOnLastWindowClosed();
        // False lets the close go on to the window; true would swallow it and the window would
        // stay open.
        return false;
    }
    // One entry for each close event, so comparing with a one-element list checks the number of
    // closes as well as the setting.
    QList<bool> quitOnCloseAtClose;
};

class LoginSession : public LoginTest::LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        // The setting belongs to the whole application. Starting from true is what lets a test see
        // the login turn it off.
        QApplication::setQuitOnLastWindowClosed(true);
        // An earlier test may have left a main frame behind. It is noted here so that TearDown
        // deletes only a frame built since.
        m_mainFrameBefore = UIMainController::GetInstance()->GetMainFrame();
    }
    void TearDown() override
    {
        // A main frame this test built would go on hearing the bus in later tests.
        BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
        if (frame && frame != m_mainFrameBefore)
            delete frame;
        QApplication::setQuitOnLastWindowClosed(true);
        LoginFixture::TearDown();
    }

    // The agent's own setting, which the client reads before the system one.
    static void SetSetting(const QString& key, const QString& value)
    {
        // Starts from a copy of the present settings, so the other keys are handed back along with
        // the changed one. With no settings yet, the new record holds this key alone.
        DbUiPersonalConfigService* personal = DbUiService::GetInstance()->PersonalConfigService();
        CommInfo setting;
        if (CommInfo* current = personal->GetUserOtherSetting())
            setting.AddCommInfo(current->InfoMap());
        setting.SetValueByKey(key, value);
        personal->SetUserOtherSetting(setting);
    }

    // A login data record as the login window hands it over.
    static void StoreLoginData(int state)
    {
        // The record is handed over and not deleted here. Its state is the login's presence index:
        // 2, for example, makes the frame come up as E_PRESENCE_LEAVE.
        UILoginData* data = new UILoginData();
        data->UserName(QStringLiteral("8001"));
        data->Password(QStringLiteral("demo8001"));
        data->UserState(state);
        DbUiService::GetInstance()->UserInfoService()->LoginData(data);
    }

    // Calls the controller directly, so a test can pick any pair of states without taking the
    // service through them.
    static void Change(ELOGINSTATUS oldStatus, ELOGINSTATUS newStatus)
    {
        LoginController::GetInstance()->LoginStateChanged(oldStatus, newStatus);
    }

    // A QPointer turns null if the earlier frame is destroyed during the test, so a new frame at
    // the same address is not mistaken for it.
    QPointer<BaseWnd> m_mainFrameBefore;
};

TEST_F(LoginSession, LoggedInFromARunningLoginReplacesTheLoginWindowByTheMainFrame)
{
    StoreLoginData(2);
    LoginController::GetInstance()->ShowLoginWnd(m_arguments);
    // The pointer turns null once the frame is really deleted, which tells a destroyed login
    // window from a hidden one.
    QPointer<BaseWnd> loginFrame = LoginController::GetInstance()->LoginFrame();
    ASSERT_FALSE(loginFrame.isNull());
    // Has to be read before the state change, which builds the frame. The hot key and presence are
    // checked only when this login did the building.
    const bool firstBuild = UIMainController::GetInstance()->GetMainFrame() == nullptr;

    StdoutCapture out;
    // The watch must be in place before the change: the login frame gets its close event during
    // that call, and the list is read right after it.
    CloseWatch closing(loginFrame);
    Change(E_LOGIN_LOGGING_IN, E_LOGIN_ONLINE);
    // The login frame may be the last window: by the time it closes, closing
    // it must no longer end the client.
    EXPECT_EQ(closing.quitOnCloseAtClose, QList<bool>{false});
    // The close comes at once but the deletion on a later turn of the event loop, hence the wait.
    TV_TRY_ASSERT_TRUE(loginFrame.isNull(), TvTestTime::Scaled(5000));
    EXPECT_EQ(LoginController::GetInstance()->LoginFrame(), nullptr);
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());

    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    // Built on the login's turn, styled and shown on the turns after.
    TV_TRY_ASSERT_TRUE(frame->isVisible(), TvTestTime::Scaled(5000));
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_TRUE(m_boxTexts.isEmpty());
    if (firstBuild) {
        EXPECT_TRUE(m_hotKey.IsRegistered(frame, UIMainController::GetInstance()->HotKeyId()));
        EXPECT_EQ(frame->PresenceIcon(), E_PRESENCE_LEAVE); // login presence index 2
    }
    const QStringList toCorvane = out.BodiesTo(QStringLiteral("Corvane"));
    // Exactly one line: a login reported twice fails just as one not reported. The whole output is
    // printed on failure.
    ASSERT_EQ(toCorvane.filter(QStringLiteral("bizlogininfo")).size(), 1) << out.Text().constData();
}

TEST_F(LoginSession, LoginPresenceIndexGivesTheFramePresence)
{
    // Index 7 has no presence of its own and falls back to online; 0, 1 and 2 map to online, busy
    // and leave.
    const struct
    {
        int index;
        EPRESENCESTATUS presence;
    } cases[] = {{0, E_PRESENCE_ONLINE}, {1, E_PRESENCE_BUSY}, {2, E_PRESENCE_LEAVE}, {7, E_PRESENCE_ONLINE}};
    for (const auto& c : cases)
        EXPECT_EQ(UIMainController::PresenceOfLoginState(c.index), c.presence) << c.index;
}

TEST_F(LoginSession, StatesAfterLoginSwitchTheDisconnectDisplay)
{
    StoreLoginData(0);
    UIMainController::GetInstance()->ShowMainWnd();
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    // Built on the login's turn, styled and shown on the turns after.
    TV_TRY_ASSERT_TRUE(frame->isVisible(), TvTestTime::Scaled(5000));
    // With auto reply on, the last row's step from a lost connection to offline raises no message
    // box. With "0" and no retry it would, as LostLoginAsksToCheckTheNetworkUnlessSuppressed
    // shows.
    SetSetting(QStringLiteral("isautoreply"), QStringLiteral("1"));

    const struct
    {
        ELOGINSTATUS oldStatus;
        ELOGINSTATUS newStatus;
        bool offline;
    } cases[] = {
        {E_LOGIN_ONLINE, E_LOGIN_CONNECTION_LOST, true},   {E_LOGIN_CONNECTION_LOST, E_LOGIN_RECONNECTED, false},
        {E_LOGIN_ONLINE, E_LOGIN_CONNECTION_BROKEN, true}, {E_LOGIN_RECONNECTED, E_LOGIN_ONLINE, false},
        {E_LOGIN_CONNECTION_LOST, E_LOGIN_OFFLINE, true},
    };
    // The rows run in order on one frame, and the expected display alternates: true, false, true,
    // false, true. From the second row on, a change that did nothing would therefore fail.
    for (const auto& c : cases) {
        Change(c.oldStatus, c.newStatus);
        EXPECT_EQ(frame->IsDisconnected(), c.offline) << c.oldStatus << " -> " << c.newStatus;
        EXPECT_TRUE(frame->isVisible());
    }
    EXPECT_TRUE(m_boxTexts.isEmpty());
}

// The lists asked for before the connection was lost may never be answered:
// once it is back, a close still open asks for the list that judges it.
TEST_F(LoginSession, AConnectionBackAsksForTheListThatJudgesACloseStillOpen)
{
    StoreLoginData(0);
    UIMainController::GetInstance()->ShowMainWnd();
    ASSERT_NE(UIMainController::GetInstance()->GetMainFrame(), nullptr);
    // Counts over the whole command record, so the checks compare with an earlier count and not
    // with zero.
    const auto asked = [] {
        int count = 0;
        for (const TvprotoTesting::Command& command : TvprotoTesting::Commands())
            count += command.name == QLatin1String("GetCurrentChat") ? 1 : 0;
        return count;
    };
    const int before = asked();
    // No close is open yet, so the returning connection asks for nothing.
    Change(E_LOGIN_CONNECTION_LOST, E_LOGIN_RECONNECTED);
    EXPECT_EQ(asked(), before);

    // Sending the close asks for the list once by itself, making before + 1. The reconnect that
    // follows asks again, making before + 2.
    ChatCloseWatch::GetInstance()->CloseSent(QStringLiteral("c1"));
    EXPECT_EQ(asked(), before + 1);
    Change(E_LOGIN_CONNECTION_LOST, E_LOGIN_RECONNECTED);
    EXPECT_EQ(asked(), before + 2);
    // The watch is shared by the whole process; without the reset, the close of c1 would still be
    // open in later tests.
    ChatCloseWatch::GetInstance()->Reset();
}

TEST_F(LoginSession, FailedLoginShowsTheLibrarysTextAndKeepsTheForm)
{
    // The login is refused after one millisecond with the text that the box must show word for
    // word.
    ASSERT_TRUE(TvprotoTesting::LoadScenario(
        R"({"loginError": "用户名或密码错误，请重新输入！", "loginDelayMs": 1, "accounts": []})"));
    QSignalSpy states(SessionService::GetInstance()->LoginSignal(), &LoginService::S_LoginStateChanged);
    UILoginData* data = new UILoginData();
    data->UserName(QStringLiteral("8009"));
    data->Password(QStringLiteral("wrong"));
    LoginController::GetInstance()->Login(data);
    // Waits for the service itself to go offline, so the refusal has arrived before the controller
    // is told of the change.
    TV_TRY_ASSERT_EQ(SessionService::GetInstance()->Status(), E_LOGIN_OFFLINE, TvTestTime::Scaled(5000));
    Change(E_LOGIN_LOGGING_IN, E_LOGIN_OFFLINE);
    EXPECT_EQ(m_boxTexts, QStringList{QStringLiteral("用户名或密码错误，请重新输入！")});
}

TEST_F(LoginSession, LostLoginAsksToCheckTheNetworkUnlessSuppressed)
{
    // The box needs both conditions: auto reply off and no login retry under way. Each of the
    // other rows changes one of them and must stay silent.
    const struct
    {
        const char* autoReply;
        bool retry;
        bool box;
    } cases[] = {{"0", false, true}, {"1", false, false}, {"0", true, false}};
    for (const auto& c : cases) {
        // Each row is judged on its own boxes; the first row's text would otherwise fail the
        // silent rows.
        m_boxTexts.clear();
        SetSetting(QStringLiteral("isautoreply"), QLatin1String(c.autoReply));
        DbUiService::GetInstance()->SystemConfigService()->RetryLoginTag(c.retry);
        Change(E_LOGIN_CONNECTION_LOST, E_LOGIN_OFFLINE);
        if (c.box)
            EXPECT_EQ(m_boxTexts, QStringList{QStringLiteral("请检查网络情况，登录遇到未知错误。")});
        else
            EXPECT_TRUE(m_boxTexts.isEmpty()) << c.autoReply << c.retry;
    }
}

TEST_F(LoginSession, LoginRequestWhileOneRunsIsIgnored)
{
    // A delay of 600000 ms is ten minutes, so the first login is still running when the second is
    // asked for.
    ASSERT_TRUE(TvprotoTesting::LoadScenario(R"({"loginDelayMs": 600000, "accounts": []})"));
    StoreLoginData(0);
    UILoginData* first = new UILoginData();
    first->UserName(QStringLiteral("8001"));
    LoginController::GetInstance()->Login(first);
    ASSERT_EQ(SessionService::GetInstance()->Status(), E_LOGIN_LOGGING_IN);
    UILoginData* second = new UILoginData();
    second->UserName(QStringLiteral("8002"));
    LoginController::GetInstance()->Login(second);
    // The second request must leave no trace: the stored name is not 8002, and below only one
    // InitTcpAgent command was sent.
    EXPECT_EQ(DbUiService::GetInstance()->UserInfoService()->LoginData()->UserName(), QStringLiteral("8001"));
    int tcpAgents = 0;
    for (const TvprotoTesting::Command& command : TvprotoTesting::Commands())
        tcpAgents += command.name == QLatin1String("InitTcpAgent");
    EXPECT_EQ(tcpAgents, 1);
}

TEST_F(LoginSession, ForcedLogoutTellsTheAgentReleasesTheHotKeyAndEndsWithZero)
{
    UIUserInfo* user = new UIUserInfo();
    user->RealName(QStringLiteral("林晓"));
    DbUiService::GetInstance()->UserInfoService()->UserInfo(user);
    StoreLoginData(0);
    UIMainController::GetInstance()->ShowMainWnd();
    // The key has to be registered first, or the check that it is gone would pass without anything
    // being released.
    m_hotKey.Register(UIMainController::GetInstance()->GetMainFrame(), UIMainController::GetInstance()->HotKeyId(),
                      IGlobalHotKey::ModControl | IGlobalHotKey::ModAlt, 'X');

    // Capturing starts after the window is shown, so only what the logout prints is counted.
    StdoutCapture out;
    LoginController::GetInstance()->ForceLogout();
    EXPECT_EQ(m_boxTexts,
              QStringList{QStringLiteral("您的用户名：林晓已经在别处登录！请点击确定，退出客户端！")});
    EXPECT_FALSE(m_hotKey.IsRegistered(UIMainController::GetInstance()->GetMainFrame(),
                                       UIMainController::GetInstance()->HotKeyId()));
    const QStringList toCorvane = out.BodiesTo(QStringLiteral("Corvane"));
    EXPECT_EQ(toCorvane.filter(QStringLiteral("bizlogoutinfo")).size(), 1) << out.Text().constData();
    // The list holds one code for each exit asked for, so this also checks that the client is
    // ended once.
    EXPECT_EQ(m_exitCodes, QList<int>{0});
}

TEST_F(LoginSession, LostHeartbeatEndsWithTenAndNoLogoutLine)
{
    StoreLoginData(0);
    UIMainController::GetInstance()->ShowMainWnd();
    StdoutCapture out;
    LoginController::GetInstance()->HeartPaceTimeOut();
    EXPECT_TRUE(out.BodiesTo(QStringLiteral("Corvane")).filter(QStringLiteral("bizlogoutinfo")).isEmpty());
    EXPECT_TRUE(m_boxTexts.isEmpty());
    EXPECT_EQ(m_exitCodes, QList<int>{10});
    // This test registers no key itself, so it looks for a release call among those recorded
    // instead of asking whether a key is still registered.
    bool released = false;
    for (const FakeGlobalHotKey::Call& call : m_hotKey.Calls())
        released |= call.op == FakeGlobalHotKey::Op::Unregister;
    EXPECT_TRUE(released);
}

TEST_F(LoginSession, QuitBeforeLoginStillEndsWithZero)
{
    // This test stores no login data and shows no main window, so the quit has to manage without
    // either.
    UIMainController::GetInstance()->R_DoMainWndQuit();
    EXPECT_EQ(m_exitCodes, QList<int>{0});
}

} // namespace
