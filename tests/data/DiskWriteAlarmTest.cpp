// The client's files that a full disk leaves unwritten: the log entries and
// the settings files fail without harm to what is on disk, and the first
// failure of a run is announced once, whichever writer and thread meet it.
#include "DiskWriteAlarm.h"

#include "AppDataRoot.h"
#include "LogHelper.h"
#include "UtilsHelper.h"

#include "TestSupport.h"
#include "TvTestTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class DiskWriteAlarmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Alarm()->Rearm();
        LogHelper::GetInstance()->SetIsLog(true);
    }
    void TearDown() override
    {
        Alarm()->SimulateFullDisk(QString());
        LogHelper::GetInstance()->SetIsLog(false);
        Alarm()->Rearm();
    }

    static DiskWriteAlarm* Alarm() { return DiskWriteAlarm::GetInstance(); }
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
    Alarm()->SimulateFullDisk(Root());
    for (int n = 0; n < 50; ++n)
        LogHelper::GetInstance()->WriteErrorLog(QStringLiteral("here.cpp"), n, QStringLiteral("entry %1").arg(n));
    ASSERT_TRUE(announced.count() > 0 || announced.wait(TvTestTime::Scaled(5000)));
    Settle();
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.first().first().toString(), Root() + QStringLiteral("/Log/Log_Error.log"));
    EXPECT_FALSE(QFile::exists(Root() + QStringLiteral("/Log/Log_Error.log")));

    Alarm()->SimulateFullDisk(QString());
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
}

// A settings file saved on a full disk keeps what it held, and the failure
// is announced; the log's failures that follow are not announced again.
TEST_F(DiskWriteAlarmTest, ASettingsFileOnAFullDiskKeepsItsContent)
{
    const QString file = Root() + QStringLiteral("/locSetting.conf");
    ASSERT_TRUE(TestSupport::WriteAll(file, "{\"accountlist\": []}"));
    QSignalSpy announced(Alarm(), &DiskWriteAlarm::S_FirstFailure);
    Alarm()->SimulateFullDisk(Root());
    EXPECT_FALSE(UtilsHelper::WriteFileBytes(file, "{\"accountlist\": [{\"username\": \"8001\"}]}"));
    EXPECT_EQ(TestSupport::ReadAll(file), QByteArray("{\"accountlist\": []}"));
    ASSERT_TRUE(announced.count() > 0 || announced.wait(TvTestTime::Scaled(5000)));
    Settle();
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.first().first().toString(), file);
    EXPECT_TRUE(QDir(Root()).entryList({QStringLiteral("locSetting.conf.*")}, QDir::Files).isEmpty());
}

} // namespace
