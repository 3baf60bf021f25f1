/*
 * Runs an agent against a real process, the fake child, and checks what it reports: DoReceive for
 * messages it reads and DoExit for the child's end. A test creates the agent, attaches its spies
 * and only then steers the child through a command file, so that no signal is missed. What the
 * child got on its input is read back from another file in the same folder. Two tests use no agent
 * and call KillProcessHelper and ChildProcess directly, where it matters whom a process id belongs
 * to.
 */
#include "ChildProcess.h"
#include "IAgent.h"
#include "KillProcessHelper.h"
#include "LogHelper.h"
#include "ProcessLine.h"
#include "TestSupport.h"
#include "ThreadHandle.h"
#include "TvTestTime.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using Corvane::LogHelper;

namespace {

using Corvane::LogHelper;

// One fake child run as "TVCrm" in a folder of its own.
class SupervisorAgent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QFile::link(QStringLiteral(CORVANE_FAKE_CHILD), Program()));
    }

    QString Program() const { return m_dir.path() + "/TVCrm"; }
    QByteArray Received() const { return TestSupport::ReadAll(m_dir.path() + "/TVCrm.in"); }

    // Hands the child one command text, which may hold several lines. An earlier command file must
    // be gone first, because QFile::rename does not replace an existing file; the result is false
    // if it is still there when the wait ends.
    bool Command(const QByteArray& command)
    {
        const QString path = m_dir.path() + "/TVCrm.cmd";
        if (!TvTestTime::WaitFor([&] { return !QFile::exists(path); }, 10000))
            return false;
        // Written under another name and then renamed, so the child cannot pick up half a command.
        TestSupport::WriteAll(path + ".new", command + '\n');
        return QFile::rename(path + ".new", path);
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SupervisorAgent, ReadsOnlyProtocolLinesInOrder)
{
    std::unique_ptr<IAgent> agent(IAgent::Create("crm_webprocess", Program(), {}, 10000));
    ASSERT_TRUE(agent);
    EXPECT_EQ(agent->Name(), QStringLiteral("crm_webprocess"));
    QSignalSpy received(agent.get(), &IAgent::DoReceive);
    ASSERT_TRUE(Command("raw TV: Sender:Tovira;Receiver:Corvane;Body:QQ==;\n"
                        "raw TV:Sender:a;Receiver:b;Body:c;\n"
                        "raw say TV: Sender:a;Receiver:b;Body:c;\n"
                        "raw TV:   Sender : webprocess ;  Receiver: Tovira ;Body: Qg== ; tail\n"
                        "raw Test: Message Pump Message Pump\n"
                        "raw TV: Sender:x;Receiver:y;Body:a;b;"));
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return received.count() >= 3; }, 10000));
    // The last line sent is a valid one, so once it has arrived in order the refused lines before
    // it have been passed over too.
    ASSERT_EQ(received.count(), 3);
    EXPECT_EQ(received.at(0), (QVariantList{"Tovira", "Corvane", "QQ=="}));
    EXPECT_EQ(received.at(1), (QVariantList{"webprocess", "Tovira", "Qg=="}));
    EXPECT_EQ(received.at(2), (QVariantList{"x", "y", "a;b"}));
}

TEST_F(SupervisorAgent, ExecuteWritesTheLineAndFiveFillers)
{
    std::unique_ptr<IAgent> agent(IAgent::Create("crm_webprocess", Program(), {}, 10000));
    ASSERT_TRUE(agent);
    agent->Execute("TV: Sender:Tovira;Receiver:crm_webprocess;Body:QQ==;");
    // 53 bytes for the line with its line end and 5 times 32 for the fillers: the wait below ends
    // at 213 bytes.
    const QByteArray expected = "TV: Sender:Tovira;Receiver:crm_webprocess;Body:QQ==;\n"
                                + QByteArray("Test: Message Pump Message Pump\n").repeated(5);
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return Received().size() >= expected.size(); }, 10000));
    EXPECT_EQ(Received(), expected);

    QSignalSpy exits(agent.get(), &IAgent::DoExit);
    agent->Stop();
    EXPECT_EQ(agent->ProcessId(), 0);
    // On a stopped agent both calls must do nothing: no further input and no second end.
    agent->Execute("TV: Sender:Tovira;Receiver:crm_webprocess;Body:Qg==;");
    agent->Stop();
    // Another child's end shows that the stopped one reported nothing.
    std::unique_ptr<IAgent> other(IAgent::Create("crm_webprocess", Program(), {}, 10000));
    ASSERT_TRUE(other);
    QSignalSpy otherExits(other.get(), &IAgent::DoExit);
    ASSERT_TRUE(Command("exit 0"));
    ASSERT_TRUE(otherExits.wait(TvTestTime::Scaled(10000)));
    EXPECT_EQ(exits.count(), 0);
    // The second child has the same path and so the same input file; it was sent nothing, so the
    // file must still hold just the first child's 213 bytes.
    EXPECT_EQ(Received(), expected);
}

