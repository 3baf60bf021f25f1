/*
 * Holds the nesting check and the DOM reader to the same bound on one XML text. Check passes
 * CheckPromise the text as it came, then a closed and an unclosed variant with extra levels put
 * in. CheckPromise compares the verdict with the reading before it measures the depth of what was
 * read.
 */
#include "ProcessXmlChecks.h"

#include "FuzzSupport.h"
#include "ProcessXmlReader.h"

#include <QDomDocument>
#include <QVector>

#include <algorithm>

namespace {

// Levels of elements, walked without recursion.
int Depth(const QDomDocument& doc)
{
    int deepest = 0;
    // The root counts as level 1; a document without a root leaves the depth at 0.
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

void CheckPromise(const QString& xml, const ProcessXmlChecks::Readers& readers)
{
    QDomDocument doc;
    const XmlNesting::Verdict verdict = readers.check(xml);
    const bool read = readers.read(xml, &doc);
    // The two must match both ways, so text that is Shallow but does not parse is also a
    // disagreement.
    if (read != (verdict == XmlNesting::Shallow))
        FuzzSupport::Fail("Read and Check disagree");
    if (read && Depth(doc) > XmlNesting::kMaxDepth)
        FuzzSupport::Fail("a document deeper than the bound was read");
    // The results are dropped: these calls only have to survive the text, also when it was refused
    // above.
    ProcessXmlReader::MessageKind(xml);
    ProcessXmlReader::ChildTexts(xml);
    ProcessXmlReader::RootAttribute(xml, QStringLiteral("req"));
}

} // namespace

namespace ProcessXmlChecks {

Readers Real()
{
    return {[](const QString& xml) { return XmlNesting::Check(xml); },
            [](const QString& xml, QDomDocument* doc) { return XmlNesting::Read(xml, doc); }};
}

void Check(const QByteArray& input, const Readers& readers)
{
    const QString xml = QString::fromUtf8(input);
    CheckPromise(xml, readers);
    const int firstTag = xml.indexOf(QLatin1Char('>'));
    if (firstTag >= 0) {
        // One level more than the bound, below whatever is open already: "<a></a>" becomes a
        // document kMaxDepth + 2 levels deep.
        const int levels = XmlNesting::kMaxDepth + 1;
        QString deeper = xml;
        deeper.insert(firstTag + 1, QStringLiteral("<d>").repeated(levels) + QStringLiteral("</d>").repeated(levels));
        CheckPromise(deeper, readers);
        // Left open: whatever follows closes them, or nothing does.
        deeper = xml;
        deeper.insert(firstTag + 1, QStringLiteral("<d>").repeated(levels));
        CheckPromise(deeper, readers);
    }
}

} // namespace ProcessXmlChecks
