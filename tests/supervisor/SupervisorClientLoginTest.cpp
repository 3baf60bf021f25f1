// Whole system with the real client: Corvane starts it, it logs in by itself
// from the saved account, reports its login, answers the keep-alives, and
// after being killed comes back with the four login values and logs in again;
// a password changed through the dialog is the one it comes back with.
#include "ProgramKiller.h"
#include "SupervisorHarness.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

const char kLoginClient[] = "ToviraClient_EP";

TEST(SupervisorClientLogin, RealClientLogsInAnswersKeepAlivesAndComesBackLoggedIn)
{
    const QString clientBinary = TestSupport::BinDir() + "/" + kLoginClient;
    if (!QFileInfo::exists(clientBinary))
        GTEST_SKIP() << "the client program is not built";

    CorvaneHarness harness(CorvaneHarness::WebPrograms() + QStringList{"Pellion"});
    ASSERT_TRUE(QFile::link(clientBinary, harness.Dir() + "/" + kLoginClient));
    const QString clientPath = harness.Dir() + "/" + kLoginClient;
    ProgramKiller killer(clientPath);

    // The saved account logs in by itself; the scenario knows it.
    ASSERT_TRUE(harness.UseClientScenario());
    ASSERT_TRUE(harness.SaveAutoLoginAccount());
    harness.SetEnv("QT_QPA_PLATFORM", "offscreen");
    // Keep-alives come often; the watchdog keeps the harness's long period:
    // that every keep-alive is answered is what counts here, however long a
    // loaded machine keeps the client from answering (the restart rule itself
    // is the fake-child tests').
    harness.SetEnv("CORVANE_KEEPALIVE_MS", TvTestTime::ScaledText(150));
    harness.EnableLog();
    ASSERT_TRUE(harness.Start());

    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Log("info").count("bizlogininfo") >= 1; }, 60000))
        << harness.Log("info").constData();
    QList<qint64> clients = CorvaneHarness::ProcessesOf(clientPath);
    ASSERT_EQ(clients.size(), 1);
    const qint64 first = clients.first();
    EXPECT_TRUE(CorvaneHarness::ArgumentsOf(first).isEmpty());

    // Every keep-alive sent gets its answer, and the client runs on.
    const auto answers = [&] { return harness.Log("info").count("sender:Tovira receiver:Corvane body:\r\n<bizkeepalive"); };
    const auto sent = [&] { return harness.Log("CV_Send").count("Receiver:Tovira;Body:PGJpemtlZXBhbGl2ZS8+Cg==;"); };
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] { return answers() >= 12; }, 60000)) << harness.Log("info").constData();
    const int sentBefore = sent();
    EXPECT_GE(sentBefore, 12);
    EXPECT_TRUE(CorvaneHarness::WaitFor([&] { return answers() >= sentBefore; }, 60000))
        << answers() << " answers to " << sentBefore << " keep-alives";
    EXPECT_EQ(CorvaneHarness::ProcessesOf(clientPath), QList<qint64>{first});

    // Killed, it comes back with the four login values and logs in at once.
    // They are handed over through a pipe: no process of the system shows the
    // password in its command line or environment, which any local user reads.
    const qint64 second = CorvaneHarness::KillAndWaitForRestart(clientPath, first);
    ASSERT_NE(second, 0);
    EXPECT_TRUE(CorvaneHarness::ArgumentsOf(second).isEmpty());
    EXPECT_EQ(harness.ProcessesShowing("demo8001"), "");
    EXPECT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Log("info").count("bizlogininfo") >= 2; }, 60000));
    EXPECT_EQ(CorvaneHarness::ProcessesOf(clientPath), QList<qint64>{second});
    EXPECT_EQ(harness.ProcessesShowing("demo8001"), "");
    // The password of the login values stays out of Corvane's logs, and out
    // of every file of the data folder in the clear.
    EXPECT_FALSE((harness.Log("info") + harness.Log("error")).contains("demo8001"));
    QDirIterator files(harness.Dir() + "/appdata", QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        EXPECT_FALSE(TestSupport::ReadAll(file).contains("demo8001")) << file.toStdString();
    }
}

#ifdef TV_CLIENT_PASSWORD_PROBE
TEST(SupervisorClientLogin, PasswordChangedThroughTheDialogIsTheOneTheClientComesBackWith)
{
    CorvaneHarness harness(CorvaneHarness::WebPrograms() + QStringList{"Pellion"});
    ASSERT_TRUE(QFile::link(QStringLiteral(TV_CLIENT_PASSWORD_PROBE), harness.Dir() + "/" + kLoginClient));
    const QString clientPath = harness.Dir() + "/" + kLoginClient;
    ProgramKiller killer(clientPath);
    ASSERT_TRUE(harness.UseClientScenario());
    ASSERT_TRUE(harness.SaveAutoLoginAccount());
    harness.SetEnv("QT_QPA_PLATFORM", "offscreen");
    harness.SetEnv("TV_PASSWORD_PROBE", "demo8001:changed99");
    harness.EnableLog();
    ASSERT_TRUE(harness.Start());

    // Logged in, then the accepted change is reported to Corvane once more and
    // remembered for the next automatic login.
    const QString localFile = harness.Dir() + "/appdata/TOVIRAIM/locSetting.conf";
    const QByteArray stored = QByteArray("changed99").toBase64();
    ASSERT_TRUE(CorvaneHarness::WaitFor([&] {
        return harness.Log("info").count("bizlogininfo") >= 2 && TestSupport::ReadAll(localFile).contains(stored);
    }, 30000)) << harness.Log("info").constData();
    QList<qint64> clients = CorvaneHarness::ProcessesOf(clientPath);
    ASSERT_EQ(clients.size(), 1);
    const qint64 first = clients.first();

    // The server now knows only the new password.
    ASSERT_TRUE(harness.UseClientScenario(QByteArray(), "changed99"));
    const qint64 second = CorvaneHarness::KillAndWaitForRestart(clientPath, first);
    ASSERT_NE(second, 0);
    EXPECT_TRUE(CorvaneHarness::ArgumentsOf(second).isEmpty());
    EXPECT_EQ(harness.ProcessesShowing("changed99", "TV_PASSWORD_PROBE"), "");
    EXPECT_TRUE(CorvaneHarness::WaitFor([&] { return harness.Log("info").count("bizlogininfo") >= 3; }, 20000))
        << harness.Log("info").constData();
    EXPECT_FALSE((harness.Log("info") + harness.Log("error")).contains("changed99"));
}
#endif

} // namespace
