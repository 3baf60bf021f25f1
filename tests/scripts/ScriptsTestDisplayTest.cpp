// The test command without the test X display: it stops at once and says
// why, unless the developer allows the skips; a run in which a suite of the
// display was skipped fails naming it.
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ScriptRun
{
    int exitCode = -1;
    QString output;
};

// The commands in bash after the test command's functions were read, with
// the programs of path on PATH and extra in the environment.
ScriptRun RunTestCommand(const QString& commands, const QString& path, const QStringList& extra = {})
{
    QProcess bash;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TV_ALLOW_SKIPPED"));
    env.remove(QStringLiteral("TV_XVFB_DISPLAY"));
    env.insert(QStringLiteral("PATH"), path);
    for (const QString& pair : extra)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    bash.setProcessEnvironment(env);
    bash.setProcessChannelMode(QProcess::MergedChannels);
    bash.start(QStringLiteral("/bin/bash"),
               {QStringLiteral("-c"),
                QStringLiteral("source '%1/scripts/run-tests.sh' && %2").arg(TestSupport::SourceDir(), commands)});
    if (!bash.waitForFinished(TvTestTime::Scaled(60000)))
        return {-1, QStringLiteral("did not finish")};
    return {bash.exitCode(), QString::fromUtf8(bash.readAll())};
}

// A folder with every program of /usr/bin and /bin but Xvfb, and those of extra.
class PathWithoutXvfb
{
public:
    explicit PathWithoutXvfb(const QMap<QString, QByteArray>& extra = {})
    {
        for (const QString& folder : {QStringLiteral("/usr/bin"), QStringLiteral("/bin")}) {
            for (const QFileInfo& program : QDir(folder).entryInfoList(QDir::Files | QDir::System)) {
                if (program.fileName() != QLatin1String("Xvfb"))
                    QFile::link(program.absoluteFilePath(), m_dir.filePath(program.fileName()));
            }
        }
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            QFile::remove(m_dir.filePath(it.key()));
            TestSupport::WriteAll(m_dir.filePath(it.key()), it.value());
            QFile::setPermissions(m_dir.filePath(it.key()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

TEST(ScriptsTestDisplay, WithoutXvfbTheTestCommandStopsAndSaysWhy)
{
    const PathWithoutXvfb path;
    const ScriptRun run = RunTestCommand(QStringLiteral("start_test_display"), path.Path());
    EXPECT_NE(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("Xvfb is not on PATH"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("TV_ALLOW_SKIPPED=1"))) << run.output.toStdString();

    const ScriptRun allowed =
        RunTestCommand(QStringLiteral("start_test_display"), path.Path(), {QStringLiteral("TV_ALLOW_SKIPPED=1")});
    EXPECT_EQ(allowed.exitCode, 0) << allowed.output.toStdString();
    EXPECT_TRUE(allowed.output.contains(QStringLiteral("its suites are reported skipped")))
        << allowed.output.toStdString();
}

TEST(ScriptsTestDisplay, AnXvfbThatGivesNoDisplayStopsTheTestCommand)
{
    const PathWithoutXvfb path({{QStringLiteral("Xvfb"), QByteArray("#!/bin/sh\nexit 1\n")}});
    const ScriptRun run = RunTestCommand(QStringLiteral("start_test_display"), path.Path());
    EXPECT_NE(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("Xvfb gave no display"))) << run.output.toStdString();
}

TEST(ScriptsTestDisplay, WithXvfbTheDisplayIsThere)
{
    const ScriptRun run = RunTestCommand(QStringLiteral("start_test_display && echo \"display=$TV_XVFB_DISPLAY\""),
                                         qEnvironmentVariable("PATH"));
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("display=:"))) << run.output.toStdString();
}

// The displays the test command starts are handed to ctest one slot each, and
// two suites of the display that run at once get two displays.
TEST(ScriptsTestDisplay, TwoSuitesOfTheDisplayRunAtOnceOnTwoDisplays)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    // As a build tree names its list of test displays, which holds one slot.
    const QString list = tree.filePath(QStringLiteral("test-displays.json"));
    const QByteArray oneSlot = "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"displays\": [{\"id\": \"0\"}]}]}\n";
    ASSERT_TRUE(TestSupport::WriteAll(list, oneSlot));
    QByteArray tests = "set(CTEST_RESOURCE_SPEC_FILE \"" + list.toUtf8() + "\")\n";
    // Each test notes its slot and waits until the other has noted its own, so
    // both hold a slot at the same time or neither ends.
    for (const char* name : {"first", "second"}) {
        tests += QByteArray("add_test([=[") + name + "]=] \"/bin/sh\" \"-c\" \"echo $CTEST_RESOURCE_GROUP_0_DISPLAYS > "
            + name + ".slot; for i in $(seq 600); do [ $(ls *.slot | wc -l) = 2 ] && exit 0; sleep 0.1; done; exit 1\")\n"
            + "set_tests_properties([=[" + name + "]=] PROPERTIES RESOURCE_GROUPS displays:1 LABELS display)\n";
    }
    ASSERT_TRUE(TestSupport::WriteAll(tree.filePath("CTestTestfile.cmake"), tests));
    const ScriptRun run = RunTestCommand(
        QStringLiteral("start_test_display && echo \"displays=$TV_XVFB_DISPLAYS\" && jobs=2 run_ctest '%1'")
            .arg(tree.path()),
        qEnvironmentVariable("PATH"), {QStringLiteral("TV_TEST_DISPLAYS=2")});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QRegularExpressionMatch displays =
        QRegularExpression(QStringLiteral("displays=(:\\d+) (:\\d+)\n")).match(run.output);
    ASSERT_TRUE(displays.hasMatch()) << run.output.toStdString();
    EXPECT_NE(displays.captured(1), displays.captured(2));
    QStringList handed;
    for (const char* name : {"first", "second"}) {
        QFile slot(tree.filePath(QString::fromLatin1(name) + QStringLiteral(".slot")));
        ASSERT_TRUE(slot.open(QIODevice::ReadOnly)) << name;
        handed << QString::fromLatin1(slot.readAll().trimmed());
    }
    handed.sort();
    EXPECT_EQ(handed, (QStringList{QStringLiteral("id:0,slots:1"), QStringLiteral("id:1,slots:1")}));
    // The pass over, the tree lists one display again, as its build wrote it.
    QFile after(list);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), oneSlot);
}

