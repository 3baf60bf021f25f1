// The desktop ends programs with SIGTERM, SIGINT or SIGHUP. Sent to Corvane or
// to the Launcher, each ends the whole system; a child whose Corvane died,
// even by kill -9, ends too. The children here never watch their pipe, so
// only Corvane's own end or the kernel's parent-death signal can stop them.
#include "SupervisorHarness.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

enum class Target { Corvane, Launcher };

struct SignalCase
{
    const char* name;
    Target target;
    int signalNumber;
};

// Starts the system with children that hold on after their pipe closes.
bool StartSignalledSystem(CorvaneHarness* harness, Target target)
{
    for (const QString& program : CorvaneHarness::AllPrograms())
        harness->Prepare(program, ".holdon");
    const bool started = target == Target::Launcher ? harness->StartThroughLauncher() : harness->Start();
    return started && CorvaneHarness::WaitFor([harness] {
        return harness->Starts().size() == CorvaneHarness::AllPrograms().size() && harness->CorvanePid() != 0;
    });
}

class SupervisorSignals : public ::testing::TestWithParam<SignalCase>
{
};

TEST_P(SupervisorSignals, EndTheWholeSystemAsTheNormalEndDoes)
{
    const SignalCase& given = GetParam();
    CorvaneHarness harness;
    ASSERT_TRUE(StartSignalledSystem(&harness, given.target));

    ::kill(static_cast<pid_t>(harness.StartedPid()), given.signalNumber);

    ASSERT_TRUE(harness.WaitFinished());
    EXPECT_EQ(harness.ExitStatus(), QProcess::NormalExit);
    EXPECT_EQ(harness.ExitCode(), 0);
    EXPECT_TRUE(CorvaneHarness::WaitFor([&] { return harness.CorvanePid() == 0; }));
    EXPECT_TRUE(harness.NoChildLeft());
}

INSTANTIATE_TEST_SUITE_P(Signals, SupervisorSignals,
    ::testing::Values(SignalCase{"CorvaneTerm", Target::Corvane, SIGTERM},
                      SignalCase{"CorvaneInt", Target::Corvane, SIGINT},
                      SignalCase{"CorvaneHup", Target::Corvane, SIGHUP},
                      SignalCase{"LauncherTerm", Target::Launcher, SIGTERM},
                      SignalCase{"LauncherInt", Target::Launcher, SIGINT},
                      SignalCase{"LauncherHup", Target::Launcher, SIGHUP}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

TEST(SupervisorChildren, EndWhenCorvaneIsKilled)
{
    CorvaneHarness harness;
    ASSERT_TRUE(StartSignalledSystem(&harness, Target::Corvane));
    ::kill(static_cast<pid_t>(harness.StartedPid()), SIGKILL);
    ASSERT_TRUE(harness.WaitFinished());
    EXPECT_TRUE(harness.NoChildLeft());
}

} // namespace
