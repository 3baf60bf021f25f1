#include "LineBuffer.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>

// The line reader every program uses on another's output.
namespace {

// Feeds the text in pieces of the given size and notes what comes out:
// lines as they are, "!" and the head for each line too long.
QStringList Feed(LineBuffer* buffer, const QByteArray& text, int piece, int* mostHeld = nullptr)
{
    QStringList out;
    for (int at = 0; at < text.size(); at += piece) {
        const QByteArray part = text.mid(at, piece);
        std::memcpy(buffer->Space(part.size() + 7), part.constData(), size_t(part.size()));
        buffer->Added(part.size());
        if (mostHeld)
            *mostHeld = std::max(*mostHeld, buffer->Held());
        const char* line = nullptr;
        int size = 0;
        for (LineBuffer::Result next; (next = buffer->Next(&line, &size)) != LineBuffer::NeedMore;)
            out.append((next == LineBuffer::TooLong ? "!" : "") + QString::fromLatin1(line, size));
    }
    return out;
}

} // namespace

TEST(LineBuffer, LinesComeWholeWhateverPiecesTheyArriveIn)
{
    for (const int piece : {1, 3, 64}) {
        LineBuffer buffer(16);
        EXPECT_EQ(Feed(&buffer, "a\nbb\r\n\nccc", piece), (QStringList{"a\n", "bb\r\n", "\n"})) << piece;
        const char* line = nullptr;
        int size = 0;
        ASSERT_TRUE(buffer.Rest(&line, &size));
        EXPECT_EQ(QByteArray(line, size), "ccc");
        EXPECT_FALSE(buffer.Rest(&line, &size));
    }
}

// A line that outgrows the bound is reported once and dropped up to its end;
// the buffer never holds much more than the bound; the next line comes whole.
TEST(LineBuffer, ALineBeyondTheBoundIsDroppedAndTheBufferStaysSmall)
{
    LineBuffer buffer(16);
    int mostHeld = 0;
    const QByteArray text = "first\n" + QByteArray(100, 'x') + "\nnext\n" + QByteArray(40, 'y');
    const QStringList out = Feed(&buffer, text, 4, &mostHeld);
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(out[0], "first\n");
    EXPECT_TRUE(out[1].startsWith("!xxxxxxxxxxxxxxxxx")) << out[1].toStdString(); // beyond 16, as far as it came
    EXPECT_EQ(out[2], "next\n");
    EXPECT_TRUE(out[3].startsWith("!yyyyyyyyyyyyyyyyy")) << out[3].toStdString();
    EXPECT_LE(mostHeld, 16 + 4 + 4);
    const char* line = nullptr;
    int size = 0;
    EXPECT_FALSE(buffer.Rest(&line, &size)); // the rest of a dropped line stays dropped
    // In one piece, line end and all, a long line is handed on as it is.
    LineBuffer whole(16);
    EXPECT_EQ(Feed(&whole, QByteArray(30, 'z') + "\n", 64), QStringList{QString(30, 'z') + "\n"});
}
