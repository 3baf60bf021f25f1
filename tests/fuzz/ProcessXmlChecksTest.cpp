// The process XML's checks refuse a document read past the nesting bound.
#include "BrokenReadersTest.h"
#include "ProcessXmlChecks.h"

#include <QDomDocument>

namespace {


// A reader without the bound: any well-formed document.
bool ReadWithoutBound(const QString& xml, QDomDocument* doc)
{
    // setContent still returns false on malformed XML, so only the limit on depth is gone.
    return doc->setContent(xml);
}

TV_BROKEN_READERS_SUITE(ProcessXmlChecksRefuse)

INSTANTIATE_TEST_SUITE_P(, ProcessXmlChecksRefuse,
    ::testing::Values(
        BrokenReader{"ReadWhatTheCheckRefuses", "Read and Check disagree",
                     [](bool broken) {
                         // With broken false the same input goes to the real readers unchanged.
                         ProcessXmlChecks::Readers readers = ProcessXmlChecks::Real();
                         if (broken)
                             readers.read = &ReadWithoutBound;
                         // The input is only two levels deep and passes as it is. Check's own
                         // deepened variant sets the two apart: the real check refuses it and this
                         // reader takes it.
                         ProcessXmlChecks::Check("<bizkeepalive><a>1</a></bizkeepalive>", readers);
                     }},
        BrokenReader{"ReadBeyondTheBound", "a document deeper than the bound was read",
                     [](bool broken) {
                         ProcessXmlChecks::Readers readers = ProcessXmlChecks::Real();
                         if (broken) {
                             // The check has to be spoiled as well, or the disagreement would be
                             // reported before the depth is measured.
                             readers.check = [](const QString&) { return XmlNesting::Shallow; };
                             readers.read = &ReadWithoutBound;
                         }
                         ProcessXmlChecks::Check("<bizkeepalive><a>1</a></bizkeepalive>", readers);
                     }}),
    BrokenReaderName);

} // namespace
