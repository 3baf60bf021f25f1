/*
 * Parses process messages through XmlNesting and extracts the root's name, attributes and child
 * texts. The single-value getters parse the whole text anew on each call, so a caller that needs
 * several parts should use Read. They log a refusal, while Read hands the reason to its caller.
 */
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
        // A null element yields an empty name, empty attributes and no children, so the getters
        // need no check of their own.
        return QDomElement();
    }
    return doc.documentElement();
}

QMap<QString, QString> ChildTextsOf(const QDomElement& root)
{
    QMap<QString, QString> children;
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        children.insert(child.tagName().trimmed(), child.text().trimmed());
    return children;
}
} // namespace

QString ProcessXmlReader::MessageKind(const QString& xml)
{
    return RootOf(xml).tagName().trimmed();
}

QMap<QString, QString> ProcessXmlReader::ChildTexts(const QString& xml)
{
    return ChildTextsOf(RootOf(xml));
}

QString ProcessXmlReader::RootAttribute(const QString& xml, const QString& name)
{
    return RootOf(xml).attribute(name);
}

// message must not be null; it is cleared before parsing, so a refused text leaves no old values.
bool ProcessXmlReader::Read(const QString& xml, ProcessXmlMessage* message, QString* why)
{
    *message = ProcessXmlMessage();
    QDomDocument doc;
    if (!XmlNesting::Read(xml, &doc, why))
        return false;
    const QDomElement root = doc.documentElement();
    message->kind = root.tagName().trimmed();
    message->children = ChildTextsOf(root);
    const QDomNamedNodeMap attributes = root.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        message->attributes.insert(attribute.name(), attribute.value());
    }
    return true;
}
