/*
 * Checks a one-line message format that carries a sender, a receiver and a base64 body. Format
 * writes a line, Parse reads one leniently into a ProcessMessage, and DecodeBody turns the body
 * back into text as a separate step. ParseExact is the strict reader: it takes lines already in
 * canonical form, gives offsets into the caller's bytes, and can carry a ProcessLineHead from one
 * call to the next. The tests hold these readers to each other and to a regular expression, so
 * they must change together.
 */
#include "ProcessLine.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

TEST(ProcessLine, FormatsTheLineWithABase64Body)
{
    // The trailing newline is part of the body: 16 bytes give 24 base64 characters, the last byte
    // alone becoming "Cg==".
    EXPECT_EQ(ProcessLine::Format("Tovira", "Corvane", "<bizkeepalive/>\n"),
              QByteArray("TV: Sender:Tovira;Receiver:Corvane;Body:PGJpemtlZXBhbGl2ZS8+Cg==;"));
    // A null string still gets its Body marker and closing semicolon, without which Parse would
    // refuse the line.
    EXPECT_EQ(ProcessLine::Format("webprocess", "Corvane", QString()),
              QByteArray("TV: Sender:webprocess;Receiver:Corvane;Body:;"));
}

TEST(ProcessLine, ChineseBodyRoundTripsThroughUtf8)
{
    const QString body = QStringLiteral("<a>客服 你好</a>");
    ProcessMessage msg;
    ASSERT_TRUE(ProcessLine::Parse(ProcessLine::Format("Tovira", "crm_webprocess", body), &msg));
    EXPECT_EQ(msg.sender, "Tovira");
    EXPECT_EQ(msg.receiver, "crm_webprocess");
    // Parse leaves the body in base64, so the text can be compared only after DecodeBody.
    EXPECT_EQ(ProcessLine::DecodeBody(msg.body), body);
}

TEST(ProcessLine, LongBodyStaysOnOneLine)
{
    // 5000 bytes become 6668 base64 characters; an encoder that wraps its output, as MIME does at
    // 76, would break the message into several lines.
    const QByteArray line = ProcessLine::Format("Tovira", "Corvane", QString(5000, QChar('x')));
    EXPECT_FALSE(line.contains('\n'));
}

struct ParseCase
{
    const char* line;
    bool accepted;
    const char* sender;
    const char* receiver;
    const char* body;
};

// GoogleTest finds this by its name and argument types and prints the line in a failure; without
// it the parameter shows as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << c.line << '"';
}

class ProcessLineParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ProcessLineParse, ReadsAsTheSupervisorDoes)
{
    const ParseCase c = GetParam();
    ProcessMessage msg;
    ASSERT_EQ(ProcessLine::Parse(c.line, &msg), c.accepted) << c.line;
    if (c.accepted) {
        EXPECT_EQ(msg.sender, c.sender);
        EXPECT_EQ(msg.receiver, c.receiver);
        EXPECT_EQ(msg.body, c.body);
    }
}

// Blanks around markers and fields are dropped and a line end is allowed, but the prefix must
// stand at the first byte in upper case, and the semicolon after the body must be there.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessLineParse,
    ::testing::Values(
        ParseCase{"TV: Sender:Tovira;Receiver:Corvane;Body:QQ==;", true, "Tovira", "Corvane", "QQ=="},
        ParseCase{"TV: Sender:Tovira;Receiver:Corvane;Body:QQ==;\r\n", true, "Tovira", "Corvane", "QQ=="},
        ParseCase{"TV: Sender : a ; Receiver : b ; Body : ;", true, "a", "b", ""},
        ParseCase{"TV: Sender:Tovira;Receiver:Corvane;Body:QQ==", false, "", "", ""},
        ParseCase{"xTV: Sender:Tovira;Receiver:Corvane;Body:QQ==;", false, "", "", ""},
        ParseCase{"tv: Sender:Tovira;Receiver:Corvane;Body:QQ==;", false, "", "", ""},
        ParseCase{"Test: Message Pump Message Pump", false, "", "", ""},
        ParseCase{"", false, "", "", ""}));

TEST(ProcessLine, DecoderSkipsTheClosingSemicolon)
{
    EXPECT_EQ(ProcessLine::DecodeBody("PGJpemtlZXBhbGl2ZS8+Cg==;"), QString("<bizkeepalive/>\n"));
}

