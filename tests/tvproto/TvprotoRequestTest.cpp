/*
 * Checks the XML that the request classes build for Corvane. Two tests read the text back with
 * ProcessXmlReader and compare values; the middle one compares the exact text, so spacing and
 * element order count there.
 */
#include "RequestGotoUrl.h"
#include "RequestLoginInfo.h"
#include "RequestLogoutInfo.h"
#include "RequestWxGetAdaptStatus.h"

#include "ProcessXmlReader.h"

#include <gtest/gtest.h>

namespace {

TEST(RequestXmlTest, LoginInfoCarriesTheFourValuesCorvaneReads)
{
    RequestLoginInfo request;
    request.UserName(QStringLiteral("8001"));
    // These characters have a meaning in XML, so the password comes back unchanged only if MakeXml
    // escapes it.
    request.Password(QStringLiteral("p<&>w"));
    request.ConnectService(QStringLiteral("im.example"));
    request.Port(QStringLiteral("1890"));
    const QString xml = request.MakeXml();
    EXPECT_EQ(ProcessXmlReader::MessageKind(xml), QStringLiteral("bizlogininfo"));
    const QMap<QString, QString> children = ProcessXmlReader::ChildTexts(xml);
    EXPECT_EQ(children.value(QStringLiteral("username")), QStringLiteral("8001"));
    EXPECT_EQ(children.value(QStringLiteral("password")), QStringLiteral("p<&>w"));
    // The value set by ConnectService travels in an element named "servers".
    EXPECT_EQ(children.value(QStringLiteral("servers")), QStringLiteral("im.example"));
    EXPECT_EQ(children.value(QStringLiteral("port")), QStringLiteral("1890"));
}

TEST(RequestXmlTest, GotoUrlAndLogoutHaveTheSystemsTextForm)
{
    RequestGotoUrl gotoUrl;
    gotoUrl.SetUrl(QStringLiteral("http://crm.example/a?b=1&c=2"));
    gotoUrl.SetWidth(QStringLiteral("1024"));
    gotoUrl.SetHeight(QStringLiteral("768"));
    // Children are indented by one space, the text ends with a newline, and the & of the address
    // becomes &amp;. A request without values shrinks to a single self-closing element.
    EXPECT_EQ(gotoUrl.MakeXml(), QStringLiteral("<bizrequestgotourl>\n"
                                                " <url>http://crm.example/a?b=1&amp;c=2</url>\n"
                                                " <width>1024</width>\n"
                                                " <height>768</height>\n"
                                                "</bizrequestgotourl>\n"));
    EXPECT_EQ(RequestLogoutInfo().MakeXml(), QStringLiteral("<bizlogoutinfo/>\n"));
}

TEST(RequestXmlTest, AdaptStatusCarriesTheRequestId)
{
    RequestWxGetAdaptStatus request;
    request.SetReq(QStringLiteral("0123456789abcdef0123456789abcdef"));
    // The id is expected as an attribute of the root element, not as a child element.
    EXPECT_EQ(ProcessXmlReader::RootAttribute(request.MakeXml(), QStringLiteral("req")),
              QStringLiteral("0123456789abcdef0123456789abcdef"));
}

} // namespace
