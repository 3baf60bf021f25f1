#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The text form shared by every process message: a QDomDocument without
// declaration, indented by one space, children in the given order.
class MessageXml
{
public:
    // req: written as the attribute "req" when not empty.
    static QString Make(const QString& kind, const QString& req, const QList<QPair<QString, QString>>& children);
};
