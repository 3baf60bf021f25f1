// A test process that is killed (a ctest time-out sends SIGKILL, which no
// handler sees) takes the system its harness started with it: Corvane, or the
// Launcher and its Corvane, and every child, also children that hold on after
// their pipe closes.
#include "SupervisorHarness.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

const char kFolderFileVariable[] = "TV_HARNESS_END_FOLDER_FILE";
const char kTargetVariable[] = "TV_HARNESS_END_TARGET";

// Run in a child only: starts the system, names its folder, and waits to be killed.
TEST(SupervisorHarnessChild, DISABLED_StartsTheSystemAndWaits)
{
    const QString folderFile = qEnvironmentVariable(kFolderFileVariable);
    ASSERT_FALSE(folderFile.isEmpty());
    CorvaneHarness harness;
    for (const QString& program : CorvaneHarness::AllPrograms())
        harness.Prepare(program, ".holdon");
    const bool launcher = qEnvironmentVariable(kTargetVariable) == QLatin1String("launcher");
    ASSERT_TRUE(launcher ? harness.StartThroughLauncher() : harness.Start());
    ASSERT_TRUE(CorvaneHarness::WaitFor([&harness] {
        return harness.Starts().size() == CorvaneHarness::AllPrograms().size() && harness.CorvanePid() != 0;
    }));
    ASSERT_TRUE(TestSupport::WriteAll(folderFile, harness.Dir().toUtf8()));
    CorvaneHarness::WaitFor([] { return false; }, 120000);
}

class SupervisorHarnessEnd : public ::testing::TestWithParam<const char*>
{
};

TEST_P(SupervisorHarnessEnd, TheSystemEndsWithTheKilledTestProcess)
{
    QTemporaryDir scratch;
    const QString folderFile = scratch.filePath("folder");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kFolderFileVariable, folderFile);
    env.insert(kTargetVariable, GetParam());
    QProcess test;
    test.setProcessEnvironment(env);
    test.setProcessChannelMode(QProcess::ForwardedChannels);
    test.start(QCoreApplication::applicationFilePath(),
               {"--gtest_filter=SupervisorHarnessChild.DISABLED_StartsTheSystemAndWaits",
                "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(test.waitForStarted());
    const bool named = CorvaneHarness::WaitFor([&] { return !TestSupport::ReadAll(folderFile).isEmpty(); }, 30000);
    const QString folder = QString::fromUtf8(TestSupport::ReadAll(folderFile));
    const int running = folder.isEmpty() ? 0 : CorvaneHarness::ProcessesUnder(folder).size();

    ::kill(static_cast<pid_t>(test.processId()), SIGKILL);
    test.waitForFinished();
    const bool ended = !folder.isEmpty() && CorvaneHarness::WaitFor([&] {
        return CorvaneHarness::ProcessesUnder(folder).isEmpty();
    }, 15000);
    // Whatever is left must not outlive this test either.
    QList<qint64> left;
    if (!folder.isEmpty()) {
        left = CorvaneHarness::ProcessesUnder(folder);
        for (qint64 pid : left)
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        CorvaneHarness::WaitFor([&] { return CorvaneHarness::ProcessesUnder(folder).isEmpty(); }, 5000);
        QDir(folder).removeRecursively();
    }

    ASSERT_TRUE(named) << "the system did not start in the child test";
    // Corvane (and the Launcher) and every child ran before the kill.
    EXPECT_GE(running, CorvaneHarness::AllPrograms().size() + 1);
    EXPECT_TRUE(ended) << left.size() << " processes of the folder outlived the test process";
}

INSTANTIATE_TEST_SUITE_P(Targets, SupervisorHarnessEnd, ::testing::Values("corvane", "launcher"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
