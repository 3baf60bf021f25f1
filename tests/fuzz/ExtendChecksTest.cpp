// The extension folder's check refuses card options read past the nesting bound.
#include "BrokenReadersTest.h"
#include "ExtendChecks.h"

namespace {

TV_BROKEN_READERS_SUITE(ExtendChecksRefuse)

INSTANTIATE_TEST_SUITE_P(, ExtendChecksRefuse,
    ::testing::Values(BrokenReader{
        // A reader without the bound holds options of any document.
        "OptionsOfADocumentTooDeep", "card options were read from XML the nesting bound refuses",
        [](bool broken) {
            ExtendChecks::Readers readers = ExtendChecks::Real();
            if (broken)
                readers.heldFields = [](const QString&, const QString&) { return QSet<QString>{QStringLiteral("item")}; };
            ExtendChecks::Check("carditems.xml\n<items><item name=\"a\"/></items>", readers);
        }}),
    BrokenReaderName);

} // namespace
