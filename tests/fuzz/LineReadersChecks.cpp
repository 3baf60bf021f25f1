/*
 * Runs the same text, cut into the same pieces, through three readers, each with a fresh buffer
 * because reading uses the buffer up. Corvane's lines are judged against the input itself, the
 * client's lines against Corvane's, and the web-page program's commands against the client's
 * lines. A fault in an earlier reader is therefore reported before the later ones are compared.
 */
#include "LineReadersChecks.h"

#include "DispathThread.h"
#include "FuzzSupport.h"
#include "engine/KeepAliveReader.h"

#include <algorithm>
#include <cstring>

namespace {

using LineReadersChecks::kBound;

// sizes is never empty when SplitPieces returns, and each size is at least 1; Feed relies on both
// for its remainder and to move forward.
struct Pieces
{
    QList<int> sizes;
    QByteArray text;
};

Pieces SplitPieces(const QByteArray& input)
{
    Pieces pieces;
    // The first byte gives 0 to 8 sizes and each following byte a size from 1 to 97. The bytes 1,
    // 9 mean one size, 1 + 9 = 10, with the text starting at the third byte. An input that ends
    // within the sizes leaves the text empty.
    const int count = input.isEmpty() ? 0 : std::min(8, int(static_cast<unsigned char>(input.at(0)) % 9));
    for (int i = 1; i <= count && i < input.size(); ++i)
        pieces.sizes.append(1 + static_cast<unsigned char>(input.at(i)) % 97);
    pieces.text = input.mid(1 + count);
    if (pieces.sizes.isEmpty())
        pieces.sizes.append(64);
    return pieces;
}

// Feeds the text in its pieces; after each, take() reads what it can.
template <class Take>
void Feed(LineBuffer* buffer, const Pieces& pieces, Take take)
{
    int piece = 0;
    for (int at = 0; at < pieces.text.size(); ++piece) {
        // The sizes are used in turn, over and over, and the last piece is cut to what is left.
        const int size = std::min(pieces.sizes.at(piece % pieces.sizes.size()), pieces.text.size() - at);
        std::memcpy(buffer->Space(size), pieces.text.constData() + at, size_t(size));
        buffer->Added(size);
        at += size;
        // Measured before take() runs, so the new piece counts on top of what earlier turns left.
        // With pieces of 10 bytes the limit is 48 + 10 + 1 = 59.
        if (buffer->Held() > kBound + size + 1)
            FuzzSupport::Fail("a reader holds more than the bound and one read");
        // The argument is true for the last piece only. An empty text has no pieces, so take() is
        // then not called at all.
        take(at == pieces.text.size());
    }
}

} // namespace

namespace LineReadersChecks {

Readers Real()
{
    return {[](int bound) { return std::make_unique<LineBuffer>(bound); },
            [](LineBuffer* buffer, const char** line, int* size) { return buffer->Next(line, size); },
            &KeepAliveReader::TakeLines, &DispathThread::TakeCommands, &DispathThread::CommandOf};
}

void Check(const QByteArray& input, const Readers& readers)
{
    const Pieces pieces = SplitPieces(input);
    QList<QByteArray> lines = pieces.text.split('\n');
    // The part after the last line end: "a\nrest" leaves "a" in lines and "rest" here, and a text
    // that ends in a line end leaves it empty.
    const QByteArray rest = lines.takeLast();

    // Corvane's way: whole lines with their ends, too long ones reported.
    const std::unique_ptr<LineBuffer> corvane = readers.buffer(kBound);
    QList<QByteArray> read;
    Feed(corvane.get(), pieces, [&](bool) {
        const char* line = nullptr;
        int length = 0;
        // Results other than Line and NeedMore are passed over, and reading goes on behind them.
        // The length counts the line end, hence the 1 taken off.
        for (LineBuffer::Result next; (next = readers.next(corvane.get(), &line, &length)) != LineBuffer::NeedMore;) {
            if (next == LineBuffer::Line)
                read.append(QByteArray(line, length - 1));
        }
    });
    int from = 0;
    for (const QByteArray& line : read) {
        const int at = lines.indexOf(line, from);
        if (at < 0)
            FuzzSupport::Fail("a line came out that the input did not hold there");
        for (int skipped = from; skipped < at; ++skipped) {
            if (lines.at(skipped).size() <= kBound)
                FuzzSupport::Fail("a line within the bound was lost");
        }
        from = at + 1;
    }
    for (int skipped = from; skipped < lines.size(); ++skipped) {
        if (lines.at(skipped).size() <= kBound)
            FuzzSupport::Fail("a line within the bound was lost at the end");
    }

    // The client's: the same lines, and the rest once the input ends.
    const std::unique_ptr<LineBuffer> client = readers.buffer(kBound);
    QList<QByteArray> clientLines;
    Feed(client.get(), pieces, [&](bool ended) { clientLines += readers.takeLines(client.get(), ended); });
    if (clientLines.mid(0, read.size()) != read)
        FuzzSupport::Fail("the client's reader reads other lines than Corvane's");
    // value() gives an empty array when the client returned no further line, so a lost rest shows
    // up as a difference. An empty rest, or one beyond the bound, is not asked for.
    if (rest.size() <= kBound && !rest.isEmpty() && clientLines.value(read.size()) != rest)
        FuzzSupport::Fail("the client's reader lost the last line");

    // The web-page program's: the commands of those lines.
    const std::unique_ptr<LineBuffer> web = readers.buffer(kBound);
    QStringList commands;
    Feed(web.get(), pieces, [&](bool ended) {
        readers.takeCommands(web.get(), ended, [&commands](const QString& cmd) { commands.append(cmd); });
    });
    QStringList expected;
    for (const QByteArray& line : clientLines) {
        const QString cmd = readers.commandOf(line);
        // Null means the line is no command; a command that is empty but not null still counts.
        if (!cmd.isNull())
            expected.append(cmd);
    }
    if (commands != expected)
        FuzzSupport::Fail("the web-page program's reader takes other commands");
}

} // namespace LineReadersChecks
