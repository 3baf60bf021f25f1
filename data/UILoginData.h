/*
 * Carries the values of the login form: two flags, a state number, user name and password. The
 * fields are independent, so setting IsAutoLogin does not set IsRemember.
 */
#pragma once

#include "TvdataGlobal.h"

#include <QObject>
#include <QString>

// What the login form collected.
class TVDATA_EXPORT UILoginData : public QObject
{
    Q_OBJECT

public:
    UILoginData();
    UILoginData(const UILoginData& other);
    explicit UILoginData(const UILoginData* other); // null gives a default record
    ~UILoginData() override;

    bool IsAutoLogin() const { return m_isAutoLogin; }
    void IsAutoLogin(bool value) { m_isAutoLogin = value; }
    bool IsRemember() const { return m_isRemember; }
    void IsRemember(bool value) { m_isRemember = value; }
    int UserState() const { return m_userState; }
    void UserState(int value) { m_userState = value; }
    QString UserName() const { return m_userName; }
    // Taken by reference and copied in; the QString copy shares its characters until one side
    // changes.
    void UserName(const QString& value) { m_userName = value; }
    QString Password() const { return m_password; }
    void Password(const QString& value) { m_password = value; }

private:
    void CopyFields(const UILoginData& other);

    bool m_isAutoLogin = false;
    bool m_isRemember = false;
    // Plain int, stored without a range check.
    int m_userState = 0;
    QString m_userName;
    QString m_password;
};
