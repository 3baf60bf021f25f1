// The line readers' checks refuse what a broken reader makes of a stream.
#include "BrokenReadersTest.h"
#include "LineReadersChecks.h"

#include <memory>

namespace {


// No piece sizes: the text comes in pieces of 64 bytes.
QByteArray Whole(const QByteArray& text)
{
    // A first byte of 0 announces no sizes, so SplitPieces falls back to 64 and the text starts
    // right behind it. The short texts used here thus arrive in one piece.
    return QByteArray(1, '\0') + text;
}

// Each case below gives its name, the message expected, the input for Check and the change that
// breaks one of the real readers.
const BrokenReaderCases<LineReadersChecks::Readers> LineCase{&LineReadersChecks::Real, &LineReadersChecks::Check};

// Corvane's reader with its lines passed through keep: a line keep refuses
// is not handed out, and the reader goes on to the next.
void FilterLines(LineReadersChecks::Readers& readers, std::function<bool(int index)> keep)
{
    // Shared, because the count has to go on from one call of next to the following one, and
    // copies of the std::function must use the same count.
    auto index = std::make_shared<int>(0);
    // real is copied before the assignment takes effect, so the new function calls the old one and
    // not itself.
    readers.next = [index, keep, real = readers.next](LineBuffer* buffer, const char** line, int* size) {
        for (;;) {
            const LineBuffer::Result result = real(buffer, line, size);
            // Only lines are counted; the other results pass straight through, as NeedMore must
            // for Check's loop to end. With "a\nb\n", refusing index 0 leaves "b", which matches
            // at 1 and skips the short "a". Refusing index 1 leaves "a", and "b" is missed only by
            // the loop after the last match.
            if (result != LineBuffer::Line || keep((*index)++))
                return result;
        }
    };
}

TV_BROKEN_READERS_SUITE(LineReadersChecksRefuse)

INSTANTIATE_TEST_SUITE_P(, LineReadersChecksRefuse,
    ::testing::Values(
        // Pieces of 10 bytes of a line that never ends: a buffer eight times
        // the bound keeps what it should have dropped.
        LineCase("HoldsBeyondTheBound", "a reader holds more than the bound and one read",
                 QByteArray("\x01\x09", 2) + QByteArray(200, 'a'),
                 [](LineReadersChecks::Readers& r) { r.buffer = [](int bound) { return std::make_unique<LineBuffer>(8 * bound); }; }),
        LineCase("LineNotInTheInput", "a line came out that the input did not hold there", Whole("a\nb\n"),
                 [](LineReadersChecks::Readers& r) {
                     // The size of 2 includes the line end, so Check sees "z", which the input
                     // does not hold. The text is static because the caller reads it through the
                     // pointer after this function has returned.
                     r.next = [real = r.next](LineBuffer* buffer, const char** line, int* size) {
                         const LineBuffer::Result result = real(buffer, line, size);
                         if (result == LineBuffer::Line) {
                             static const char other[] = "z\n";
                             *line = other;
                             *size = 2;
                         }
                         return result;
                     };
                 }),
        LineCase("FirstLineLost", "a line within the bound was lost", Whole("a\nb\n"),
                 [](LineReadersChecks::Readers& r) { FilterLines(r, [](int index) { return index != 0; }); }),
        LineCase("LastLineLost", "a line within the bound was lost at the end", Whole("a\nb\n"),
                 [](LineReadersChecks::Readers& r) { FilterLines(r, [](int index) { return index == 0; }); }),
        LineCase("ClientReadsOtherLines", "the client's reader reads other lines than Corvane's", Whole("a\nb\n"),
                 [](LineReadersChecks::Readers& r) {
                     // Check calls this once for each piece, and this text is a single piece, so
                     // just "a" is lost. The client then has "b" where Corvane's reader had "a"
                     // and "b".
                     r.takeLines = [real = r.takeLines](LineBuffer* buffer, bool ended) {
                         QList<QByteArray> lines = real(buffer, ended);
                         if (!lines.isEmpty())
                             lines.removeFirst();
                         return lines;
                     };
                 }),
        LineCase("ClientLosesTheRest", "the client's reader lost the last line", Whole("a\nrest"),
                 [](LineReadersChecks::Readers& r) {
                     // The real reader is never told that the input ended, so it keeps "rest"
                     // back. The lines before it still agree with Corvane's, and only the check of
                     // the last line fails.
                     r.takeLines = [real = r.takeLines](LineBuffer* buffer, bool) { return real(buffer, false); };
                 }),
        LineCase("WebTakesOtherCommands", "the web-page program's reader takes other commands",
                 Whole("TV: open\nTV: close\n"),
                 [](LineReadersChecks::Readers& r) {
                     // commandOf stays the real one, so the expected list still holds what this
                     // reader leaves out.
                     r.takeCommands = [real = r.takeCommands](LineBuffer* buffer, bool ended,
                                                              const std::function<void(const QString&)>& take) {
                         // Filters in the callback, after the real reader has done its work, so
                         // the buffer is emptied just as it would be otherwise.
                         real(buffer, ended, [&take](const QString& command) {
                             if (command != QLatin1String("close"))
                                 take(command);
                         });
                     };
                 })),
    BrokenReaderName);

} // namespace
