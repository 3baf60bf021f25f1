/*
 * Starts a separate line-writer program and compares the bytes it prints with the exact lines
 * expected. Each test passes one word that picks a scenario, and RunLineWriter waits for the
 * program to end before it answers the output. Bodies that are not empty are expected as the
 * Base64 of their UTF-8 bytes.
 */
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Runs the line-writer program and answers everything it wrote on standard output.
QByteArray RunLineWriter(const QString& what)
{
    TestSupport::ScopedHome home; // its error log, if any, stays in a temporary folder
    QProcess writer;
    writer.setProcessChannelMode(QProcess::SeparateChannels);
    writer.start(QCoreApplication::applicationDirPath() + "/UtilsLineWriter", {what});
    // Checked with EXPECT, since the ASSERT macros return without a value and do not compile in a
    // function that returns a QByteArray.
    EXPECT_TRUE(writer.waitForFinished(TvTestTime::Scaled(30000))) << writer.errorString().toStdString();
    EXPECT_EQ(writer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(writer.exitCode(), 0);
    return writer.readAllStandardOutput();
}

QByteArray Base64OfUtf8(const char* utf8)
{
    return QByteArray(utf8).toBase64();
}

TEST(UtilsProcessLine, ChineseBodyToCorvane)
{
    const QByteArray expected =
        "TV: Sender:Tovira;Receiver:Corvane;Body:"
        + Base64OfUtf8("<bizlogininfo><username>客服一号</username></bizlogininfo>") + ";\n";
    EXPECT_EQ(RunLineWriter("chinese"), expected);
}

TEST(UtilsProcessLine, EmptyBodyGivesEmptyBodyField)
{
    EXPECT_EQ(RunLineWriter("empty"), QByteArray("TV: Sender:Tovira;Receiver:Corvane;Body:;\n"));
}

TEST(UtilsProcessLine, RelayLinesNameTheReceiverAndSkipABrokenName)
{
    // Exact equality also proves the skipping: a line for the broken name would make the output
    // longer than these two.
    const QByteArray expected = "TV: Sender:Tovira;Receiver:crm_webprocess;Body:" + Base64OfUtf8("<bizrequestgotourl/>")
                                + ";\n" + "TV: Sender:Tovira;Receiver:ViVivuzOra;Body:" + Base64OfUtf8("电话") + ";\n";
    EXPECT_EQ(RunLineWriter("relay"), expected);
}

} // namespace
