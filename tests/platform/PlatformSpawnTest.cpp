/*
 * Runs real programs through SpawnedProcess and checks how they start, what they are given and how
 * their end is told. A test starts a child, waits for it or collects its output piece by piece,
 * and then reads the state, the exit code and the two outputs. The state decides how ExitCode() is
 * to be read: the program's own code after Exited, the signal's number after Crashed. Waits are
 * scaled by TvTestTime and bounded, so a child that hangs fails the test.
 */
#include "SpawnedProcess.h"
#include "TvTestTime.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Runs a child to its end, all its output taken.
void RunToEnd(SpawnedProcess* child)
{
    // A failed ASSERT returns from this helper alone; the calling test goes on to its own checks.
    ASSERT_TRUE(child->WaitForFinished(TvTestTime::Scaled(10000)));
}

TEST(PlatformSpawn, GivesTheExitCodeAndBothOutputsApart)
{
    SpawnedProcess child;
    ASSERT_TRUE(child.Start("sh", {"-c", "printf out; printf err >&2; exit 7"})) << qPrintable(child.ErrorString());
    EXPECT_GT(child.ProcessId(), 0);
    RunToEnd(&child);
    EXPECT_EQ(child.State(), SpawnedProcess::Status::Exited);
    EXPECT_EQ(child.ExitCode(), 7);
    EXPECT_EQ(child.ReadAllStandardOutput(), "out");
    EXPECT_EQ(child.ReadAllStandardError(), "err");
    // Taken once.
    EXPECT_TRUE(child.ReadAllStandardOutput().isEmpty());
}

TEST(PlatformSpawn, PassesEachArgumentAsItIsWithoutAShell)
{
    // Each of these would be split, expanded or dropped by a shell.
    const QStringList arguments = {"a b", "$HOME", "`id`", "; exit 3 |", "*", "'\"\\", "", "中文 x"};
    SpawnedProcess child;
    // printf repeats its format until the arguments are used up, so each comes out on a line of
    // its own: "a b" as [a b] and the empty one as []. The backslash and n reach printf as two
    // characters, and it makes the line break.
    ASSERT_TRUE(child.Start("printf", QStringList{"[%s]\\n"} + arguments));
    RunToEnd(&child);
    EXPECT_EQ(child.State(), SpawnedProcess::Status::Exited);
    EXPECT_EQ(child.ExitCode(), 0);
    QByteArray expected;
    for (const QString& argument : arguments)
        expected += "[" + argument.toUtf8() + "]\n";
    EXPECT_EQ(child.ReadAllStandardOutput(), expected);
}

TEST(PlatformSpawn, AddsTheGivenEnvironmentAndReadsNothingFromStandardInput)
{
    // The given entry wins over this process's own; the rest is passed on.
    qputenv("TV_SPAWN_CHECK", "inherited");
    qputenv("TV_SPAWN_CHECKED", "kept");
    SpawnedProcess child;
    // grep counts the entries of that name, so the 1 shows that the inherited one was replaced and
    // not passed beside the new one. cat ends only when its input does and would add whatever it
    // read.
    const QString script = "printf '%s|' \"$TV_SPAWN_CHECK\" \"$TV_SPAWN_CHECKED\" \"$PATH\";"
                           " env | grep -c '^TV_SPAWN_CHECK='; cat";
    const bool started = child.Start("sh", {"-c", script}, {"TV_SPAWN_CHECK=one two"});
    // Cleared before the ASSERT, which would otherwise leave the variables set for later tests.
    qunsetenv("TV_SPAWN_CHECK");
    qunsetenv("TV_SPAWN_CHECKED");
    ASSERT_TRUE(started);
    RunToEnd(&child);
    EXPECT_EQ(child.ExitCode(), 0);
    EXPECT_EQ(child.ReadAllStandardOutput(), "one two|kept|" + qgetenv("PATH") + "|1\n");
}

TEST(PlatformSpawn, TakesInMoreThanAPipeHolds)
{
    SpawnedProcess child;
    ASSERT_TRUE(child.Start("head", {"-c", "3000000", "/dev/zero"}));
    QByteArray output;
    // A Linux pipe holds 64 KiB by default, so head blocks in its write unless the output is taken
    // while it runs.
    while (child.State() == SpawnedProcess::Status::Running) {
        child.WaitForOutput(TvTestTime::Scaled(10000));
        output += child.ReadAllStandardOutput();
    }
    // Takes what was still held when the state changed, or the sum could fall short.
    output += child.ReadAllStandardOutput();
    EXPECT_EQ(child.State(), SpawnedProcess::Status::Exited);
    EXPECT_EQ(output.size(), 3000000);
}

TEST(PlatformSpawn, AMissingProgramDoesNotStart)
{
    // An absent path, a name not found on the PATH, and a file that exists but cannot be executed.
    for (const QString program : {"/nonexistent/tv-no-such-program", "tv-no-such-program-on-the-path", "/dev/null"}) {
        SpawnedProcess child;
        EXPECT_FALSE(child.Start(program, {})) << qPrintable(program);
        EXPECT_FALSE(child.ErrorString().isEmpty());
        EXPECT_EQ(child.State(), SpawnedProcess::Status::NotStarted);
    }
}

TEST(PlatformSpawn, AChildKilledMidwayEndsAsCrashed)
{
    SpawnedProcess child;
    // exec puts sleep in the shell's place under the same id, so Kill() hits it directly and no
    // grandchild is left holding the pipe.
    ASSERT_TRUE(child.Start("sh", {"-c", "echo started; exec sleep 600"}));
    QByteArray output;
    // The line proves that the child is really running before it is killed; it may come in pieces,
    // hence the loop.
    while (!output.contains('\n') && child.State() == SpawnedProcess::Status::Running) {
        child.WaitForOutput(TvTestTime::Scaled(10000));
        output += child.ReadAllStandardOutput();
    }
    ASSERT_EQ(output, "started\n");
    // Still running after a wait that ends on time.
    EXPECT_FALSE(child.WaitForFinished(1));
    EXPECT_EQ(child.State(), SpawnedProcess::Status::Running);
    child.Kill();
    RunToEnd(&child);
    EXPECT_EQ(child.State(), SpawnedProcess::Status::Crashed);
    EXPECT_EQ(child.ExitCode(), SIGKILL);
}

TEST(PlatformSpawn, AChildThatCrashesSaysOnWhichSignal)
{
    SpawnedProcess child;
    // $$ is the shell's own id, so the shell itself dies of the signal, after its output is
    // written.
    ASSERT_TRUE(child.Start("sh", {"-c", "printf before; kill -SEGV $$"}));
    RunToEnd(&child);
    EXPECT_EQ(child.State(), SpawnedProcess::Status::Crashed);
    EXPECT_EQ(child.ExitCode(), SIGSEGV);
    EXPECT_EQ(child.ReadAllStandardOutput(), "before");
}

TEST(PlatformSpawn, AChildLeftRunningIsEndedWithItsHolder)
{
    qint64 pid = 0;
    {
        SpawnedProcess child;
        ASSERT_TRUE(child.Start("sleep", {"600"}));
        pid = child.ProcessId();
        // Signal 0 sends nothing and only asks whether the id exists. A zombie would still answer
        // 0 below.
        EXPECT_EQ(::kill(pid_t(pid), 0), 0);
    }
    // Killed and reaped: no such process, not even a zombie.
    EXPECT_NE(::kill(pid_t(pid), 0), 0);
}

} // namespace