// The line pattern the reader used to be, for short lines where it still works.
TEST(ProcessLine, ReadsTrickyLinesAsTheLinePatternDid)
{
    // Each (.*) is greedy and the option lets it cross line breaks, so a field runs to the last
    // marker that still lets the rest match.
    static const QRegularExpression pattern(
        QStringLiteral("^Sender\\s*:(.*);\\s*Receiver\\s*:(.*);\\s*Body\\s*:(.*);"),
        QRegularExpression::DotMatchesEverythingOption);
    // The first line yields sender "a;Receiver:b;Body:c;d", receiver "e" and body "f". In the
    // sixth, the last Receiver has no Body after it, so the first one counts and the body is
    // "c;Receiver:d". The last literal is split, and its b written as \x62, because a hex escape
    // would swallow a following a or b.
    const char* lines[] = {
        "TV: Sender:a;Receiver:b;Body:c;d;Receiver:e;Body:f;g",
        "TV: Sender:a;Body:x;Receiver:b;",
        "TV: Sender:a;Receiver:b;Body:;Body:;",
        "TV: Sender:;Receiver:;Body:;",
        "TV: Sender:a;Receiver:b;Body:c",
        "TV: Sender:a;Receiver:b;Body:c;Receiver:d;",
        "TV: Sender:a;\tReceiver\t:b;\r\nBody :c ; ",
        "TV: Sender:a;ReceiverX:b;Body:c;",
        "TV: Sender:a;Receiver:b:Body:c;",
        "TV: Sender:a;;;Receiver:;;Body:;;;",
        "TV: Senders:a;Receiver:b;Body:c;",
        "TV: Sender :x; Receiver: ; Body :y;;",
        "TV: Sender:\xE5\xAE\xA2;Receiver:\xE6\x9C\x8D;Body:;",
        // Blanks beyond ASCII around the captures and at the line's end.
        ("TV: Sender:\xE3\x80\x80" "a\xC2\xA0;Receiver:\xC2\xA0\x62;Body:c\xE3\x80\x80;\xE3\x80\x80"),
    };
    for (const char* line : lines) {
        const QRegularExpressionMatch match =
            pattern.match(QString::fromUtf8(QByteArray(line).mid(4)).trimmed());
        ProcessMessage msg;
        ASSERT_EQ(ProcessLine::Parse(line, &msg), match.hasMatch()) << line;
        if (match.hasMatch()) {
            // QString::trimmed also strips U+00A0 and U+3000, so Parse has to drop them as well:
            // the last line must give a, b and c.
            EXPECT_EQ(msg.sender, match.captured(1).trimmed()) << line;
            EXPECT_EQ(msg.receiver, match.captured(2).trimmed()) << line;
            EXPECT_EQ(msg.body, match.captured(3).trimmed()) << line;
        }
    }
}

namespace {
// A valid line whose text, without the line end, is exactly size bytes.
QByteArray LineOfSize(int size)
{
    // The head is 40 bytes and the closing semicolon one, so the body gets size - 41; a size below
    // 41 cannot be met.
    const QByteArray head("TV: Sender:Tovira;Receiver:Corvane;Body:");
    return head + QByteArray(size - head.size() - 1, 'Q') + ';';
}
} // namespace

TEST(ProcessLine, LongestLineIsReadAndALongerOneRefused)
{
    // Lines of a few megabytes were once lost to the pattern engine's limit.
    ProcessMessage msg;
    ASSERT_TRUE(ProcessLine::Parse(LineOfSize(6 * 1024 * 1024), &msg));
    EXPECT_EQ(msg.sender, QStringLiteral("Tovira"));
    EXPECT_EQ(msg.body.size(), 6 * 1024 * 1024 - 41);

    const QByteArray longest = LineOfSize(ProcessLine::kMaxLineBytes);
    EXPECT_TRUE(ProcessLine::Parse(longest, &msg));
    EXPECT_EQ(msg.receiver, QStringLiteral("Corvane"));
    // The limit counts the content without its line end, so these two extra bytes do not push the
    // line over it. A null message asks just whether the line parses.
    EXPECT_TRUE(ProcessLine::Parse(longest + "\r\n", nullptr));
    EXPECT_EQ(ProcessLine::ContentSize(longest + "\r\n"), ProcessLine::kMaxLineBytes);
    EXPECT_FALSE(ProcessLine::Parse(LineOfSize(ProcessLine::kMaxLineBytes + 1), nullptr));
}

TEST(ProcessLine, ManySeparatorsAndMarkers)
{
    // A backtracking reader gives up on these.
    const QByteArray semicolons = "TV: Sender:a" + QByteArray(2 * 1024 * 1024, ';') + "Receiver:b;Body:c;";
    ProcessMessage msg;
    // The sender takes all but the last semicolon, which separates it from Receiver; rescanning
    // the rest from each one would take quadratic time.
    ASSERT_TRUE(ProcessLine::Parse(semicolons, &msg));
    EXPECT_EQ(msg.receiver, QStringLiteral("b"));
    EXPECT_FALSE(ProcessLine::Parse("TV: Sender:a" + QByteArray(2 * 1024 * 1024, ';') + "Body:c", nullptr));
    const QByteArray markers = "TV: Sender:a" + QByteArray(";Receiver:").repeated(200000) + ";";
    EXPECT_FALSE(ProcessLine::Parse(markers, nullptr));
}

