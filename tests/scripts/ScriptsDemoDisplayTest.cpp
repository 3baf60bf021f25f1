// The demo command without a usable X display stops at once, before it
// installs or builds anything, and says what to do; on a machine without
// Xvfb, also where Xvfb comes from.
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct NoDisplay
{
    const char* name;
    const char* display; // nullptr: DISPLAY not set
    bool withoutXvfb;    // a PATH that holds only what the script needs before it stops
    const char* says;
};

void PrintTo(const NoDisplay& row, std::ostream* out)
{
    *out << row.name;
}

class ScriptsDemoDisplay : public ::testing::TestWithParam<NoDisplay>
{
};

TEST_P(ScriptsDemoDisplay, StopsBeforeTheBuildAndSaysWhy)
{
    const NoDisplay& row = GetParam();
    if (row.display && QStandardPaths::findExecutable(QStringLiteral("xdpyinfo")).isEmpty())
        GTEST_SKIP() << "xdpyinfo (x11-utils) is not installed: the demo cannot try the display";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("TV_DEMO_EDITION"));
    env.remove(QStringLiteral("DISPLAY"));
    if (row.display)
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(row.display));
    QTemporaryDir bin;
    if (row.withoutXvfb) {
        ASSERT_TRUE(bin.isValid());
        const QString dirname = QStandardPaths::findExecutable(QStringLiteral("dirname"));
        ASSERT_FALSE(dirname.isEmpty());
        ASSERT_TRUE(QFile::link(dirname, bin.filePath(QStringLiteral("dirname"))));
        env.insert(QStringLiteral("PATH"), bin.path());
    }
    QProcess demo;
    demo.setProcessEnvironment(env);
    demo.setProcessChannelMode(QProcess::MergedChannels);
    demo.start(QStringLiteral("/bin/bash"), {TestSupport::SourceDir() + QStringLiteral("/scripts/run-demo.sh")});
    ASSERT_TRUE(demo.waitForFinished(TvTestTime::Scaled(30000))) << "the demo command did not stop";
    const QString output = QString::fromUtf8(demo.readAll());
    EXPECT_EQ(demo.exitCode(), 2) << output.toStdString();
    EXPECT_TRUE(output.contains(QString::fromUtf8(row.says))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("build:"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("Installing"))) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptsDemoDisplay,
    ::testing::Values(NoDisplay {"Unset", nullptr, false, "DISPLAY is not set"},
                      NoDisplay {"UnsetAndNoXvfb", nullptr, true, "bash scripts/install-deps.sh installs it"},
                      // No X server listens on display 4095 of this machine.
                      NoDisplay {"Unreachable", ":4095", false, "cannot open the X display DISPLAY=:4095"}),
    [](const ::testing::TestParamInfo<NoDisplay>& info) { return std::string(info.param.name); });

} // namespace
