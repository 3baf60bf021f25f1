// The XML body of a process message, as Corvane and the other programs read
// it. Beyond not crashing, the nesting check keeps its promise: no document
// deeper than the bound reaches the DOM. Each input is tried as it is and
// with more than the bound's levels put in after its first tag.
#include "FuzzSupport.h"
#include "ProcessXmlReader.h"
#include "XmlNesting.h"

#include <QDomDocument>
#include <QVector>

#include <algorithm>

namespace {

// Levels of elements, walked without recursion.
int Depth(const QDomDocument& doc)
{
    int deepest = 0;
    QVector<QPair<QDomElement, int>> open{{doc.documentElement(), 1}};
    while (!open.isEmpty()) {
        const QPair<QDomElement, int> next = open.takeLast();
        if (next.first.isNull())
            continue;
        deepest = std::max(deepest, next.second);
        for (QDomElement child = next.first.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            open.append({child, next.second + 1});
    }
    return deepest;
}

void CheckPromise(const QString& xml)
{
    QDomDocument doc;
    const XmlNesting::Verdict verdict = XmlNesting::Check(xml);
    const bool read = XmlNesting::Read(xml, &doc);
    if (read != (verdict == XmlNesting::Shallow))
        FuzzSupport::Fail("Read and Check disagree");
    if (read && Depth(doc) > XmlNesting::kMaxDepth)
        FuzzSupport::Fail("a document deeper than the bound was read");
    ProcessXmlReader::MessageKind(xml);
    ProcessXmlReader::ChildTexts(xml);
    ProcessXmlReader::RootAttribute(xml, QStringLiteral("req"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString xml = QString::fromUtf8(FuzzSupport::Bytes(data, size));
    CheckPromise(xml);
    const int firstTag = xml.indexOf(QLatin1Char('>'));
    if (firstTag >= 0) {
        const int levels = XmlNesting::kMaxDepth + 1;
        QString deeper = xml;
        deeper.insert(firstTag + 1, QStringLiteral("<d>").repeated(levels) + QStringLiteral("</d>").repeated(levels));
        CheckPromise(deeper);
        // Left open: whatever follows closes them, or nothing does.
        deeper = xml;
        deeper.insert(firstTag + 1, QStringLiteral("<d>").repeated(levels));
        CheckPromise(deeper);
    }
    return 0;
}