// The supervisor passes exact lines on as they stand, so an exact line must be
// byte for byte what it would have made of the fields Parse gives.
TEST(ProcessLine, ExactLinesAreTheOnesTheSupervisorWouldWriteAnyway)
{
    // False means not canonical, not unreadable: a blank beside a field, a tail or a byte beyond
    // ASCII is enough. With two Receiver markers the sender is "a;Receiver:b" and the receiver
    // "c".
    const struct
    {
        QByteArray line;
        bool exact;
    } cases[] = {
        {"TV: Sender:Tovira;Receiver:Corvane;Body:QQ==;", true},
        {"TV: Sender:Tovira;Receiver:Corvane;Body:QQ==;\n", true},
        {"TV: Sender:Tovira;Receiver:Corvane;Body:QQ==;\r\n", true},
        {"TV: Sender:;Receiver:;Body:;", true},
        // Markers inside the fields: each field runs to the last marker that still fits.
        {"TV: Sender:a;Receiver:b;Receiver:c;Body:d;", true},
        {"TV: Sender:a;Receiver:b;Body:c;Body:d;", true},
        {"TV: Sender:a b;Receiver:c;Body:d;", true},
        {"TV: Sender:Tovira;Receiver:Corvane;Body:QQ==; ", false},
        {"TV: Sender:Tovira;Receiver:Corvane;Body:QQ==;tail", false},
        {"TV: Sender:Tovira;Receiver:Corvane;Body:QQ==;\r\r\n", false},
        {"TV:  Sender:Tovira;Receiver:Corvane;Body:QQ==;", false},
        {"TV: Sender :Tovira;Receiver:Corvane;Body:QQ==;", false},
        {"TV: Sender: Tovira;Receiver:Corvane;Body:QQ==;", false},
        {"TV: Sender:Tovira ;Receiver:Corvane;Body:QQ==;", false},
        {"TV: Sender:Tovira; Receiver:Corvane;Body:QQ==;", false},
        {"TV: Sender:Tovira;Receiver:Corvane ;Body:QQ==;", false},
        {"TV: Sender:Tovira;Receiver:Corvane;Body: QQ==;", false},
        {"TV: Sender:Tovira;Receiver:Corvane;Body:QQ== ;", false},
        {"TV: Sender:\xE5\xAE\xA2;Receiver:Corvane;Body:QQ==;", false},
        {"TV: Sender:Tovira;Receiver:Corvane;Body:QQ==", false},
        {"TV:Sender:Tovira;Receiver:Corvane;Body:QQ==;", false},
        {"Test: Message Pump Message Pump", false},
        {LineOfSize(ProcessLine::kMaxLineBytes) + "\n", true},
        {LineOfSize(ProcessLine::kMaxLineBytes + 1), false},
    };
    for (const auto& c : cases) {
        const QByteArray shown = c.line.left(60);
        ProcessLineFields fields;
        ASSERT_EQ(ProcessLine::ParseExact(c.line.constData(), c.line.size(), &fields), c.exact) << shown.constData();
        if (!c.exact)
            continue;
        ProcessMessage msg;
        ASSERT_TRUE(ProcessLine::Parse(c.line, &msg)) << shown.constData();
        // The size leaves out the line end, so left(fields.size) below is the bare message.
        EXPECT_EQ(fields.size, ProcessLine::ContentSize(c.line));
        // The fields are offsets and lengths into the line, not copies. Latin-1 is enough to read
        // them, since the non-ASCII case is refused above.
        EXPECT_EQ(QString::fromLatin1(c.line.mid(fields.senderAt, fields.senderSize)), msg.sender);
        EXPECT_EQ(QString::fromLatin1(c.line.mid(fields.receiverAt, fields.receiverSize)), msg.receiver);
        const QString rebuilt = "TV: Sender:" + msg.sender + ";Receiver:" + msg.receiver + ";Body:" + msg.body + ";";
        EXPECT_TRUE(rebuilt.toUtf8() == c.line.left(fields.size)) << shown.constData();
    }
}

