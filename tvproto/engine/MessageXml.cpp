/*
 * Builds a process message as a DOM tree and prints it, so characters such as & and < in the
 * values are escaped by the document when written.
 */
#include "MessageXml.h"

#include <QDomDocument>

QString MessageXml::Make(const QString& kind, const QString& req, const QList<QPair<QString, QString>>& children)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(kind);
    if (!req.isEmpty())
        root.setAttribute(QStringLiteral("req"), req);
    doc.appendChild(root);
    for (const auto& child : children) {
        QDomElement element = doc.createElement(child.first);
        element.appendChild(doc.createTextNode(child.second));
        root.appendChild(element);
    }
    return doc.toString(1);
}
