// The check of the shipped programs: the five programs and the libraries they
// load hold no code of the test libraries and no function named for tests,
// and a binary that does is reported with the symbol and exits 1.
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ShippedRun
{
    int exitCode = -1;
    QString output;
};

ShippedRun RunShippedCheck(const QStringList& binaries)
{
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(QStringLiteral("bash"), QStringList{TestSupport::SourceDir() + QStringLiteral("/scripts/check-shipped.sh"),
                                                    QStringLiteral(TV_BUILD_DIR)}
                                            + binaries);
    ShippedRun run;
    if (!check.waitForFinished(TvTestTime::Scaled(120000)))
        return run;
    run.exitCode = check.exitCode();
    run.output = QString::fromUtf8(check.readAll());
    return run;
}

TEST(ScriptsShippedCheck, TheProgramsAndTheLibrariesTheyLoadHoldNoTestCode)
{
    const ShippedRun run = RunShippedCheck({});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    // It looked at every program and at what the client opens at run time.
    for (const char* binary : {"bin/ToviraClient_EP", "bin/Corvane", "bin/ToviraWebBrowser", "bin/Launcher",
                               "bin/ToviraExcelReader", "bin/libTvClientWeb.so", "bin/libDumpTool.so",
                               "bin/imageformats/libTvPngReader.so", "bin/libtvcommon.so"}) {
        EXPECT_TRUE(run.output.contains(QLatin1String(binary))) << binary << "\n" << run.output.toStdString();
    }
}

TEST(ScriptsShippedCheck, AProgramLinkingTheStandInAsTestsDriveItIsReported)
{
    // The probe links the test library that drives the stand-in.
    const ShippedRun run = RunShippedCheck({QStringLiteral(TV_BUILD_DIR "/tests/tvproto_commands_probe")});
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("TvprotoTesting::Commands() (of the test library libtvprototesting.a)")))
        << run.output.toStdString();
}

TEST(ScriptsShippedCheck, AFunctionNamedForTestsIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(TestSupport::WriteAll(dir.filePath(QStringLiteral("program.cpp")),
                                      "struct Session { void ResetForTests(); };\n"
                                      "void Session::ResetForTests() {}\n"
                                      "int main() { Session().ResetForTests(); }\n"));
    QProcess compiler;
    compiler.setProcessChannelMode(QProcess::MergedChannels);
    compiler.start(QStringLiteral(TV_CXX_COMPILER),
                   {dir.filePath(QStringLiteral("program.cpp")), QStringLiteral("-o"), dir.filePath(QStringLiteral("program"))});
    ASSERT_TRUE(compiler.waitForFinished(TvTestTime::Scaled(60000)));
    ASSERT_EQ(compiler.exitCode(), 0) << compiler.readAll().constData();

    const ShippedRun run = RunShippedCheck({dir.filePath(QStringLiteral("program"))});
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("Session::ResetForTests() (named for tests)")))
        << run.output.toStdString();
}

} // namespace
