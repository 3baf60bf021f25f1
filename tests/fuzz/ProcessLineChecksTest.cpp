// The process line's checks refuse what a broken reader or writer makes of a line.
#include "BrokenReadersTest.h"
#include "ProcessLineChecks.h"

namespace {

// An exact line whose body is "c".
const char kLine[] = "TV: Sender:webprocess;Receiver:record_webprocess;Body:Yw==;";
// Another line's start, then that line.
const char kTwoLines[] = "TV: Sender:webprocess;Receiver:record_webprocess;Body:QQ==;\n"
                         "TV: Sender:webprocess;Receiver:record_webprocess;Body:Yw==;";

// Each case below gives a name, the refusal expected, the input and a change that spoils one of
// the real readers.
const BrokenReaderCases<ProcessLineChecks::Readers> LineFormCase{&ProcessLineChecks::Real, &ProcessLineChecks::Check};

TV_BROKEN_READERS_SUITE(ProcessLineChecksRefuse)

INSTANTIATE_TEST_SUITE_P(, ProcessLineChecksRefuse,
    ::testing::Values(
        LineFormCase("OtherwiseAfterAnotherStart", "a line reads otherwise after another line's start", kTwoLines,
                     [](ProcessLineChecks::Readers& r) {
                         // The capture copies the real reader before the assignment replaces it,
                         // so the wrapper calls the original and not itself.
                         r.parseExact = [real = r.parseExact](const char* line, int size, ProcessLineFields* fields,
                                                              ProcessLineHead* last) {
                             const bool exact = real(line, size, fields, last);
                             // CheckExact reads three times: once without last, once without
                             // fields, and once with both. Flipping only the third makes it differ
                             // from the first.
                             return fields && last ? !exact : exact;
                         };
                     }),
        LineFormCase("NamesElsewhereAfterAnotherStart", "a line's names stand elsewhere after another line's start", kTwoLines,
                     [](ProcessLineChecks::Readers& r) {
                         r.parseExact = [real = r.parseExact](const char* line, int size, ProcessLineFields* fields,
                                                              ProcessLineHead* last) {
                             const bool exact = real(line, size, fields, last);
                             // Exactness stays as it was, so the first comparison passes and only
                             // the one on positions can refuse.
                             if (fields && last)
                                 ++fields->senderAt;
                             return exact;
                         };
                     }),
        LineFormCase("ExactLineUnparsed", "an exact line does not parse", kTwoLines,
                     [](ProcessLineChecks::Readers& r) { r.parse = [](const QByteArray&, ProcessMessage*) { return false; }; }),
        LineFormCase("ExactLineOtherFields", "an exact line is not what its fields make", kTwoLines,
                     [](ProcessLineChecks::Readers& r) {
                         // The line still parses, but "record_webprocess" comes back as
                         // "record_webproces", so the rebuilt line is a byte short of the one
                         // read.
                         r.parse = [real = r.parse](const QByteArray& line, ProcessMessage* message) {
                             const bool parsed = real(line, message);
                             message->receiver.chop(1);
                             return parsed;
                         };
                     }),
        LineFormCase("FormattedLineUnparsable", "a formatted line does not parse", kLine,
                     [](ProcessLineChecks::Readers& r) {
                         // CheckExact does not use format, so the exact line passes there first.
                         // This text has no sender, receiver or body for parse to find.
                         r.format = [](const QString&, const QString&, const QString&) { return QByteArray("TV: "); };
                     }),
        LineFormCase("FormattedBodyLeftOut", "a formatted line reads back otherwise", kLine,
                     [](ProcessLineChecks::Readers& r) {
                         // The names pass through untouched, so what differs is the body: "c" went
                         // in and an empty text is read back.
                         r.format = [real = r.format](const QString& sender, const QString& receiver, const QString&) {
                             return real(sender, receiver, QString());
                         };
                     })),
    BrokenReaderName);

} // namespace
