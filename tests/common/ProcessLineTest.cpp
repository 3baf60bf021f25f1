#include "ProcessLine.h"

#include <gtest/gtest.h>

TEST(ProcessLine, FormatsTheLineWithABase64Body)
{
    EXPECT_EQ(ProcessLine::Format("Tovira", "Corvane", "<bizkeepalive/>\n"),
              QByteArray("TV: Sender:Tovira;Receiver:Corvane;Body:PGJpemtlZXBhbGl2ZS8+Cg==;"));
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
    EXPECT_EQ(ProcessLine::DecodeBody(msg.body), body);
}

TEST(ProcessLine, LongBodyStaysOnOneLine)
{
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
