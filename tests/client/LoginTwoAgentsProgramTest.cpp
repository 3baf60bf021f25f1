// The real clients of two agents started together on one machine, each
// logging in from its command line as after a restart: both accounts end up
// in the account list the clients share.
#include "ClientProgramSupport.h"
#include "JsonHelper.h"
#include "TestSupport.h"
#include "TvTestTime.h"
#include "UtilsHelper.h"

#include <QTemporaryDir>

#include <json/value.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace ClientProgram;

// Both accounts get the same short delays, so the two logins, and the saving after them, fall
// close together.
QByteArray TwoAgentsScenario()
{
    return R"({"loginDelayMs": 20, "answerDelayMs": 20,
        "accounts": [{"id": "8001", "password": "demo8001", "token": "t-8001",
                      "agent": {"nickName": "小林", "realName": "林晓", "companyId": "1001"}},
                     {"id": "8002", "password": "demo8002", "token": "t-8002",
                      "agent": {"nickName": "小周", "realName": "周航", "companyId": "1001"}}]})";
}

// The names of the saved accounts in the shared file, sorted, or "" while it cannot be read.
QString SavedNames(const QString& path)
{
    Json::Value root;
    // The file may be missing or half written while the clients work; "" then simply lets the
    // caller ask again.
    if (!JsonHelper::Parse(UtilsHelper::ReadFile(path), root))
        return QString();
    QStringList names;
    for (const Json::Value& account : root["accountlist"])
        names.append(QString::fromStdString(account["username"].asString()));
    // The order in the file depends on which client saved first, so it is evened out before
    // comparing.
    names.sort();
    return names.join(QLatin1Char(' '));
}

TEST(LoginTwoAgentsProgram, ClientsOfTwoAgentsStartedTogetherKeepBothSavedAccounts)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString scenario = data.path() + "/scenario.json";
    ASSERT_TRUE(TestSupport::WriteAll(scenario, TwoAgentsScenario()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both clients get the same folder and so write the same locSetting.conf, which is the point
    // of the test.
    env.insert("APPDATA", data.path());
    env.insert("XDG_CONFIG_HOME", data.path() + "/config");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TVPROTO_SCENARIO", scenario);

    std::vector<std::unique_ptr<QProcess>> clients;
    for (const QString& agent : {QStringLiteral("8001"), QStringLiteral("8002")}) {
        auto client = std::make_unique<QProcess>();
        client->setProcessEnvironment(env);
        client->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client->start(TestSupport::BinDir() + "/ToviraClient_EP",
                      {agent, "demo" + agent, "127.0.0.1", "1890"});
        clients.push_back(std::move(client));
    }
    // Waits only after both were started; waiting inside the first loop would set the two starts
    // apart.
    for (auto& client : clients)
        ASSERT_TRUE(client->waitForStarted(TvTestTime::Scaled(10000)));

    const QString path = data.path() + "/TOVIRAIM/locSetting.conf";
    // If one client wrote back a list read before the other had saved, one name would be lost. The
    // file would then stay at "8001" or "8002", and the wait would run out.
    EXPECT_TRUE(TvTestTime::WaitFor([&] { return SavedNames(path) == QLatin1String("8001 8002"); },
                                    30000))
        << "saved: " << Printable(SavedNames(path));

    // Ended and awaited here, so that no client still uses the temporary folder when it is
    // removed.
    for (auto& client : clients) {
        client->kill();
        client->waitForFinished(TvTestTime::Scaled(5000));
    }
}

} // namespace
