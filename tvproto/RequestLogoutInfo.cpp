/*
 * Builds the "bizlogoutinfo" message without request id or fields, since its name alone carries
 * the news.
 */
#include "RequestLogoutInfo.h"

#include "engine/MessageXml.h"

RequestLogoutInfo::RequestLogoutInfo(QObject* parent)
    : IRequest(parent)
{
}

QString RequestLogoutInfo::MakeXml()
{
    return MessageXml::Make(QStringLiteral("bizlogoutinfo"), QString(), {});
}

QString RequestLogoutInfo::ClassName()
{
    return QStringLiteral("RequestLogoutInfo");
}
