#pragma once

#include "TvdataGlobal.h"

#include <QString>

// The choices the agent logged in with. Each field has a getter and a setter
// of its own name.
class TVDATA_EXPORT LoginData
{
public:
    bool IsAutoLogin() const { return m_isAutoLogin; }
    void IsAutoLogin(bool on) { m_isAutoLogin = on; }
    bool IsRemember() const { return m_isRemember; }
    void IsRemember(bool on) { m_isRemember = on; }
    // The presence chosen for the login, as a number.
    int UserState() const { return m_userState; }
    void UserState(int state) { m_userState = state; }
    QString UserName() const { return m_userName; }
    void UserName(const QString& name) { m_userName = name; }
    QString Password() const { return m_password; }
    void Password(const QString& password) { m_password = password; }

private:
    bool m_isAutoLogin = false;
    bool m_isRemember = false;
    int m_userState = 0;
    QString m_userName;
    QString m_password;
};
