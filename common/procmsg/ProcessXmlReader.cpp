#include "ProcessXmlReader.h"

#include "XmlNesting.h"

#include <QDebug>
#include <QDomDocument>

namespace {
QDomElement RootOf(const QString& xml)
{
    QDomDocument doc;
    QString why;
    if (!XmlNesting::Read(xml, &doc, &why)) {
        qWarning("process message refused: %s", qPrintable(why));
        return QDomElement();
    }
    return doc.documentElement();
}
} // namespace

QString ProcessXmlReader::MessageKind(const QString& xml)
{
    return RootOf(xml).tagName().trimmed();
}

QMap<QString, QString> ProcessXmlReader::ChildTexts(const QString& xml)
{
    QMap<QString, QString> children;
    const QDomElement root = RootOf(xml);
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        children.insert(child.tagName().trimmed(), child.text().trimmed());
    return children;
}

QString ProcessXmlReader::RootAttribute(const QString& xml, const QString& name)
{
    return RootOf(xml).attribute(name);
}
