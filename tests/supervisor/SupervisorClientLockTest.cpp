// Whole system with the real client: an agent locks his desk, the client is
// killed, Corvane starts it again logged in, and it comes back behind the
// lock, which opens only with the login password. In both window styles.
#include "Edition4ProgramDir.h"
#include "ProgramKiller.h"
#include "SupervisorHarness.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/types.h>

namespace {

#ifdef TV_CLIENT_LOCK_PROBE
const char kLockedClient[] = "ToviraClient_EP";

class SupervisorClientLock : public ::testing::TestWithParam<bool>
{
};

TEST_P(SupervisorClientLock, KilledWhileLockedComesBackLockedAndOpensOnlyWithThePassword)
{
    const bool merchants = GetParam();
    QString probe = QStringLiteral(TV_CLIENT_LOCK_PROBE);
    std::unique_ptr<Edition4ProgramDir> edition4;
    if (merchants) {
        edition4 = std::make_unique<Edition4ProgramDir>(QStringList{QFileInfo(probe).fileName()});
        ASSERT_TRUE(edition4->IsValid());
        probe = edition4->Program(QFileInfo(probe).fileName());
    }
    CorvaneHarness harness(CorvaneHarness::WebPrograms() + QStringList{"Pellion"});
    const QString clientPath = harness.Dir() + "/" + kLockedClient;
    ASSERT_TRUE(QFile::link(probe, clientPath));
    ProgramKiller killer(clientPath);
    ASSERT_TRUE(harness.UseClientScenario());
    ASSERT_TRUE(harness.SaveAutoLoginAccount());
    const QString report = harness.Dir() + "/lock-report.txt";
    harness.SetEnv("QT_QPA_PLATFORM", "offscreen");
    harness.SetEnv("TV_LOCK_PROBE", "demo8001");
    harness.SetEnv("TV_LOCK_PROBE_REPORT", report);
    harness.EnableLog();
    ASSERT_TRUE(harness.Start());

    // Locked through the window's own entry, and the lock is on record.
    const QString state = harness.Dir() + "/appdata/TOVIRAIM/8001/screenlock.state";
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return TestSupport::ReadAll(report).contains("locked"); }, 60000))
        << harness.Log("info").constData() << harness.SanitizerReports().constData();
    const QByteArray locked = merchants ? "locked entry=button modal=1" : "locked entry=menu modal=1";
    EXPECT_TRUE(TestSupport::ReadAll(report).contains(locked)) << TestSupport::ReadAll(report).constData();
    ASSERT_TRUE(QFileInfo::exists(state));
    EXPECT_FALSE(TestSupport::ReadAll(state).contains("demo8001"));
    const QList<qint64> clients = CorvaneHarness::ProcessesOf(clientPath);
    ASSERT_EQ(clients.size(), 1);
    const qint64 first = clients.first();

    // A crash: Corvane starts it again with the login values.
    const qint64 second = CorvaneHarness::KillAndWaitForRestart(clientPath, first);
    ASSERT_NE(second, 0);
    EXPECT_TRUE(CorvaneHarness::ArgumentsOf(second).isEmpty());
    EXPECT_EQ(harness.ProcessesShowing("demo8001", "TV_LOCK_PROBE"), "");

    // Behind the lock from the frame's first show; a wrong password keeps
    // it, the right one opens it and the record goes.
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return TestSupport::ReadAll(report).contains("restarted "); }, 60000))
        << TestSupport::ReadAll(report).constData() << harness.SanitizerReports().constData();
    ASSERT_TRUE(TestSupport::ReadAll(report).contains("restarted lock=1 modal=1")) << TestSupport::ReadAll(report).constData();
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return TestSupport::ReadAll(report).contains("right "); }, 60000))
        << TestSupport::ReadAll(report).constData();
    const QByteArray told = TestSupport::ReadAll(report);
    EXPECT_TRUE(told.contains("wrong lock=1")) << told.constData();
    EXPECT_TRUE(told.contains("right lock=0 unlocked=1")) << told.constData();
    EXPECT_FALSE(QFileInfo::exists(state));
    EXPECT_EQ(CorvaneHarness::ProcessesOf(clientPath), QList<qint64>{second});
    EXPECT_TRUE(harness.SanitizerReports().isEmpty()) << harness.SanitizerReports().constData();
}

INSTANTIATE_TEST_SUITE_P(Styles, SupervisorClientLock, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return std::string(info.param ? "Edition4" : "Standard"); });
#endif

} // namespace
