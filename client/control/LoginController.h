#pragma once

#include "AgentFolderLock.h"
#include "DataEnums.h"
#include "IUILoginRequester.h"
#include "UISingleton.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class BaseWnd;
class UILoginData;
class WSLoginWnd;

// Takes the client from the login window to a running session and out again.
class LoginController : public QObject, public UISingleton<LoginController>, public IUILoginRequester
{
    Q_OBJECT
public:
    LoginController();

    void Init();
    // arguments: the program's command line (name first), read by the login
    // form the first time it is made.
    void ShowLoginWnd(const QStringList& arguments);
    void CloseLoginWnd();
    // Takes the record over; ignored (and freed) while a login is running.
    void Login(UILoginData* data) override;
    void ForceLogout();
    void SendLogoutInfo();

    // What the framework does with the session's states and its heartbeat.
    void LoginStateChanged(ELOGINSTATUS oldStatus, ELOGINSTATUS newStatus);
    void HeartPaceTimeOut();

    BaseWnd* LoginFrame() const;
    WSLoginWnd* LoginWnd() const;

    // Host used when the system settings name none.
    static QString DefaultLoginHost();
    static QString DefaultLoginPort();

private:
    void ShowInformation(const QString& text);

    QPointer<BaseWnd> m_loginFrame;
    AgentFolderLock m_folderLock;
    QPointer<WSLoginWnd> m_loginWnd;
};
