// The test command without the test X display: it stops at once and says
// why, unless the developer allows the skips; a run in which a suite of the
// display was skipped fails naming it.
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

// A build tree of three tests, one of them on the display, and a ctest log
// in which two were skipped.
TEST(ScriptsTestDisplay, ASkippedSuiteOfTheDisplayFailsTheRunByName)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    ASSERT_TRUE(TestSupport::WriteAll(tree.filePath("CTestTestfile.cmake"),
                                      "add_test([=[Styles/DoorsProgram]=] \"true\")\n"
                                      "set_tests_properties([=[Styles/DoorsProgram]=] PROPERTIES LABELS display)\n"
                                      "add_test([=[ClientResources]=] \"true\")\n"
                                      "add_test([=[ClientStartup]=] \"true\")\n"));
    ASSERT_TRUE(TestSupport::WriteAll(
        tree.filePath("ctest-run.log"),
        "1/3 Test #1: Styles/DoorsProgram ..............***Skipped   0.06 sec\n"
        "2/3 Test #2: ClientResources ..................***Skipped   0.10 sec\n"
        "3/3 Test #3: ClientStartup ....................   Passed    0.17 sec\n"));
    const QString command = QStringLiteral("fail_on_skipped '%1'").arg(tree.path());
    const ScriptRun run = RunTestCommand(command, qEnvironmentVariable("PATH"));
    EXPECT_NE(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("skipped, not run: Styles/DoorsProgram")))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("skipped: ClientResources"))) << run.output.toStdString();

    const ScriptRun allowed = RunTestCommand(command, qEnvironmentVariable("PATH"), {QStringLiteral("TV_ALLOW_SKIPPED=1")});
    EXPECT_EQ(allowed.exitCode, 0) << allowed.output.toStdString();

    // Nothing of the display skipped: the run stands.
    ASSERT_TRUE(TestSupport::WriteAll(
        tree.filePath("ctest-run.log"),
        "1/3 Test #1: Styles/DoorsProgram ..............   Passed    0.06 sec\n"
        "2/3 Test #2: ClientResources ..................***Skipped   0.10 sec\n"));
    const ScriptRun passed = RunTestCommand(command, qEnvironmentVariable("PATH"));
    EXPECT_EQ(passed.exitCode, 0) << passed.output.toStdString();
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
