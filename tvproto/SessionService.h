#pragma once

#include "TvprotoGlobal.h"

#include "DataEnums.h"

#include <QObject>
#include <QString>

class LoginService;
class UILoginData;
class UIUserInfo;

// The agent's session: credentials, login, state, and who is logged in. The
// login's progress comes only through LoginSignal()'s S_LoginStateChanged:
// 2 running, 3 logged in, 4 failed (GetErrorMsg holds why), 5 and 8 lost,
// 10 back.
class TVPROTO_EXPORT SessionService : public QObject
{
    Q_OBJECT
public:
    static SessionService* GetInstance();

    void SetUserPass(const QString& user, const QString& password);
    void Login();
    ELOGINSTATUS Status() const;
    QString GetErrorMsg() const;
    // The logged-in agent, owned by the session; null before the first login.
    UIUserInfo* UserInfo() const;
    // The credentials of the current login, owned by the session; null
    // before SetUserPass.
    UILoginData* LoginData() const;
    QString Token() const;
    LoginService* LoginSignal() const;

private:
    friend class EventDispatcher;
    friend class ScenarioEngine;
    friend class TvprotoTesting;

    SessionService();
    ~SessionService() override;

    // The engine's side: moves the state and tells the listeners.
    void ChangeStatus(ELOGINSTATUS newStatus);
    void SetErrorMsg(const QString& text);
    void SetUserInfo(UIUserInfo* info); // takes ownership
    void SetToken(const QString& token);
    QString UserName() const;
    QString Password() const;

    LoginService* m_loginSignal = nullptr;
    ELOGINSTATUS m_status = E_LOGIN_NONE;
    QString m_errorMsg;
    QString m_token;
    UIUserInfo* m_userInfo = nullptr;
    UILoginData* m_loginData = nullptr;
};
