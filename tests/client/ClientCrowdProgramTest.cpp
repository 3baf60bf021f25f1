// The real client of editions 1 to 3, with a hand that counts the contact
// tree's rows, on a crowd of website visitors: each of the first 2,000 to
// arrive reaches the tree while more keep coming, and SIGTERM in the middle
// of the crowd ends the client the agent's way (code 0).
#include "ClientProgramSupport.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace ClientProgram;

constexpr int kFirst = 2000;
constexpr int kMore = 6000;

// The first crowd over 2 s from 1 s after the login, then one more every 5 ms.
QByteArray CrowdEvents()
{
    QByteArray events;
    for (int i = 0; i < kFirst + kMore; ++i) {
        const int at = i < kFirst ? 1000 + i : 3000 + (i - kFirst) * 5;
        if (i > 0)
            events += ",\n";
        events += QStringLiteral(R"(  {"name": "arrive-%1", "type": "visitorArrive", "at": %2,)"
                                 R"( "data": {"vid": "v%1", "staticId": "s%1", "siteId": "s1", "status": "1"}})")
                      .arg(i)
                      .arg(at)
                      .toUtf8();
    }
    return events;
}

TEST(ClientCrowdProgram, EveryVisitorReachesTheTreeAndSigtermEndsTheClient)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString scenario = data.path() + "/scenario.json";
    ASSERT_TRUE(TestSupport::WriteAll(scenario, AgentScenario({}, CrowdEvents())));
    ASSERT_TRUE(SaveAutoLogin(data.path()));
    QProcessEnvironment env;
    env.insert("APPDATA", data.path());
    env.insert("TVPROTO_SCENARIO", scenario);
    env.insert("TV_CROWD_VISITORS", QString::number(kFirst));
    RunningClient client(env, TestSupport::BinDir() + "/tv_client_crowd_probe");
    ASSERT_TRUE(client.Started());

    // The tree takes its rows at the deferred road's pace, some 6 ms each.
    const QRegularExpression allShown(QStringLiteral("crowd probe: all %1 shown after (\\d+) arrivals").arg(kFirst));
    QRegularExpressionMatch shown;
    ASSERT_TRUE(TvTestTime::WaitFor(
        [&] { return (shown = allShown.match(QString::fromUtf8(client.Errors()))).hasMatch(); }, 120000))
        << client.Errors().right(2000).constData();
    EXPECT_LT(shown.captured(1).toInt(), kFirst + kMore) << "the crowd was over";

    ::kill(pid_t(client.Process().processId()), SIGTERM);
    ASSERT_TRUE(client.Process().waitForFinished(TvTestTime::Scaled(10000))) << "no end after SIGTERM";
    EXPECT_EQ(client.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.Process().exitCode(), 0) << client.Errors().right(2000).constData();
}

} // namespace
