/*
 * Turns an address and a window size into the "bizrequestgotourl" message; the size travels as
 * text, and values not set are passed as empty strings.
 */
#include "RequestGotoUrl.h"

#include "engine/MessageXml.h"

RequestGotoUrl::RequestGotoUrl(QObject* parent)
    : IRequest(parent)
{
}

QString RequestGotoUrl::MakeXml()
{
    return MessageXml::Make(QStringLiteral("bizrequestgotourl"), QString(),
                            { { QStringLiteral("url"), m_url },
                              { QStringLiteral("width"), m_width },
                              { QStringLiteral("height"), m_height } });
}

QString RequestGotoUrl::ClassName()
{
    return QStringLiteral("RequestGotoUrl");
}
