// Listing a test program's suites writes one ctest test per suite (per case
// for isolated suites), with the display's lock and label, the long suites'
// cost and the exit code of a skipped run. Before the program is built, ctest
// runs one test in its suites' place that says what to build.
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A stand-in test program that lists these suites as GoogleTest does.
const char kListing[] = "Quick.\n"
                        "  One\n"
                        "  Two\n"
                        "Styles/Walk.  # TypeParam = \n"
                        "  Door/standard  # GetParam() = standard\n"
                        "Apart.\n"
                        "  First\n"
                        "  Second\n"
                        "Long.\n"
                        "  Only\n";

struct Listed
{
    QByteArray text;
    QString error;
};

Listed ListSuites(const QTemporaryDir& dir)
{
    const QString program = dir.filePath("fake_tests");
    QFile script(program);
    if (!script.open(QIODevice::WriteOnly))
        return {QByteArray(), "no stand-in program"};
    script.write(QByteArray("#!/bin/sh\ncat <<'END'\n") + kListing + "END\n");
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    const QString settings = dir.filePath("settings.cmake");
    TestSupport::WriteAll(settings, "set(TV_TEST_ENV [==[QT_QPA_PLATFORM=offscreen]==])\n"
                                    "set(TV_TEST_ISOLATED [==[Apart]==])\n"
                                    "set(TV_TEST_XDISPLAY [==[Walk;Long]==])\n"
                                    "set(TV_TEST_LONG [==[Walk=40;Apart=12;Elsewhere=99]==])\n"
                                    "set(TV_TEST_DIR [==[" + dir.path().toUtf8() + "]==])\n");
    const QString out = dir.filePath("suites.cmake");
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(TV_CMAKE_COMMAND),
                {"-D", "TV_TEST_EXECUTABLE=" + program, "-D", "TV_TEST_SETTINGS=" + settings, "-D",
                 "TV_TEST_OUT=" + out, "-P", TestSupport::SourceDir() + "/cmake/TvListSuites.cmake"});
    if (!cmake.waitForFinished(TvTestTime::Scaled(30000)) || cmake.exitCode() != 0)
        return {QByteArray(), QString::fromUtf8(cmake.readAll())};
    return {TestSupport::ReadAll(out), QString()};
}

// The properties line of the named test.
QByteArray PropertiesOf(const QByteArray& listed, const QByteArray& name)
{
    const QByteArray start = "set_tests_properties([==[" + name + "]==]";
    for (const QByteArray& line : listed.split('\n')) {
        if (line.startsWith(start))
            return line;
    }
    return QByteArray();
}

TEST(ScriptsSuiteListing, LongSuitesCarryTheirCostAndTheDisplaysSuitesASlotOfTheDisplays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Listed listed = ListSuites(dir);
    ASSERT_TRUE(listed.error.isEmpty()) << listed.error.toStdString();

    struct Case
    {
        const char* test;
        bool lock;
        const char* cost; // "" for none
    };
    const Case cases[] = {
        {"Quick", false, ""},
        {"Styles/Walk", true, "40"},
        {"Apart.First", false, "12"},
        {"Apart.Second", false, "12"},
        {"Long", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.test);
        const QByteArray line = PropertiesOf(listed.text, c.test);
        ASSERT_FALSE(line.isEmpty()) << listed.text.constData();
        EXPECT_EQ(line.contains("RESOURCE_GROUPS displays:1"), c.lock) << line.constData();
        // The test command fails a run in which a suite of the display was skipped.
        EXPECT_EQ(line.contains("LABELS display"), c.lock) << line.constData();
        // A run that only skipped its cases is reported skipped, not passed.
        EXPECT_TRUE(line.contains("SKIP_RETURN_CODE 77")) << line.constData();
        if (*c.cost)
            EXPECT_TRUE(line.contains(QByteArray(" COST ") + c.cost + ')')) << line.constData();
        else
            EXPECT_FALSE(line.contains("COST")) << line.constData();
    }
    // A suite of another program named in the list adds no test.
    EXPECT_FALSE(listed.text.contains("Elsewhere"));
}

TEST(ScriptsSuiteListing, BeforeTheProgramIsBuiltCtestSaysWhatToBuild)
{
    // What this tree gives ctest for test_common, as if the program had not
    // been linked yet: its list of suites missing.
    QByteArray given = TestSupport::ReadAll(QStringLiteral(TV_BUILD_DIR "/tests/common/test_common_include.cmake"));
    ASSERT_TRUE(given.contains("_suites.cmake")) << given.constData();
    given.replace("_suites.cmake", "_suites_not_yet.cmake");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(TestSupport::WriteAll(dir.filePath("CTestTestfile.cmake"), given));

    QProcess ctest;
    ctest.setWorkingDirectory(dir.path());
    ctest.setProcessChannelMode(QProcess::MergedChannels);
    const QString program = QFileInfo(QStringLiteral(TV_CMAKE_COMMAND)).absolutePath() + "/ctest";
    ctest.start(program, {"--output-on-failure"});
    ASSERT_TRUE(ctest.waitForFinished(TvTestTime::Scaled(30000))) << "ctest did not end";
    const QString output = QString::fromUtf8(ctest.readAll());
    EXPECT_NE(ctest.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("test_common is not built, so ctest has none of its suites")) << output.toStdString();
    EXPECT_TRUE(output.contains("bash scripts/build.sh ")) << output.toStdString();
    EXPECT_TRUE(output.contains(" test_common, or tv_tests")) << output.toStdString();
}

} // namespace
