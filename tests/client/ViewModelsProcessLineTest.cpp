/*
 * Starts a helper program as a separate process and checks the line it writes for a login or a
 * page request. Two tests compare the output byte for byte with a line built here, then decode its
 * Base64 body and read the XML fields one by one. The second step matters because both sides may
 * build the XML with the same code, and then the comparison alone would not notice a wrong field.
 */
#include "RequestGotoUrl.h"
#include "RequestLoginInfo.h"
#include "TvTestTime.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDomDocument>
#include <QFileInfo>
#include <QProcess>

namespace {

// Runs the line probe and returns what it wrote to standard output.
QByteArray RunProbe(const QStringList& args)
{
    // The helper must lie beside the test program. If it does not, the path is reported as a
    // failure and the output is empty.
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/viewmodels_line_probe");
    if (!QFileInfo::exists(probe)) {
        ADD_FAILURE() << "missing " << probe.toStdString();
        return {};
    }
    QProcess process;
    // Error output stays out of the compared line and is shown only when the exit code is not 0.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(probe, args);
    EXPECT_TRUE(process.waitForFinished(TvTestTime::Scaled(30000)));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

QByteArray Line(const char* receiver, const QString& xml)
{
    // Base64 uses neither ; nor :, so a password like p@ss;word cannot break up the fields of the
    // line.
    return QByteArray("TV: Sender:Tovira;Receiver:") + receiver + ";Body:" + xml.toUtf8().toBase64() + ";\n";
}

QDomElement BodyRoot(const QByteArray& line)
{
    // The 6 skips ";Body:" itself, and the last semicolon ends the body.
    const int start = line.indexOf(";Body:") + 6;
    const QByteArray body = QByteArray::fromBase64(line.mid(start, line.lastIndexOf(';') - start));
    QDomDocument document;
    EXPECT_TRUE(document.setContent(body)) << body.toStdString();
    return document.documentElement();
}

QString ChildText(const QDomElement& root, const char* name)
{
    // A missing child gives an empty string, just like an empty one.
    return root.firstChildElement(QLatin1String(name)).text();
}

TEST(ViewModelsProcessLine, LoginInformationGoesToCorvane)
{
    const QByteArray out =
        RunProbe({QStringLiteral("login"), QStringLiteral("agent01"), QStringLiteral("p@ss;word"),
                  QStringLiteral("im.example.com"), QStringLiteral("2890")});
    RequestLoginInfo expected;
    expected.UserName(QStringLiteral("agent01"));
    expected.Password(QStringLiteral("p@ss;word"));
    expected.ConnectService(QStringLiteral("im.example.com"));
    expected.Port(QStringLiteral("2890"));
    EXPECT_EQ(out, Line("Corvane", expected.MakeXml()));

    const QDomElement root = BodyRoot(out);
    EXPECT_EQ(root.tagName(), QStringLiteral("bizlogininfo"));
    EXPECT_EQ(ChildText(root, "username"), QStringLiteral("agent01"));
    EXPECT_EQ(ChildText(root, "password"), QStringLiteral("p@ss;word"));
    EXPECT_EQ(ChildText(root, "servers"), QStringLiteral("im.example.com"));
    EXPECT_EQ(ChildText(root, "port"), QStringLiteral("2890"));
}

TEST(ViewModelsProcessLine, LoginInformationWithoutAnAddressUsesTheLoginSettings)
{
    // Address and port are not passed, so the helper has to supply them. The address is only
    // checked for being present.
    const QDomElement root = BodyRoot(RunProbe({QStringLiteral("login"), QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(root.tagName(), QStringLiteral("bizlogininfo"));
    EXPECT_FALSE(ChildText(root, "servers").isEmpty());
    EXPECT_EQ(ChildText(root, "port"), QStringLiteral("1890"));
}

TEST(ViewModelsProcessLine, PageRequestGoesToTheNamedWindowAt1024By768)
{
    const QString url = QStringLiteral("https://crm.example.com/login?userName=a&s=1");
    const QByteArray out = RunProbe({QStringLiteral("gotourl"), QStringLiteral("crm_webprocess"), url});
    RequestGotoUrl expected;
    // The size is not among the arguments, so the helper must add it. The & in the address has to
    // survive the XML and come back unchanged.
    expected.SetUrl(url);
    expected.SetWidth(QStringLiteral("1024"));
    expected.SetHeight(QStringLiteral("768"));
    EXPECT_EQ(out, Line("crm_webprocess", expected.MakeXml()));

    const QDomElement root = BodyRoot(out);
    EXPECT_EQ(root.tagName(), QStringLiteral("bizrequestgotourl"));
    EXPECT_EQ(ChildText(root, "url"), url);
    EXPECT_EQ(ChildText(root, "width"), QStringLiteral("1024"));
    EXPECT_EQ(ChildText(root, "height"), QStringLiteral("768"));
}

} // namespace
