/*
 * Fixes the exact XML that two message classes build and checks how it is read back. MakeXml gives
 * the text, ProcessLine::Format wraps it as the Base64 body of a line, and ProcessXmlReader takes
 * the root name, attributes and children out again.
 */
#include <gtest/gtest.h>

#include "ProcessLine.h"
#include "ProcessXmlReader.h"
#include "RequestKeepLive.h"
#include "ResponseSimple.h"

TEST(SupervisorMessages, KeepAliveIsTheEmptyElementAndItsLineIsFixed)
{
    RequestKeepLive keepAlive;
    EXPECT_EQ(keepAlive.MakeXml(), QStringLiteral("<bizkeepalive/>\n"));
    EXPECT_EQ(keepAlive.ClassName(), QStringLiteral("RequestKeepLive"));
    // The line end of the XML belongs to the body: 16 bytes make 24 Base64 characters, the last
    // two of them padding.
    EXPECT_EQ(ProcessLine::Format("Corvane", "Tovira", keepAlive.MakeXml()),
              QByteArray("TV: Sender:Corvane;Receiver:Tovira;Body:PGJpemtlZXBhbGl2ZS8+Cg==;"));
}

TEST(SupervisorMessages, RequestIdStartsEmpty)
{
    RequestKeepLive keepAlive;
    EXPECT_TRUE(keepAlive.GetReq().isEmpty());
    keepAlive.SetReq("r1");
    EXPECT_EQ(keepAlive.GetReq(), QStringLiteral("r1"));
}

TEST(SupervisorMessages, ResponseSimpleHasFourLinesWithEscapedText)
{
    ResponseSimple response;
    response.SetReq("a1");
    response.SetStateCode(200);
    response.SetReason("ok");
    EXPECT_EQ(response.MakeXml(), QStringLiteral("<bizresponse req=\"a1\">\n"
                                                 " <statecode>200</statecode>\n"
                                                 " <reason>ok</reason>\n"
                                                 "</bizresponse>\n"));
    EXPECT_EQ(response.ClassName(), QStringLiteral("ResponseSimple"));

    response.SetReq("a\"<");
    response.SetReason("x<&>y");
    // Checked by reading it back, so the test requires the text to survive in attribute and
    // element without fixing which escapes are used.
    const QString xml = response.MakeXml();
    EXPECT_EQ(ProcessXmlReader::RootAttribute(xml, "req"), QStringLiteral("a\"<"));
    EXPECT_EQ(ProcessXmlReader::ChildTexts(xml).value("reason"), QStringLiteral("x<&>y"));
}

TEST(SupervisorMessages, ReaderTakesKindAndChildren)
{
    const QString login = "<bizlogininfo><username> u1 </username><password>p</password>"
                          "<port>1</port><port>2</port></bizlogininfo>";
    EXPECT_EQ(ProcessXmlReader::MessageKind(login), QStringLiteral("bizlogininfo"));
    // Child texts come back trimmed, and of two children with one name the later wins: port is 2,
    // not 1. Text that does not parse gives empty results instead of an error.
    const QMap<QString, QString> children = ProcessXmlReader::ChildTexts(login);
    EXPECT_EQ(children.value("username"), QStringLiteral("u1"));
    EXPECT_EQ(children.value("port"), QStringLiteral("2"));
    EXPECT_FALSE(children.contains("servers"));
    EXPECT_EQ(ProcessXmlReader::MessageKind("<BizKeepAlive/>"), QStringLiteral("BizKeepAlive"));
    EXPECT_TRUE(ProcessXmlReader::MessageKind("not xml <").isEmpty());
    EXPECT_TRUE(ProcessXmlReader::ChildTexts("not xml <").isEmpty());
}
