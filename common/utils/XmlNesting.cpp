#include "XmlNesting.h"

#include <QDomDocument>
#include <QXmlStreamReader>

namespace {

// Both passes read alike: prefixes are names as the DOM takes them.
void Configure(QXmlStreamReader* reader)
{
    reader->setNamespaceProcessing(false);
}

} // namespace

XmlNesting::Verdict XmlNesting::Check(const QString& xml, int maxDepth, QString* why)
{
    // The stream reader keeps its own stack instead of recursing.
    QXmlStreamReader reader(xml);
    Configure(&reader);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth) {
                if (why)
                    *why = QStringLiteral("XML nested deeper than %1 levels").arg(maxDepth);
                return TooDeep;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::DTD:
            // Entities could put elements where the scan does not count them.
            if (why)
                *why = QStringLiteral("XML with a DTD");
            return Unreadable;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        // Whatever follows the error was never seen: it cannot be vouched for.
        if (why)
            *why = QStringLiteral("not well-formed XML (line %1, column %2: %3)")
                       .arg(reader.lineNumber())
                       .arg(reader.columnNumber())
                       .arg(reader.errorString());
        return Unreadable;
    }
    return Shallow;
}

bool XmlNesting::Within(const QString& xml, int maxDepth)
{
    return Check(xml, maxDepth) == Shallow;
}

bool XmlNesting::Read(const QString& xml, QDomDocument* doc, QString* why)
{
    *doc = QDomDocument();
    if (Check(xml, kMaxDepth, why) != Shallow)
        return false;
    QXmlStreamReader reader(xml);
    Configure(&reader);
    QString error;
    if (doc->setContent(&reader, false, &error))
        return true;
    *doc = QDomDocument();
    if (why)
        *why = QStringLiteral("not well-formed XML (%1)").arg(error);
    return false;
}
