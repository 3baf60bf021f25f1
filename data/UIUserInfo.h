/*
 * Holds what is known of the logged-in agent: ids, names, token and login status. The record is
 * passive: setting LoginStatus does not log in or out. GetDisplayName caches nothing, so a changed
 * name shows from the next call on.
 */
#pragma once

#include "DataEnums.h"
#include "TvdataGlobal.h"

#include <QObject>
#include <QString>

// The agent who is logged in.
class TVDATA_EXPORT UIUserInfo : public QObject
{
    Q_OBJECT

public:
    UIUserInfo();
    UIUserInfo(const UIUserInfo& other);
    // Copies the fields, the token included; other stays the caller's.
    explicit UIUserInfo(const UIUserInfo* other); // null gives a default record
    ~UIUserInfo() override;

    QString NickName() const { return m_nickName; }
    void NickName(QString value) { m_nickName = std::move(value); }
    QString CompanyId() const { return m_companyId; }
    void CompanyId(QString value) { m_companyId = std::move(value); }
    QString Token() const { return m_token; }
    void Token(QString value) { m_token = std::move(value); }
    QString UserId() const { return m_userId; }
    void UserId(QString value) { m_userId = std::move(value); }
    QString RealName() const { return m_realName; }
    void RealName(QString value) { m_realName = std::move(value); }
    ELOGINSTATUS LoginStatus() const { return m_loginStatus; }
    void LoginStatus(ELOGINSTATUS value) { m_loginStatus = value; }

    // The full name, else the nickname, else the agent id.
    QString GetDisplayName() const;

private:
    void CopyFields(const UIUserInfo& other);

    QString m_nickName;
    QString m_companyId;
    QString m_token;
    QString m_userId;
    QString m_realName;
    // Given a start value because an enum member the constructor does not set would otherwise be
    // undefined.
    ELOGINSTATUS m_loginStatus = E_LOGIN_NONE;
};
