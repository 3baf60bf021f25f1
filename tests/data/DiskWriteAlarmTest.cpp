// The client's files that a full disk or a folder that may not be written
// leaves unwritten: the log entries and the settings files fail without harm
// to what is on disk, and the first failure of a run is announced once,
// whichever writer and thread meet it, with what kept the file from being
// written.
#include "DiskWriteAlarm.h"

#include "AppDataRoot.h"
#include "LogHelper.h"
#include "UtilsHelper.h"

#include "TestSupport.h"
#include "TvTestFullDisk.h"
#include "TvTestTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <grp.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <thread>
#include <vector>

namespace {

class DiskWriteAlarmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TvTestFullDisk::Rearm();
        LogHelper::GetInstance()->SetIsLog(true);
    }
    void TearDown() override
    {
        TvTestFullDisk::Fill(QString());
        LogHelper::GetInstance()->SetIsLog(false);
        TvTestFullDisk::Rearm();
    }

    static DiskWriteAlarm* Alarm() { return DiskWriteAlarm::GetInstance(); }
    static DiskWriteAlarm::Cause CauseOf(const QSignalSpy& announced)
    {
        return announced.first().at(2).value<DiskWriteAlarm::Cause>();
    }
    QString Root() const { return TvAppDataRoot(); }

    // Every announcement made so far has arrived: they are queued to this thread.
    static void Settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    TestSupport::ScopedHome m_home;
};

TEST_F(DiskWriteAlarmTest, TheFirstFailureOfARunIsAnnouncedOnceWhicheverThreadsMeetIt)
{
    QSignalSpy announced(Alarm(), &DiskWriteAlarm::S_FirstFailure);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([t] {
            for (int n = 0; n < 200; ++n)
                DiskWriteAlarm::GetInstance()->Report(QStringLiteral("/full/%1/%2").arg(t).arg(n),
                                                      QStringLiteral("No space left on device"));
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    ASSERT_TRUE(announced.count() > 0 || announced.wait(TvTestTime::Scaled(5000)));
    Settle();
    ASSERT_EQ(announced.count(), 1);
    EXPECT_TRUE(announced.first().first().toString().startsWith(QStringLiteral("/full/")));
    EXPECT_TRUE(Alarm()->HasFailed());
}

// The log on a full disk: nothing is written, the failure is announced once
// however many entries follow, and the log goes on once there is room again.
TEST_F(DiskWriteAlarmTest, AFullDiskStopsTheLogWithOneAnnouncement)
{
    QSignalSpy announced(Alarm(), &DiskWriteAlarm::S_FirstFailure);
    TvTestFullDisk::Fill(Root());
    for (int n = 0; n < 50; ++n)
        LogHelper::GetInstance()->WriteErrorLog(QStringLiteral("here.cpp"), n, QStringLiteral("entry %1").arg(n));
    ASSERT_TRUE(announced.count() > 0 || announced.wait(TvTestTime::Scaled(5000)));
    Settle();
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.first().first().toString(), Root() + QStringLiteral("/Log/Log_Error.log"));
    EXPECT_EQ(CauseOf(announced), DiskWriteAlarm::Cause::DiskFull);
    EXPECT_FALSE(QFile::exists(Root() + QStringLiteral("/Log/Log_Error.log")));

    TvTestFullDisk::Fill(QString());
    LogHelper::GetInstance()->WriteErrorLog(QStringLiteral("here.cpp"), 99, QStringLiteral("room again"));
    Settle();
    EXPECT_TRUE(TestSupport::ReadAll(Root() + QStringLiteral("/Log/Log_Error.log")).contains("room again"));
    EXPECT_EQ(announced.count(), 1);
}

// A real failure, not a simulated one: the log's folder cannot be made.
TEST_F(DiskWriteAlarmTest, ALogThatCannotBeOpenedIsAnnounced)
{
    ASSERT_TRUE(TestSupport::WriteAll(Root() + QStringLiteral("/Log"), "a file where the folder should be"));
    QSignalSpy announced(Alarm(), &DiskWriteAlarm::S_FirstFailure);
    LogHelper::GetInstance()->WriteLog(QStringLiteral("here.cpp"), 1, QStringLiteral("entry"));
    ASSERT_TRUE(announced.count() > 0 || announced.wait(TvTestTime::Scaled(5000)));
    EXPECT_EQ(announced.first().first().toString(), Root() + QStringLiteral("/Log/Log_.log"));
    // Neither a full disk nor a folder that may not be written: the reason tells.
    EXPECT_EQ(CauseOf(announced), DiskWriteAlarm::Cause::Other);
}

// A data folder that may not be written fails every write as it does; the
// agent is told that, not that the disk is full.
TEST_F(DiskWriteAlarmTest, AFolderThatMayNotBeWrittenIsToldAsSuch)
{
    const QString file = Root() + QStringLiteral("/locSetting.conf");
    ASSERT_TRUE(TestSupport::WriteAll(file, "{\"accountlist\": []}"));
    QSignalSpy announced(Alarm(), &DiskWriteAlarm::S_FirstFailure);
    TvTestFullDisk::Fill(Root(), DiskWriteAlarm::Cause::NotWritable);
    EXPECT_FALSE(UtilsHelper::WriteFileBytes(file, "{}"));
    LogHelper::GetInstance()->WriteLog(QStringLiteral("here.cpp"), 1, QStringLiteral("entry"));
    EXPECT_EQ(TestSupport::ReadAll(file), QByteArray("{\"accountlist\": []}"));
    ASSERT_TRUE(announced.count() > 0 || announced.wait(TvTestTime::Scaled(5000)));
    Settle();
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.first().first().toString(), file);
    EXPECT_EQ(announced.first().at(1).toString(), QString::fromLocal8Bit(std::strerror(EACCES)));
    EXPECT_EQ(CauseOf(announced), DiskWriteAlarm::Cause::NotWritable);
}

