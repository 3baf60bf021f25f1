/*
 * Produces the keep-alive message, a lone empty bizkeepalive element; a request id that was set is
 * not written.
 */
#include "RequestKeepLive.h"

#include <QDomDocument>

RequestKeepLive::RequestKeepLive(QObject* parent)
    : IRequest(parent)
{
}

QString RequestKeepLive::MakeXml()
{
    QDomDocument doc;
    doc.appendChild(doc.createElement(QStringLiteral("bizkeepalive")));
    return doc.toString(1);
}

QString RequestKeepLive::ClassName()
{
    return QStringLiteral("RequestKeepLive");
}
