/*
 * Checks what the program asks of the system about processes: its own open handles and tick count,
 * and the ending of a process by id. The Linux implementations run against real files, clocks and
 * child processes. The fakes are put behind Instance() by a ScopedPlatformInstance, which gives
 * the former instance back at the end of its scope.
 */
#include "FakeProcessControl.h"
#include "FakeProcessInfo.h"
#include "IProcessControl.h"
#include "IProcessInfo.h"
#include "LinuxProcessControl.h"
#include "LinuxProcessInfo.h"
#include "ScopedPlatformInstance.h"
#include "TvTestTime.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <unistd.h>

TEST(PlatformProcessInfo, HandleCountFollowsOpenFiles)
{
    LinuxProcessInfo info;
    const quint32 before = info.HandleCount();
    EXPECT_GT(before, 0u);
    {
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        // An open temporary file takes one descriptor; the count has to fall back once the block
        // closes it.
        EXPECT_EQ(info.HandleCount(), before + 1);
    }
    EXPECT_EQ(info.HandleCount(), before);
}

TEST(PlatformProcessInfo, TickCountIsTheMonotonicClockInMilliseconds)
{
    LinuxProcessInfo info;
    // QElapsedTimer reads the same monotonic clock: a tick count read between
    // two of its readings lies between them (counted from the first, as the
    // 32-bit count wraps).
    QElapsedTimer before;
    before.start();
    ASSERT_EQ(before.clockType(), QElapsedTimer::MonotonicClock);
    const quint32 ticks = info.TickCount();
    QElapsedTimer after;
    after.start();
    const quint32 first = quint32(before.msecsSinceReference());
    const quint32 last = quint32(after.msecsSinceReference());
    // Unsigned differences stay right across the wrap: with first 0xFFFFFFFE, ticks 1 and last 2
    // they are 3 and 4, though ticks itself is smaller than first.
    EXPECT_LE(quint32(ticks - first), quint32(last - first)) << first << " " << ticks << " " << last;
}

TEST(PlatformProcessInfo, InstanceCanBeSwappedAndRestored)
{
    IProcessInfo* linuxInfo = &IProcessInfo::Instance();
    FakeProcessInfo fake;
    // 0xFFFFFFF0 + 0x20 passes 32 bits and leaves 0x10, so the fake wraps like the real count.
    fake.SetTickCount(0xFFFFFFF0u);
    fake.AdvanceTicks(0x20);
    {
        ScopedPlatformInstance<IProcessInfo> use(&fake);
        EXPECT_EQ(&IProcessInfo::Instance(), &fake);
        EXPECT_EQ(IProcessInfo::Instance().TickCount(), 0x10u);
    }
    EXPECT_EQ(&IProcessInfo::Instance(), linuxInfo);
}

TEST(PlatformProcessControl, KillsAnotherProcess)
{
    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("300")});
    ASSERT_TRUE(child.waitForStarted());
    const qint64 pid = child.processId();

    LinuxProcessControl control;
    EXPECT_TRUE(control.KillProcess(pid, 0));
    // Waiting also reaps the child. Until then it would remain as a zombie whose id still exists,
    // and the second KillProcess() below could not be expected to fail.
    ASSERT_TRUE(child.waitForFinished(TvTestTime::Scaled(10000)));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    // Reaped and gone: nothing to end, no message.
    EXPECT_FALSE(control.KillProcess(pid, 0));
}

TEST(PlatformProcessControl, RefusesIdsThatNameGroupsOfProcesses)
{
    // kill() would read these as this process group or every process.
    LinuxProcessControl control;
    // 1 << 40 does not fit a 32-bit pid: its low 32 bits are 0, so cut down it would name this
    // process group.
    for (qint64 pid : {qint64(0), qint64(-1), qint64(-getpid()), qint64(1) << 40})
        EXPECT_FALSE(control.KillProcess(pid, 3)) << pid;
}

TEST(PlatformProcessControlDeathTest, EndingItselfExitsWithTheCode)
{
    // This style starts the test program anew for the child instead of going on from a bare fork,
    // which matters once other threads run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LinuxProcessControl().KillProcess(getpid(), 7), ::testing::ExitedWithCode(7), "");
}

TEST(PlatformProcessControl, FakeRecordsAndEndsNothing)
{
    FakeProcessControl fake;
    ScopedPlatformInstance<IProcessControl> use(&fake);
    // The id is this very process: that the test goes on shows that the fake ends nothing.
    EXPECT_TRUE(IProcessControl::Instance().KillProcess(getpid(), 5));
    fake.SetKillResult(false);
    EXPECT_FALSE(IProcessControl::Instance().KillProcess(1234, 0));
    ASSERT_EQ(fake.Calls().size(), 2);
    EXPECT_EQ(fake.Calls()[0].pid, getpid());
    EXPECT_EQ(fake.Calls()[0].exitCode, 5);
    EXPECT_EQ(fake.Calls()[1].pid, 1234);
}