// A build tree of four tests, one of them on the display and one on the list
// of suites that may skip, and a ctest log in which some were skipped.
struct SkipCase
{
    const char* name;
    const char* skipped; // the tests the log reports skipped, separated by blanks
    bool allowDisplaySkips; // TV_ALLOW_SKIPPED=1
    int exitCode;
    std::vector<const char*> said; // in the output
};

void PrintTo(const SkipCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScriptsSkippedSuites : public ::testing::TestWithParam<SkipCase>
{
};

TEST_P(ScriptsSkippedSuites, OnlyTheListedSuitesMaySkip)
{
    const SkipCase& c = GetParam();
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    ASSERT_TRUE(TestSupport::WriteAll(tree.filePath("CTestTestfile.cmake"),
                                      "add_test([=[Styles/DoorsProgram]=] \"true\")\n"
                                      "set_tests_properties([=[Styles/DoorsProgram]=] PROPERTIES LABELS display)\n"
                                      "add_test([=[ScriptsDemoBuild]=] \"true\")\n"
                                      "add_test([=[Rows/QuietSuite/1]=] \"true\")\n"
                                      "add_test([=[ClientStartup]=] \"true\")\n"));
    const QStringList skipped = QString::fromLatin1(c.skipped).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QByteArray log;
    int number = 0;
    for (const char* test : {"Styles/DoorsProgram", "ScriptsDemoBuild", "Rows/QuietSuite/1", "ClientStartup"}) {
        ++number;
        const bool wasSkipped = skipped.contains(QLatin1String(test));
        log += QStringLiteral("%1/4 Test #%1: %2 ..............%3 0.06 sec\n")
                   .arg(number)
                   .arg(QLatin1String(test), wasSkipped ? QStringLiteral("***Skipped  ") : QStringLiteral("   Passed  "))
                   .toUtf8();
    }
    ASSERT_TRUE(TestSupport::WriteAll(tree.filePath("ctest-run.log"), log));

    // The list as the script has it, with one suite of this tree put on it.
    const QString command =
        QStringLiteral("allowed_skips+=(\"QuietSuite|it has nothing to say here\") && fail_on_skipped '%1'").arg(tree.path());
    QStringList extra;
    if (c.allowDisplaySkips)
        extra << QStringLiteral("TV_ALLOW_SKIPPED=1");
    const ScriptRun run = RunTestCommand(command, qEnvironmentVariable("PATH"), extra);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output.toStdString();
    for (const char* said : c.said)
        EXPECT_TRUE(run.output.contains(QString::fromUtf8(said))) << said << "\n" << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Logs, ScriptsSkippedSuites,
    ::testing::Values(
        SkipCase{"nothing", "", false, 0, {}},
        SkipCase{"display", "Styles/DoorsProgram", false, 1, {"skipped, not run: Styles/DoorsProgram"}},
        SkipCase{"display allowed", "Styles/DoorsProgram", true, 0, {"warning: TV_ALLOW_SKIPPED=1"}},
        // A Makefile tree skips the demo build's checks: the run must not pass for it.
        SkipCase{"unlisted", "ScriptsDemoBuild", false, 1, {"skipped that must run: ScriptsDemoBuild"}},
        SkipCase{"unlisted with display skips allowed", "ScriptsDemoBuild ClientStartup", true, 1,
                 {"skipped that must run: ScriptsDemoBuild ClientStartup"}},
        SkipCase{"listed", "Rows/QuietSuite/1", false, 0,
                 {"skipped: Rows/QuietSuite/1 (allowed: it has nothing to say here)"}},
        SkipCase{"listed and unlisted", "Rows/QuietSuite/1 ClientStartup", false, 1,
                 {"skipped: Rows/QuietSuite/1", "skipped that must run: ClientStartup"}}),
    [](const ::testing::TestParamInfo<SkipCase>& info) { return TestSupport::CaseName(info.param.name); });

// Each suite on the script's own list says why it may skip, and is a suite
// of the tests' sources: a renamed suite leaves no stale permission behind.
TEST(ScriptsTestDisplay, EveryAllowedSkipNamesASuiteAndItsReason)
{
    const ScriptRun run = RunTestCommand(
        QStringLiteral("for entry in \"${allowed_skips[@]}\"; do echo \"entry=$entry\"; done"), qEnvironmentVariable("PATH"));
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    QString sources;
    QDirIterator it(TestSupport::SourceDir() + QStringLiteral("/tests"), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        sources += QString::fromUtf8(TestSupport::ReadAll(it.next()));
    QStringList entries;
    for (const QString& line : run.output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("entry=")))
            entries << line.mid(6);
    }
    EXPECT_FALSE(entries.isEmpty()) << run.output.toStdString();
    for (const QString& entry : entries) {
        const QString suite = entry.section(QLatin1Char('|'), 0, 0);
        EXPECT_FALSE(entry.section(QLatin1Char('|'), 1).trimmed().isEmpty()) << entry.toStdString();
        const QRegularExpression declared(
            QStringLiteral("\\bTEST(_F|_P)?\\(\\s*%1\\s*,").arg(QRegularExpression::escape(suite)));
        EXPECT_TRUE(sources.contains(declared)) << suite.toStdString() << " is no suite of the tests";
    }
}

} // namespace

// The list of the slowest tests runs in the command's exit trap: it must not
// fail a run whose passes all passed, however long the pass's log.
TEST(ScriptsTestDisplay, TheSlowestTestsOfALongPassAreListedWithoutFailingTheRun)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    QByteArray log;
    for (int i = 1; i <= 20000; ++i)
        log += QStringLiteral("%1/20000 Test #%1: Suite%1 ............   Passed   %2.%3 sec\n")
                   .arg(i)
                   .arg(i % 97)
                   .arg(i % 100, 2, 10, QLatin1Char('0'))
                   .toUtf8();
    ASSERT_TRUE(TestSupport::WriteAll(tree.path() + QStringLiteral("/ctest-run.log"), log));

    const ScriptRun run = RunTestCommand(QStringLiteral("print_slowest_tests '%1'").arg(tree.path()),
                                         qEnvironmentVariable("PATH"));
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    const QStringList lines = run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 11) << run.output.toStdString();
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("96.")) && lines.at(1).contains(QStringLiteral("Suite")))
        << run.output.toStdString();
}
