// Every way an agent quits or is logged out, through the whole system: Corvane
// starts the client, the client (with a hand that uses its menus) quits, ends
// with code 0, and Corvane ends the system without starting it again.
#include "SupervisorHarness.h"
#include "TestSupport.h"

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
};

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
    harness.SetEnv("QT_QPA_PLATFORM", "offscreen");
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
#endif
}

INSTANTIATE_TEST_SUITE_P(Paths, SupervisorClientQuit,
    ::testing::Values(QuitCase{"PresenceMenu", "menu:ok", true, ""},
                      QuitCase{"PresenceMenuEscapeFirst", "menu:escape,ok", true, ""},
                      QuitCase{"TrayMenu", "tray:ok", true, ""},
                      // Quits only once the chosen presence is shown.
                      QuitCase{"AfterChoosingBusy", "presence:ok", true, ""},
                      QuitCase{"LoginFrameTrayMenu", "login:ok", false, ""},
                      QuitCase{"ForcedLogout", "logout:ok", true,
                               R"({"name": "out", "type": "forceLogout", "at": 200})"}),
    [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

} // namespace