// The cause as the folder itself tells it: a folder whose modes refuse the
// writer (root passes every mode, so the check runs as nobody then), beside
// one that takes writes. Run in a child of its own, which may give up root.
TEST_F(DiskWriteAlarmTest, AFolderWhoseModesRefuseTheWriterIsNotWritable)
{
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    const QString readOnly = top.path() + QStringLiteral("/readonly");
    const QString open = top.path() + QStringLiteral("/open");
    ASSERT_TRUE(QDir().mkdir(readOnly) && QDir().mkdir(open));
    ASSERT_TRUE(QFile::setPermissions(top.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                                      | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
                                                    | QFile::ReadGroup | QFile::ExeGroup));
    ASSERT_TRUE(QFile::setPermissions(open, QFile::Permissions(0x7777)));
    const auto causeAsWriter = [](const QString& path) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            std::_Exit(9);
        std::_Exit(int(DiskWriteAlarm::GetInstance()->CauseOf(path)));
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(causeAsWriter(readOnly + QStringLiteral("/Log/Log_.log")),
                ::testing::ExitedWithCode(int(DiskWriteAlarm::Cause::NotWritable)), "");
    EXPECT_EXIT(causeAsWriter(open + QStringLiteral("/locSetting.conf")),
                ::testing::ExitedWithCode(int(DiskWriteAlarm::Cause::Other)), "");
}

// A settings file saved on a full disk keeps what it held, and the failure
// is announced; the log's failures that follow are not announced again.
TEST_F(DiskWriteAlarmTest, ASettingsFileOnAFullDiskKeepsItsContent)
{
    const QString file = Root() + QStringLiteral("/locSetting.conf");
    ASSERT_TRUE(TestSupport::WriteAll(file, "{\"accountlist\": []}"));
    QSignalSpy announced(Alarm(), &DiskWriteAlarm::S_FirstFailure);
    TvTestFullDisk::Fill(Root());
    EXPECT_FALSE(UtilsHelper::WriteFileBytes(file, "{\"accountlist\": [{\"username\": \"8001\"}]}"));
    EXPECT_EQ(TestSupport::ReadAll(file), QByteArray("{\"accountlist\": []}"));
    ASSERT_TRUE(announced.count() > 0 || announced.wait(TvTestTime::Scaled(5000)));
    Settle();
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.first().first().toString(), file);
    EXPECT_TRUE(QDir(Root()).entryList({QStringLiteral("locSetting.conf.*")}, QDir::Files).isEmpty());
}

} // namespace
