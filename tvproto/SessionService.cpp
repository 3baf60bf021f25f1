/*
 * Holds the credentials, the login state and the logged-in agent, while ScenarioEngine does the
 * login itself. SetUserPass has to come before Login, or the engine gets an empty name and
 * password. As a friend, the engine can report back through the private setters, and ChangeStatus
 * tells the listeners.
 */
#include "SessionService.h"

#include "LoginService.h"
#include "engine/ScenarioEngine.h"

#include "UILoginData.h"
#include "UIUserInfo.h"

SessionService* SessionService::GetInstance()
{
    static SessionService* instance = new SessionService();
    return instance;
}

SessionService::SessionService()
    : m_loginSignal(new LoginService(this))
{
}

SessionService::~SessionService()
{
    // m_loginSignal is missing here because it is a child of this object and Qt deletes it.
    delete m_userInfo;
    delete m_loginData;
}

void SessionService::SetUserPass(const QString& user, const QString& password)
{
    // The record is made once and then refilled, so a pointer from LoginData() stays good when the
    // credentials change.
    if (!m_loginData)
        m_loginData = new UILoginData();
    m_loginData->UserName(user);
    m_loginData->Password(password);
}

void SessionService::Login()
{
    // A second call while a login is running does nothing, so two logins cannot overlap.
    if (m_status == E_LOGIN_LOGGING_IN)
        return;
    const ELOGINSTATUS previous = m_status;
    m_status = E_LOGIN_LOGGING_IN;
    // The state has already moved, without a signal, so the earlier one is handed over; m_status
    // no longer holds it.
    ScenarioEngine::GetInstance()->StartLogin(previous, UserName(), Password());
}

ELOGINSTATUS SessionService::Status() const
{
    return m_status;
}

QString SessionService::GetErrorMsg() const
{
    return m_errorMsg;
}

UIUserInfo* SessionService::UserInfo() const
{
    return m_userInfo;
}

UILoginData* SessionService::LoginData() const
{
    return m_loginData;
}

QString SessionService::Token() const
{
    return m_token;
}

LoginService* SessionService::LoginSignal() const
{
    return m_loginSignal;
}

void SessionService::ChangeStatus(ELOGINSTATUS newStatus)
{
    const ELOGINSTATUS previous = m_status;
    m_status = newStatus;
    if (m_userInfo)
        m_userInfo->LoginStatus(newStatus);
    // Emitted last, so a slot that reads Status() or UserInfo() already sees the new state.
    emit m_loginSignal->S_LoginStateChanged(previous, newStatus);
}

void SessionService::SetErrorMsg(const QString& text)
{
    m_errorMsg = text;
}

void SessionService::SetUserInfo(UIUserInfo* info)
{
    // Setting the same record again must not delete it, or m_userInfo would point at freed memory.
    if (info == m_userInfo)
        return;
    // Pointers taken earlier from UserInfo() end here, so callers should fetch it anew after a
    // login.
    delete m_userInfo;
    m_userInfo = info;
}

void SessionService::SetToken(const QString& token)
{
    m_token = token;
}

QString SessionService::UserName() const
{
    return m_loginData ? m_loginData->UserName() : QString();
}

QString SessionService::Password() const
{
    return m_loginData ? m_loginData->Password() : QString();
}