struct AgentEndCase
{
    const char* command;
    int code;
    // When true, the code is not compared: a process ended by a signal has no exit code of its
    // own.
    bool crash;
};

void PrintTo(const AgentEndCase& endCase, std::ostream* out)
{
    *out << endCase.command;
}

class SupervisorAgentEnd : public SupervisorAgent, public ::testing::WithParamInterface<AgentEndCase>
{
};

TEST_P(SupervisorAgentEnd, ReportsTheEnd)
{
    std::unique_ptr<IAgent> agent(IAgent::Create("crm_webprocess", Program(), {}, 10000));
    ASSERT_TRUE(agent);
    QSignalSpy exits(agent.get(), &IAgent::DoExit);
    ASSERT_TRUE(Command(GetParam().command));
    ASSERT_TRUE(exits.wait(TvTestTime::Scaled(10000)));
    EXPECT_EQ(exits.at(0).at(1).toBool(), GetParam().crash);
    if (!GetParam().crash) {
        EXPECT_EQ(exits.at(0).at(0).toInt(), GetParam().code);
    }
}

INSTANTIATE_TEST_SUITE_P(, SupervisorAgentEnd,
    ::testing::Values(AgentEndCase{"exit 0", 0, false}, AgentEndCase{"exit 10", 10, false}, AgentEndCase{"abort", 0, true}),
    [](const ::testing::TestParamInfo<AgentEndCase>& info) {
        // Test names may not hold blanks: "exit 10" becomes "exit_10".
        return QByteArray(info.param.command).replace(' ', '_').toStdString();
    });

struct LastLineCase
{
    const char* name;
    QByteArray part;
    QVariantList message; // empty: no message
};

class SupervisorAgentLastLine : public SupervisorAgent, public ::testing::WithParamInterface<LastLineCase>
{
};