// A line that starts as the writer's last exact line did is read from its body
// on: it must come out as a full reading would.
TEST(ProcessLine, LineWithTheStartOfTheLastExactLineReadsAsAFullReading)
{
    const QByteArray first = "TV: Sender:Tovira;Receiver:Corvane;Body:QQ==;\n";
    const QByteArray head = "TV: Sender:Tovira;Receiver:Corvane;Body:";
    QList<QByteArray> rests = {
        "Qg==;\n", "Qg==;\r\n", "Qg==;", ";", "a;b;", "Qg==; ", "Qg==;tail", " Qg==;", "Qg== ;", "\tQg==;",
        "\xE5\xAE\xA2;", "Qg==", "", "a;Receiver:x;Body:y;", "a; Body:y;", "Qg==;\r\r\n",
    };
    // Longer bodies with a ";" or a byte beyond ASCII at each place of a few
    // words (read sixteen, eight and one byte at a time).
    for (int at = 0; at < 27; ++at) {
        // 27 bytes make room for a step of each width: 16 + 8 + 3 single ones.
        QByteArray body(27, 'Q');
        rests << (body + ";\n") << QByteArray(body).replace(at, 1, ";") + ";\n"
              << QByteArray(body).replace(at, 1, "\x80") + ";\n";
    }
    for (const QByteArray& rest : rests) {
        const QByteArray line = head + rest;
        SCOPED_TRACE(line.constData());
        // A fresh memory for each line, because ParseExact can replace the head it is given with
        // that of the line it reads.
        ProcessLineHead last;
        ASSERT_TRUE(ProcessLine::ParseExact(first.constData(), first.size(), nullptr, &last));
        EXPECT_EQ(last.head, head);
        ProcessLineFields full;
        ProcessLineFields fromHead;
        const bool exact = ProcessLine::ParseExact(line.constData(), line.size(), &full);
        ASSERT_EQ(ProcessLine::ParseExact(line.constData(), line.size(), &fromHead, &last), exact);
        if (!exact)
            continue;
        // A shared start does not settle the sender: with "a;Receiver:x;Body:y;" behind the head,
        // the later markers win and the sender grows from 6 bytes to 30,
        // "Tovira;Receiver:Corvane;Body:a".
        EXPECT_EQ(fromHead.senderAt, full.senderAt);
        EXPECT_EQ(fromHead.senderSize, full.senderSize);
        EXPECT_EQ(fromHead.receiverAt, full.receiverAt);
        EXPECT_EQ(fromHead.receiverSize, full.receiverSize);
        EXPECT_EQ(fromHead.size, full.size);
    }
    // Another start is read in full and becomes the one remembered.
    ProcessLineHead last;
    const QByteArray other = "TV: Sender:webprocess;Receiver:record_webprocess;Body:QQ==;\n";
    ASSERT_TRUE(ProcessLine::ParseExact(first.constData(), first.size(), nullptr, &last));
    ProcessLineFields fields;
    ASSERT_TRUE(ProcessLine::ParseExact(other.constData(), other.size(), &fields, &last));
    EXPECT_EQ(other.mid(fields.receiverAt, fields.receiverSize), QByteArray("record_webprocess"));
    EXPECT_EQ(last.head, QByteArray("TV: Sender:webprocess;Receiver:record_webprocess;Body:"));

    // A remembered start holding NUL bytes is compared in full, not up to its
    // first NUL: a line that only shares the part before it is read afresh.
    QByteArray nulFirst = "TV: Sender:webproces";
    // Appended as an array, since a string literal would be taken to end at its first NUL.
    nulFirst += QByteArray(16, '\0');
    nulFirst += "s;Receiver:record_webprocess;Body:QQ==;\n";
    ProcessLineHead nulLast;
    ASSERT_TRUE(ProcessLine::ParseExact(nulFirst.constData(), nulFirst.size(), nullptr, &nulLast));
    QByteArray next = "TV: Sender:webprocess;Receiver:record_webprocess;Body:";
    // The remembered head is 70 bytes and this line's own is 54, with the first 20 in common. The
    // NULs make the line longer than the remembered head, so length alone does not rule out a
    // match.
    next += QByteArray(51, '\0');
    next += "Qg==;\r\n";
    ProcessLineFields afterNul;
    ProcessLineFields alone;
    // Read without a memory, as the reference for the size: 54 + 51 + 5 bytes, line end left out,
    // make 110.
    ASSERT_TRUE(ProcessLine::ParseExact(next.constData(), next.size(), &alone));
    ASSERT_TRUE(ProcessLine::ParseExact(next.constData(), next.size(), &afterNul, &nulLast));
    // Offsets taken over from the remembered head would give a sender of 26 bytes here instead of
    // 10.
    EXPECT_EQ(next.mid(afterNul.senderAt, afterNul.senderSize), QByteArray("webprocess"));
    EXPECT_EQ(next.mid(afterNul.receiverAt, afterNul.receiverSize), QByteArray("record_webprocess"));
    EXPECT_EQ(afterNul.size, alone.size);
}
