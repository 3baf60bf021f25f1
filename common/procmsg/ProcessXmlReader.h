#pragma once

#include "TvCommonGlobal.h"

#include <QMap>
#include <QString>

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
};
