// Whole-program tests of a child's start: the real Corvane with fake children,
// and a library in Corvane that hits each child it forks at a chosen moment.
#include "SupervisorHarness.h"

#include "ProcessLine.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include <csignal>

namespace {

const QString kStartedClient = QStringLiteral("ToviraClient_EP");

void StartAll(CorvaneHarness& harness)
{
    ASSERT_TRUE(harness.Start());
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Starts().size() >= 7; })) << harness.Starts().size();
}

void EndAll(CorvaneHarness& harness)
{
    ASSERT_TRUE(harness.Command(kStartedClient, "exit 0"));
    ASSERT_TRUE(harness.WaitFinished());
    EXPECT_EQ(harness.ExitCode(), 0);
    EXPECT_TRUE(harness.NoChildLeft());
}

// A run of the program that is alive and was not hit.
bool RunsUnhit(const CorvaneHarness& harness, const QString& program)
{
    QSet<qint64> hit;
    for (const CorvaneHarness::ForkFault& fault : harness.ForkFaultsDone())
        hit.insert(fault.pid);
    for (const ChildStart& start : harness.StartsOf(program)) {
        if (!hit.contains(start.pid) && harness.ChildAlive(start.pid))
            return true;
    }
    return false;
}

struct KillCase
{
    const char* program;
    const char* plan;
};

void PrintTo(const KillCase& killCase, std::ostream* out)
{
    *out << killCase.program;
}

class SupervisorChildKill : public ::testing::TestWithParam<KillCase>
{
};

} // namespace

// Killed at every moment of its start again and again (before its exec, a few
// microseconds after its fork, and while it starts up), the child is noticed
// each time and started again, at most once a second, until it runs.
TEST_P(SupervisorChildKill, ChildKilledWhileItStartsIsStartedAgainEachTime)
{
    const QString program = QString::fromLatin1(GetParam().program);
    const QByteArray plan = GetParam().plan;
    const int hits = plan.split(' ').size();
    CorvaneHarness harness;
    harness.HitForkedChildren();
    // Every start fails at once: without a pause growing meanwhile (that
    // pace is SupervisorBackoff's), so each end is noticed within the wait.
    harness.SetEnv("CORVANE_LONGEST_PAUSE_MS", "1000");
    StartAll(harness);
    const qint64 first = harness.StartsOf(program).first().pid;
    ASSERT_TRUE(harness.PlanForkFaults(plan));
    // Any code but a normal end of the client: the child is started again.
    ASSERT_TRUE(harness.Command(program, "exit 3"));
    ASSERT_TRUE(CorvaneHarness::WaitFor(
        [&] { return harness.ForkFaultsDone().size() == hits && RunsUnhit(harness, program); },
        (hits + 1) * 1000 + TvTestTime::Scaled(15000)))
        << harness.ForkFaultsDone().size() << " of " << hits << " hit";
    EXPECT_FALSE(harness.ChildAlive(first));
    const QList<CorvaneHarness::ForkFault> done = harness.ForkFaultsDone();
    for (int i = 0; i < done.size(); ++i) {
        EXPECT_FALSE(harness.ChildAlive(done[i].pid)) << done[i].action.constData();
        // At least a second between two starts (to the millisecond the times are kept in).
        if (i > 0) {
            EXPECT_GE(done[i].monotonicMs - done[i - 1].monotonicMs, 999) << done[i].action.constData();
        }
    }
    EXPECT_TRUE(harness.IsRunning());
    // The others were left alone.
    for (const QString& other : CorvaneHarness::AllPrograms()) {
        if (other != program) {
            EXPECT_EQ(harness.StartCount(other), 1) << other.toStdString();
        }
    }
    EndAll(harness);
}

INSTANTIATE_TEST_SUITE_P(, SupervisorChildKill,
    ::testing::Values(KillCase{"ToviraClient_EP", "0us 1us 3us 10us 30us 60us 100us 200us 300us 5ms 20ms 80ms 300ms"},
                      KillCase{"TVWeb", "0us 30us 300us 5ms 50ms 300ms"}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.program); });

// A client that never answers from its start (it hangs before its login) is
// replaced by the watchdog, after the grace a client has at Corvane's start.
TEST(SupervisorChildStart, ClientThatHangsBeforeItsLoginIsReplaced)
{
    CorvaneHarness harness;
    const int checkMs = TvTestTime::Scaled(600);
    harness.SetEnv("CORVANE_KEEPALIVE_MS", TvTestTime::ScaledText(100));
    harness.SetEnv("CORVANE_CHECK_MS", QString::number(checkMs));
    StartAll(harness);
    // The first client answers; it ends and the next one hangs.
    harness.Prepare(kStartedClient, ".noanswer");
    const qint64 endAsked = CorvaneHarness::NowMonotonicMs();
    ASSERT_TRUE(harness.Command(kStartedClient, "exit 10"));
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.StartCount(kStartedClient) >= 3; },
                                        10 * checkMs + TvTestTime::Scaled(10000)))
        << harness.StartCount(kStartedClient);
    const QList<ChildStart> starts = harness.StartsOf(kStartedClient);
    // The first check after its start passes; the second replaces it. (Timers may fire up to 5% early.)
    EXPECT_GE(starts.at(2).monotonicMs - endAsked, 2 * checkMs * 9 / 10);
    EXPECT_TRUE(CorvaneHarness::WaitFor([&] { return !harness.ChildAlive(starts.at(1).pid); }));
    for (const QString& web : CorvaneHarness::WebPrograms())
        EXPECT_EQ(harness.StartCount(web), 1) << web.toStdString();
    EXPECT_TRUE(harness.IsRunning());
    QFile::remove(harness.Dir() + "/" + kStartedClient + ".noanswer");
    const qint64 answering = CorvaneHarness::NowMonotonicMs();
    // Told to end while it hangs, a client may take the command and be
    // replaced before it acts on it: the end goes to one that answers.
    ASSERT_TRUE(CorvaneHarness::WaitFor(
        [&] {
            const QList<ChildStart> now = harness.StartsOf(kStartedClient);
            return now.last().monotonicMs > answering && harness.ChildAlive(now.last().pid);
        },
        10 * checkMs + TvTestTime::Scaled(10000)));
    EndAll(harness);
}

