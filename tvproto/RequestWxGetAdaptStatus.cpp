/*
 * Builds the "bizwxgetadaptstatus" message, which carries only the request id, so SetReq has to
 * come before MakeXml.
 */
#include "RequestWxGetAdaptStatus.h"

#include "engine/MessageXml.h"

RequestWxGetAdaptStatus::RequestWxGetAdaptStatus(QObject* parent)
    : IRequest(parent)
{
}

QString RequestWxGetAdaptStatus::MakeXml()
{
    return MessageXml::Make(QStringLiteral("bizwxgetadaptstatus"), GetReq(), {});
}

QString RequestWxGetAdaptStatus::ClassName()
{
    return QStringLiteral("RequestWxGetAdaptStatus");
}
