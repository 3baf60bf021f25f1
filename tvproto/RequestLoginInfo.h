#pragma once

#include "TvprotoGlobal.h"

#include "IRequest.h"

// "bizlogininfo": the agent id, password, login server and port, which the
// supervisor keeps to restart the client logged in.
class TVPROTO_EXPORT RequestLoginInfo : public IRequest
{
    Q_OBJECT
public:
    explicit RequestLoginInfo(QObject* parent = nullptr);

    QString UserName() const { return m_userName; }
    void UserName(const QString& value) { m_userName = value; }
    QString Password() const { return m_password; }
    void Password(const QString& value) { m_password = value; }
    QString ConnectService() const { return m_connectService; }
    void ConnectService(const QString& value) { m_connectService = value; }
    QString Port() const { return m_port; }
    void Port(const QString& value) { m_port = value; }

    QString MakeXml() override;
    QString ClassName() override;

private:
    QString m_userName;
    QString m_password;
    QString m_connectService;
    QString m_port;
};
