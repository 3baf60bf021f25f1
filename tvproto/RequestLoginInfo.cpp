/*
 * Packs the login values into the "bizlogininfo" message; the server set through ConnectService
 * travels under the key "servers", so the reading side has to look for that name.
 */
#include "RequestLoginInfo.h"

#include "engine/MessageXml.h"

RequestLoginInfo::RequestLoginInfo(QObject* parent)
    : IRequest(parent)
{
}

QString RequestLoginInfo::MakeXml()
{
    return MessageXml::Make(QStringLiteral("bizlogininfo"), QString(),
                            { { QStringLiteral("username"), m_userName },
                              { QStringLiteral("password"), m_password },
                              { QStringLiteral("servers"), m_connectService },
                              { QStringLiteral("port"), m_port } });
}

QString RequestLoginInfo::ClassName()
{
    return QStringLiteral("RequestLoginInfo");
}
