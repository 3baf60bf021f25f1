#include "XmlNesting.h"

#include <QXmlStreamReader>

bool XmlNesting::Within(const QString& xml, int maxDepth)
{
    // The stream reader keeps its own stack instead of recursing.
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}
