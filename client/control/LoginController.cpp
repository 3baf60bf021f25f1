/*
 * Shows the login window, turns its record into a session, and swaps windows or ends the client as
 * the session's state changes. Login sets the protocol agent's host and port, stores the record
 * and starts the session; the outcome comes back through LoginStateChanged, which after a
 * successful login closes the login frame and then shows the main window. ForceLogout and
 * HeartPaceTimeOut release the hot key and leave through ClientExit.
 */
#include "LoginController.h"

#include "BaseWnd.h"
#include "ChatCloseWatch.h"
#include "ClientExit.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiUserInfoService.h"
#include "IProtocolAgent.h"
#include "IUIController.h"
#include "LogHelper.h"
#include "RequestLogoutInfo.h"
#include "SessionService.h"
#include "UILoginData.h"
#include "UIMainController.h"
#include "UIMessageBox.h"
#include "UIUserInfo.h"
#include "UIWebEngineLoader.h"
#include "UtilsHelper.h"
#include "WSLoginWnd.h"

#include <QApplication>
#include <QTimer>

namespace {
const char kLogSource[] = "control\\logincontroller";

// The login window starts logins through IUILoginRequester.
const bool kLoginRequesterInstalled = UIServiceSlot<IUILoginRequester>::InstallSingleton<LoginController>();
} // namespace

LoginController::LoginController() = default;

// Nothing to connect: the login requester is installed by the static initialiser above.
void LoginController::Init() {}

QString LoginController::DefaultLoginHost()
{
    return QStringLiteral("login.tovira.com");
}

QString LoginController::DefaultLoginPort()
{
    return QStringLiteral("1890");
}

void LoginController::ShowLoginWnd(const QStringList& arguments)
{
    // Built on the first call; later calls show the same frame again until CloseLoginWnd lets it
    // go.
    if (!m_loginFrame) {
        m_loginFrame = new BaseWnd(nullptr);
        // A confirmed quit from the login frame ends the client as the main frame's does.
        connect(m_loginFrame, &BaseWnd::S_DoQuit, UIMainController::GetInstance(), &UIMainController::R_DoMainWndQuit);
        m_loginFrame->CreateTrayIcon(false);
        if (!m_loginWnd)
            m_loginWnd = new WSLoginWnd(arguments, m_loginFrame->ContentPanel());
        m_loginFrame->SetContentWidget(m_loginWnd);
        m_loginFrame->SetTitle(QStringLiteral("登录"));
    }
    m_loginFrame->CenterShow();
    // The first window of the client: without a window manager nothing else
    // gives it the keys the agent types his id with.
    m_loginFrame->activateWindow();
    // The web pages' engine is loaded once the window is on the screen, so
    // the agent does not wait for it to see the login.
    UIWebEngineLoader::GetInstance()->LoadAfterFirstPaint(m_loginFrame);
}

void LoginController::CloseLoginWnd()
{
    if (!m_loginFrame)
        return;
    // The login frame may be the last window on screen and the main frame is
    // not built yet: closing it must not end the client now that it is in.
    QApplication::setQuitOnLastWindowClosed(false);
    m_loginFrame->DeleteTrayIcon();
    m_loginFrame->close();
    // Cleared by hand, so the next ShowLoginWnd builds a new frame even if the closed one still
    // exists.
    m_loginFrame = nullptr;
}

void LoginController::Login(UILoginData* data)
{
    if (!data)
        return;
    SessionService* session = SessionService::GetInstance();
    // The caller has given the record away, so a second request during a running login frees it
    // here and leaves the first one undisturbed.
    if (session->Status() == E_LOGIN_LOGGING_IN) {
        delete data;
        return;
    }
    // An empty user name skips the folder lock. Only HeldElsewhere stops the login; any other
    // result of Take lets it go on.
    if (!data->UserName().isEmpty() && m_folderLock.Take(data->UserName()) == AgentFolderLock::HeldElsewhere) {
        // Built before the record is freed, because it quotes the user name; the delayed call
        // below keeps its own copy.
        const QString text = QStringLiteral("账号%1已在本机的另一个客户端中登录，请先退出那个客户端再登录。")
                                 .arg(data->UserName());
        delete data;
        LogHelper::GetInstance()->WriteErrorLog(QLatin1String(kLogSource), __LINE__, text);
        // Later: the login window may be asking from its own construction.
        QTimer::singleShot(0, this, [this, text] { ShowInformation(text); });
        return;
    }
    DbUiSystemConfigService* system = DbUiService::GetInstance()->SystemConfigService();
    const QString host = system->GetSystemConfigByKey(QStringLiteral("loginurl"), DefaultLoginHost());
    const QString port = system->GetSystemConfigByKey(QStringLiteral("loginport"), DefaultLoginPort());
    IProtocolAgent::GetInstance()->InitTcpAgent(host, port);
    // Stored before the session starts: the main frame later reads the presence chosen at login
    // from this record.
    DbUiService::GetInstance()->UserInfoService()->LoginData(data);
    session->SetUserPass(data->UserName(), data->Password());
    session->Login();
}

