// Every way an agent quits or is logged out, through the whole system: Corvane
// starts the client, the client (with a hand that uses its menus) quits, ends
// with code 0, and Corvane ends the system without starting it again.
#include "SupervisorHarness.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const char kQuitClient[] = "ToviraClient_EP";

struct QuitCase
{
    const char* name;
    const char* plan;
    bool savedLogin;
    const char* events;
    // On the test X display instead of offscreen.
    bool onDisplay = false;
};

// Every process still running that was started by the system of this folder:
// they all have its scenario in their environment, whoever started them.
QList<qint64> ProcessesOfTheSystem(const QString& folder)
{
    const QByteArray mark = "TVPROTO_SCENARIO=" + QFile::encodeName(folder) + "/scenario.json";
    QList<qint64> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid || pid == QCoreApplication::applicationPid())
            continue;
        const QByteArray stat = TestSupport::ReadAll(QStringLiteral("/proc/%1/stat").arg(pid));
        const int close = stat.lastIndexOf(')');
        // A zombie has ended.
        if (close < 0 || stat.mid(close + 2, 1) == "Z")
            continue;
        if (TestSupport::ReadAll(QStringLiteral("/proc/%1/environ").arg(pid)).split('\0').contains(mark))
            found << pid;
    }
    return found;
}

class SupervisorClientQuit : public ::testing::TestWithParam<QuitCase>
{
};

TEST_P(SupervisorClientQuit, ClientEndsWithZeroAndCorvaneEndsTheSystem)
{
#ifndef TV_CLIENT_QUIT_PROBE
    GTEST_SKIP() << "the client is not built";
#else
    const QuitCase& given = GetParam();
    CorvaneHarness harness(CorvaneHarness::WebPrograms() + QStringList{"Pellion"});
    ASSERT_TRUE(QFile::link(QStringLiteral(TV_CLIENT_QUIT_PROBE), harness.Dir() + "/" + kQuitClient));

    ASSERT_TRUE(harness.UseClientScenario(given.events));
    if (given.savedLogin) {
        ASSERT_TRUE(harness.SaveAutoLoginAccount());
    }
    if (given.onDisplay) {
        if (TestSupport::XvfbDisplay().isEmpty())
            GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
        harness.SetEnv("QT_QPA_PLATFORM", "xcb");
        harness.SetEnv("DISPLAY", TestSupport::XvfbDisplay());
    } else {
        harness.SetEnv("QT_QPA_PLATFORM", "offscreen");
    }
    harness.SetEnv("TV_QUIT_PROBE", given.plan);
    harness.EnableLog();
    ASSERT_TRUE(harness.Start());

    ASSERT_TRUE(harness.WaitFinished(60000)) << harness.Log("error").constData();
    EXPECT_EQ(harness.ExitStatus(), QProcess::NormalExit);
    EXPECT_EQ(harness.ExitCode(), 0) << harness.SanitizerReports().constData();
    // Started once: a crash would have been followed by a restart.
    EXPECT_EQ(harness.StartCount(kQuitClient), 0) << "the client is not a fake child";
    // The agent quitting is no fault: its end is logged as information.
    const QByteArray errors = harness.Log("error");
    const QByteArray info = harness.Log("info");
    EXPECT_FALSE(errors.contains("isCrash:1")) << errors.constData();
    EXPECT_FALSE(errors.contains("CVAgent::DoExit")) << errors.constData() << harness.SanitizerReports().constData();
    if (QByteArray(given.plan).startsWith("logout"))
        EXPECT_TRUE(info.contains("bizlogoutinfo")) << info.constData();
    else
        EXPECT_TRUE(info.contains("CVAgent::DoExit code:  0")) << info.constData();
    EXPECT_EQ(info.count("CVAgent::DoExit"), QByteArray(given.plan).startsWith("logout") ? 0 : 1) << info.constData();
    EXPECT_TRUE(harness.NoChildLeft());
    // Nothing the client or Corvane started runs on.
    EXPECT_TRUE(CorvaneHarness::WaitFor([&] { return ProcessesOfTheSystem(harness.Dir()).isEmpty(); }, 10000))
        << ProcessesOfTheSystem(harness.Dir()).size() << " left";
#endif
}

const char kNotices[] = R"({"name": "pop", "type": "popMessage", "at": 300, "data": {"title": "服务通知",
        "message": "今晚22:00至22:30系统例行维护。", "url": "http://127.0.0.1:9/notice"}},
    {"name": "note", "type": "leaveMessage", "at": 400, "data": {"title": "新留言", "message": "访客留言：想咨询。"}})";

INSTANTIATE_TEST_SUITE_P(Paths, SupervisorClientQuit,
    ::testing::Values(QuitCase{"PresenceMenu", "menu:ok", true, ""},
                      QuitCase{"PresenceMenuEscapeFirst", "menu:escape,ok", true, ""},
                      QuitCase{"TrayMenu", "tray:ok", true, ""},
                      // Quits only once the chosen presence is shown.
                      QuitCase{"AfterChoosingBusy", "presence:ok", true, ""},
                      QuitCase{"LoginFrameTrayMenu", "login:ok", false, ""},
                      // With the service's notices in the screen's corner.
                      QuitCase{"WhileANoticeShows", "notice:ok", true, kNotices},
                      QuitCase{"WhileANoticeShowsOnTheDisplay", "notice:ok", true, kNotices, true},
                      QuitCase{"ForcedLogout", "logout:ok", true,
                               R"({"name": "out", "type": "forceLogout", "at": 200})"}),
    [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

} // namespace