// A child that ends in the middle of its last line: a whole message that
// lacks only its line end is read before the end is reported; a cut one is none.
TEST_P(SupervisorAgentLastLine, IsReadBeforeTheEnd)
{
    std::unique_ptr<IAgent> agent(IAgent::Create("crm_webprocess", Program(), {}, 10000));
    ASSERT_TRUE(agent);
    QSignalSpy received(agent.get(), &IAgent::DoReceive);
    QSignalSpy exits(agent.get(), &IAgent::DoExit);
    // Keeps how many messages had come at the moment of DoExit. The final count alone would not
    // show a message that came after the end; -1 means that no end was reported.
    int receivedAtExit = -1;
    QObject::connect(agent.get(), &IAgent::DoExit, [&] { receivedAtExit = received.count(); });
    ASSERT_TRUE(Command("raw TV: Sender:a;Receiver:b;Body:QQ==;\npart " + GetParam().part + "\nexit 3"));
    // QSignalSpy::wait sees only signals that come after its call, so an end already reported is
    // looked for first.
    ASSERT_TRUE(exits.count() > 0 || exits.wait(TvTestTime::Scaled(10000)));
    EXPECT_EQ(exits.at(0).at(0).toInt(), 3);
    // The complete first line counts in both cases: "Whole" adds a second message, "Cut" stops
    // inside "Bo" and adds none.
    const int expected = GetParam().message.isEmpty() ? 1 : 2;
    EXPECT_EQ(receivedAtExit, expected);
    ASSERT_EQ(received.count(), expected);
    EXPECT_EQ(received.at(0), (QVariantList{"a", "b", "QQ=="}));
    if (expected == 2) {
        EXPECT_EQ(received.at(1), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(, SupervisorAgentLastLine,
    ::testing::Values(LastLineCase{"Whole", "TV: Sender:x;Receiver:y;Body:Qg==;", {"x", "y", "Qg=="}},
                      LastLineCase{"Cut", "TV: Sender:x;Receiver:y;Bo", {}}),
    [](const ::testing::TestParamInfo<LastLineCase>& info) { return std::string(info.param.name); });

TEST_F(SupervisorAgent, MissingProgramOrUnknownEndpointGivesNoAgent)
{
    EXPECT_EQ(IAgent::Create("crm_webprocess", m_dir.path() + "/none", {}, 10000), nullptr);
    EXPECT_EQ(CreateAgent("nobody", {}, 10000), nullptr);
    EXPECT_EQ(CreateAgent("TOVIRA", {}, 10000), nullptr);
}

TEST(SupervisorKillProcess, EndsOwnProcessWithTheCodeAndIgnoresGoneIds)
{
    // To kill(2), 0 means the caller's whole process group and -1 every process it may signal, so
    // neither may be passed on as a target.
    KillProcessHelper::KillProcess(0, 0);
    KillProcessHelper::KillProcess(-1, 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Status 7 proves that the call ended the process itself; had it returned, the parent
        // would see 99. _exit keeps the forked copy from running on into the test framework.
        KillProcessHelper::KillProcess(static_cast<int>(::getpid()), 7);
        ::_exit(99);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    // The id is gone now: nothing happens.
    KillProcessHelper::KillProcess(static_cast<int>(child), 0);
}

TEST_F(SupervisorAgent, OverlongLinesAreDroppedUpToTheirEndAndReadingGoesOn)
{
    TestSupport::ScopedHome home;
    QDir().mkpath(LogHelper::SwitchDir());
    // The switch file must be there before Init, and the test removes it and calls Init again at
    // the end, so that the shared logger does not keep this test's setting.
    ASSERT_TRUE(TestSupport::WriteAll(LogHelper::SwitchFilePath(), "1"));
    LogHelper::GetInstance()->Init();
    ThreadHandle logWriter;
    logWriter.start();
    std::unique_ptr<IAgent> agent(IAgent::Create("crm_webprocess", Program(), {}, 10000));
    ASSERT_TRUE(agent);
    QSignalSpy received(agent.get(), &IAgent::DoReceive);
    const QByteArray start = "TV: Sender:webprocess;Receiver:Tovira;Body:";
    const QByteArray head = "part " + start + "\n";
    // The 43 bytes of the start, this body and the closing semicolon add up to exactly
    // kMaxLineBytes; the line end is not counted.
    const int longest = ProcessLine::kMaxLineBytes - start.size() - 1; // the body of a line of the longest size
    // "part" and "pad" write without a line end and "raw" adds one, so each group up to its "raw"
    // is a single line.
    ASSERT_TRUE(Command(head + "pad 6000000\nraw ;\n"                                    // once lost to the pattern
                        + head + "pad " + QByteArray::number(longest) + "\nraw ;\n"      // just fits
                        + head + "pad " + QByteArray::number(longest + 1) + "\nraw ;\n"  // one byte too long
                        // No line end yet, for more than one read of the child's pipe past the longest line.
                        + "pad " + QByteArray::number(ProcessLine::kMaxLineBytes + (4 << 20)) + "\n"
                        + "pad 5000\nraw tail;\n"
                        + "raw TV:Sender:a;Receiver:b;Body:c;\n"
                        + "raw TV: Sender:x;Receiver:y;Body:after;"));
    // A running event loop, not a polling wait: the child writes tens of megabytes through a pipe.
    while (received.count() < 3 && received.wait(TvTestTime::Scaled(30000))) {
    }
    ASSERT_EQ(received.count(), 3);
    EXPECT_EQ(received.at(0).at(2).toString().size(), 6000000);
    EXPECT_EQ(received.at(1).at(2).toString().size(), longest);
    EXPECT_EQ(received.at(2), (QVariantList{"x", "y", "after"}));
    // The agent goes first so that it logs nothing more; then the flush, while the writer still
    // runs, completes the file read below.
    agent.reset();
    EXPECT_TRUE(LogHelper::GetInstance()->Flush(10000));
    logWriter.requestInterruption();
    logWriter.wait();
    QFile::remove(LogHelper::SwitchFilePath());
    LogHelper::GetInstance()->Init();
    const QByteArray errors = TestSupport::ReadAll(LogHelper::LogDir() + "/Log_error.log");
    // The counts are exact, so a long line logged anew at each read would fail here.
    EXPECT_EQ(errors.count("without a line end"), 1) << errors.left(2000).constData();
    EXPECT_EQ(errors.count("no process message"), 2) << errors.left(2000).constData();
}

// A child's id is its own only until it is collected, which happens as it
// ends, before QProcess notices the end on a later pass of the event loop:
// from then on the id may name another process, and nothing is killed by it.
TEST(SupervisorChildProcess, KillsTheChildOnlyUntilItIsCollected)
{
    ChildProcess process;
    process.start(QStringLiteral("/bin/cat"), QStringList(), QIODevice::ReadOnly);
    process.CloseChildEnd();
    ASSERT_TRUE(process.waitForStarted(TvTestTime::Scaled(10000)));
    const pid_t pid = static_cast<pid_t>(process.processId());
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(process.Kill());
    // No event is processed meanwhile: QProcess keeps the id.
    QElapsedTimer waited;
    waited.start();
    siginfo_t info{};
    // WNOWAIT only looks and leaves the child uncollected, so the test does not cause what it
    // waits for. The call gives 0 while the child runs or waits to be collected, and fails once it
    // has been collected elsewhere.
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0) {
        ASSERT_LT(waited.elapsed(), TvTestTime::Scaled(10000)) << "the child was not collected";
        std::this_thread::yield();
    }
    // ECHILD tells a collected child from a call that failed for another reason.
    ASSERT_EQ(errno, ECHILD);
    EXPECT_EQ(process.processId(), pid);
    // The id is still known here, so a check for a nonzero id would not be enough to refuse the
    // kill.
    EXPECT_FALSE(process.Kill());
    ASSERT_TRUE(process.waitForFinished(TvTestTime::Scaled(10000)));
    // Although the child was collected before QProcess noticed, its end by a signal must still
    // reach QProcess.
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
}
