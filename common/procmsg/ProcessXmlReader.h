#pragma once

#include "TvCommonGlobal.h"

#include <QMap>
#include <QString>

// A message's XML as read once: the document element's tag name and
// attributes, and its children's texts (read as ChildTexts reads them).
struct ProcessXmlMessage
{
    QString kind;
    QMap<QString, QString> children;
    QMap<QString, QString> attributes;
};

// Reading the XML text of a process message, the same way in every reader.
// A text that XmlNesting does not find shallow (refused with a warning) has
// an empty kind and no children.
class TVCOMMON_EXPORT ProcessXmlReader
{
public:
    // Tag name of the document element, trimmed.
    static QString MessageKind(const QString& xml);
    // Child element tag (trimmed) -> its text (trimmed); a later child with the
    // same tag replaces an earlier one. A missing child reads as empty text.
    static QMap<QString, QString> ChildTexts(const QString& xml);
    // An attribute of the document element, or empty text.
    static QString RootAttribute(const QString& xml, const QString& name);
    // All of the above from one reading of the text; false, with why set, for
    // a text that XmlNesting does not find shallow.
    static bool Read(const QString& xml, ProcessXmlMessage* message, QString* why = nullptr);
};