// The old state decides the meaning: E_LOGIN_LOGGING_IN says that a login attempt has just ended,
// any other value that a session already past its login has changed.
void LoginController::LoginStateChanged(ELOGINSTATUS oldStatus, ELOGINSTATUS newStatus)
{
    UIMainController* main = UIMainController::GetInstance();
    switch (newStatus) {
    case E_LOGIN_ONLINE:
        if (oldStatus == E_LOGIN_LOGGING_IN) {
            CloseLoginWnd();
            main->ShowMainWnd();
        }
        main->SetOfflineState(false);
        break;
    case E_LOGIN_OFFLINE:
        // A failed attempt leaves the login window up for another try, and the main window's
        // offline state is not touched.
        if (oldStatus == E_LOGIN_LOGGING_IN) {
            ShowInformation(SessionService::GetInstance()->GetErrorMsg());
            break;
        }
        main->SetOfflineState(true);
        {
            DbUiSystemConfigService* system = DbUiService::GetInstance()->SystemConfigService();
            // The box is held back when auto reply is on or either login tag is set. With
            // isautoreply "0" and both tags false it is shown; with "1" it is not, whatever the
            // tags say.
            const bool quiet = IUIController::GetInstance()->GetConfigValue(QStringLiteral("isautoreply"),
                                                                            QStringLiteral("0"))
                                   == QLatin1String("1")
                || system->RetryLoginTag() || system->OKLoginTag();
            if (!quiet)
                ShowInformation(QStringLiteral("请检查网络情况，登录遇到未知错误。"));
        }
        break;
    case E_LOGIN_CONNECTION_LOST:
    case E_LOGIN_CONNECTION_BROKEN:
        main->SetOfflineState(true);
        break;
    case E_LOGIN_RECONNECTED:
        main->SetOfflineState(false);
        ChatCloseWatch::GetInstance()->ConnectionBack();
        break;
    default:
        break;
    }
}

// Blocks until the box is closed, since exec runs an event loop of its own; other events can be
// handled meanwhile.
void LoginController::ShowInformation(const QString& text)
{
    UIMessageBox* box = new UIMessageBox();
    box->setWindowTitle(QStringLiteral("提示"));
    box->SetContent(text);
    box->exec();
}

void LoginController::SendLogoutInfo()
{
    RequestLogoutInfo request;
    UtilsHelper::SendToCorvane(request.MakeXml());
}

void LoginController::ForceLogout()
{
    // Falls back to the session's user, and to an empty name if there is none either, so the
    // message is shown in any case.
    UIUserInfo* user = DbUiService::GetInstance()->UserInfoService()->UserInfo();
    if (!user)
        user = SessionService::GetInstance()->UserInfo();
    const QString name = user ? user->RealName() : QString();
    ShowInformation(QStringLiteral("您的用户名：%1已经在别处登录！请点击确定，退出客户端！").arg(name));
    UIMainController::GetInstance()->ReleaseHotKey();
    // Sent after the agent has confirmed the box and before the exit call, which ends the client.
    SendLogoutInfo();
    LogHelper::GetInstance()->WriteLog(QLatin1String(kLogSource), __LINE__, QStringLiteral("forced logout, exit 0"));
    ClientExit::Exit(0);
}

// Unlike ForceLogout, this shows no box and sends no logout request; exit code 10 tells it from
// the 0 used there.
void LoginController::HeartPaceTimeOut()
{
    UIMainController::GetInstance()->ReleaseHotKey();
    LogHelper::GetInstance()->WriteLog(QLatin1String(kLogSource), __LINE__, QStringLiteral("heartbeat lost, exit 10"));
    ClientExit::Exit(10);
}

BaseWnd* LoginController::LoginFrame() const
{
    return m_loginFrame;
}

// Null before the first ShowLoginWnd and again once the window is destroyed.
WSLoginWnd* LoginController::LoginWnd() const
{
    return m_loginWnd;
}