// A client stopped before its exec holds up no relaying; once its start is
// overdue it is ended and started again, and the system runs on.
TEST(SupervisorChildStart, ChildStoppedAtItsStartHoldsUpNothingAndIsReplaced)
{
    CorvaneHarness harness;
    harness.EnableLog();
    harness.HitForkedChildren();
    // A start wait well inside the test's own wait: a loaded machine stretched
    // the default 30 s wait plus the restart past it.
    harness.SetEnv("CORVANE_START_WAIT_MS", TvTestTime::ScaledText(5000));
    StartAll(harness);
    ASSERT_TRUE(harness.PlanForkFaults("stop"));
    ASSERT_TRUE(harness.Command(kStartedClient, "exit 10"));
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.ForkFaultsDone().size() == 1; }));
    const qint64 stopped = harness.ForkFaultsDone().first().pid;

    ASSERT_TRUE(harness.Send("TVCrm", "webprocess", "record_webprocess", "<during/>"));
    const QByteArray line = ProcessLine::Format("webprocess", "record_webprocess", "<during/>") + '\n';
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Received("TVRecord").contains(line); }));
    // Relayed while the stopped client still waits for its start.
    EXPECT_TRUE(harness.ChildAlive(stopped));
    EXPECT_EQ(harness.StartCount(kStartedClient), 1);

    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return RunsUnhit(harness, kStartedClient); }, TvTestTime::Scaled(40000)));
    EXPECT_FALSE(harness.ChildAlive(stopped));
    EXPECT_TRUE(harness.IsRunning());
    EXPECT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Log("error").contains("did not start within"); }))
        << harness.Log("error").right(3000).constData() << harness.Log("info").right(3000).constData();
    EndAll(harness);
}

namespace {

struct DeathCase
{
    const char* name;
    const char* fault;
    // Corvane relays a line after the fork: it let the child go on.
    bool corvaneGoesOn;
};

void PrintTo(const DeathCase& deathCase, std::ostream* out)
{
    *out << deathCase.name;
}

class SupervisorChildStartDeath : public ::testing::TestWithParam<DeathCase>
{
};

} // namespace

// A child still before its exec when Corvane dies ends then, however far its
// start got: it takes its parent's death signal as any program would, rather
// than waiting for good for Corvane's word or going on to run.
TEST_P(SupervisorChildStartDeath, ChildStoppedBeforeItsExecEndsWithCorvane)
{
    CorvaneHarness harness;
    harness.HitForkedChildren();
    StartAll(harness);
    // Run, the client would outlive Corvane: it does not watch its input.
    harness.Prepare(kStartedClient, ".holdon");
    ASSERT_TRUE(harness.PlanForkFaults(GetParam().fault));
    ASSERT_TRUE(harness.Command(kStartedClient, "exit 10"));
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.ForkFaultsDone().size() == 1; }));
    const qint64 stopped = harness.ForkFaultsDone().first().pid;
    ASSERT_TRUE(harness.ChildAlive(stopped));
    if (GetParam().corvaneGoesOn) {
        ASSERT_TRUE(harness.Send("TVCrm", "webprocess", "record_webprocess", "<after/>"));
        ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Received("TVRecord").contains("Receiver:record_webprocess"); }));
    }
    ASSERT_EQ(::kill(static_cast<pid_t>(harness.StartedPid()), SIGKILL), 0);
    ASSERT_TRUE(harness.WaitFinished());
    ASSERT_TRUE(harness.LetStoppedChildrenGo());
    ASSERT_EQ(::kill(static_cast<pid_t>(stopped), SIGCONT), 0);
    EXPECT_TRUE(CorvaneHarness::WaitFor([&] { return !harness.ChildAlive(stopped); }))
        << TestSupport::ReadAll(QStringLiteral("/proc/%1/status").arg(stopped)).constData();
    for (const ChildStart& start : harness.StartsOf(kStartedClient))
        EXPECT_NE(start.pid, stopped);
}

INSTANTIATE_TEST_SUITE_P(, SupervisorChildStartDeath,
    ::testing::Values(DeathCase{"InsideItsFork", "hold", false}, DeathCase{"BeforeItsSetUp", "stop", true}),
    [](const ::testing::TestParamInfo<DeathCase>& info) { return std::string(info.param.name); });

// A client program that is there but cannot run fails once its start is
// under way, not at once: the system still ends and logs the cause.
TEST(SupervisorChildStart, ProgramsThatCannotRunFailAsAMissingOneDoes)
{
    CorvaneHarness harness(CorvaneHarness::WebPrograms() + QStringList{"Pellion"});
    harness.EnableLog();
    QFile client(harness.Dir() + "/" + kStartedClient);
    ASSERT_TRUE(client.open(QIODevice::WriteOnly));
    client.write("no program\n");
    client.close();
    ASSERT_TRUE(client.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(harness.Start());
    ASSERT_TRUE(harness.WaitFinished());
    EXPECT_EQ(harness.ExitCode(), 0);
    EXPECT_TRUE(harness.NoChildLeft());
    EXPECT_TRUE(harness.Log("error").contains("CVAgent::RunExit m_dataCenterAgent is null    code:  122"));
    EXPECT_TRUE(harness.Log("error").contains("could not be started"));
}
