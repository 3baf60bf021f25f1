/*
 * Checks that clients sharing one settings file do not undo each other's saves. Stores are loaded
 * from the file first and act afterwards, so each works from a memory that is already out of date
 * when the other has saved. The parameterized cases replay such steps inside one process and
 * compare a short text form of the file. The last test starts real processes that save at the same
 * time and checks that no account got lost.
 */
#include "DbUiSystemConfigServiceImpl.h"
#include "SettingsFixture.h"

#include "CommInfo.h"
#include "JsonHelper.h"
#include "TvTestTime.h"
#include "UILoginData.h"
#include "UtilsHelper.h"

#include <QCoreApplication>
#include <QProcess>

#include <json/value.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// What a login saves.
void LogIn(DbUiSystemConfigServiceImpl& store, const QString& name)
{
    // A failed ASSERT_TRUE leaves only this helper; the calling test runs on and shows the damage
    // in its own comparison.
    UILoginData login;
    login.UserName(name);
    login.Password("pw-" + name);
    login.IsRemember(true);
    store.ModifyLocalSetting(&login);
    ASSERT_TRUE(store.SaveAccountLocConfig());
}

// Two clients of two agents on one machine: each has its own store, read
// from the one "locSetting.conf" of the application-data root.
class SettingsSharedAccounts : public SettingsFixture
{
protected:
    QString LocPath() const { return AppDataRoot() + "/locSetting.conf"; }

    // A client starting: reads the file as it is now.
    std::unique_ptr<DbUiSystemConfigServiceImpl> StartClient()
    {
        // The load belongs to the start: a store made here knows nothing of saves that come later,
        // which is the situation the cases need.
        auto store = std::make_unique<DbUiSystemConfigServiceImpl>(nullptr);
        store->LoadLocalConfig();
        return store;
    }

    // The file's current account, then the names of its list in order.
    std::string OnDisk() const
    {
        Json::Value root;
        // A missing or broken file gives a text that no case expects, so it shows up in the
        // comparison instead of as an empty list.
        if (!JsonHelper::Parse(UtilsHelper::ReadFile(LocPath()), root))
            return "unreadable";
        std::string text = root["currentaccount"]["username"].asString() + " |";
        for (const Json::Value& account : root["accountlist"])
            text += " " + account["username"].asString();
        return text;
    }

    void Seed(const QStringList& names)
    {
        // A fresh client per name makes the file the only link between the logins. For 7001 then
        // 7002 it ends as "7002 | 7002 7001", newest first.
        for (const QString& name : names) {
            auto client = StartClient();
            LogIn(*client, name);
        }
    }
};

struct SharedCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    QStringList seeded; // logged in one after another before the clients start
    // Steps of clients a and b, both started before either acts.
    std::function<void(DbUiSystemConfigServiceImpl& a, DbUiSystemConfigServiceImpl& b)> steps;
    // Expected file in the form OnDisk builds: current account, a bar, then the list in order.
    const char* onDisk;
};

void PrintTo(const SharedCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsSharedAccountSteps : public SettingsSharedAccounts, public ::testing::WithParamInterface<SharedCase>
{
};

TEST_P(SettingsSharedAccountSteps, KeepWhatEachClientSaved)
{
    const SharedCase& c = GetParam();
    // Seeding has to precede both starts, or the clients would not have the seeded accounts in
    // memory.
    Seed(c.seeded);
    auto a = StartClient();
    auto b = StartClient();
    c.steps(*a, *b);
    EXPECT_EQ(OnDisk(), c.onDisk);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsSharedAccountSteps,
    ::testing::Values(
        SharedCase{"TwoFirstLoginsOnAnEmptyMachine", {},
                   [](DbUiSystemConfigServiceImpl& a, DbUiSystemConfigServiceImpl& b) {
                       LogIn(a, "8001");
                       // b loaded the file before 8001 was in it, so its save has to take 8001
                       // from the file.
                       LogIn(b, "8002");
                   },
                   "8002 | 8002 8001"},
        SharedCase{"ALaterSaveOfTheFirstKeepsTheSecond", {"7001"},
                   [](DbUiSystemConfigServiceImpl& a, DbUiSystemConfigServiceImpl& b) {
                       LogIn(a, "8001");
                       LogIn(b, "8002");
                       // a saves again without knowing 8002. The file goes from "8002 | 8002 8001
                       // 7001" to 8001 in front, with 8002 kept behind it.
                       CommInfo local(*a.LocalConfig());
                       local.SetValueByKey("autostrat", "1");
                       ASSERT_TRUE(a.SetLocalConfig(local));
                   },
                   "8001 | 8001 8002 7001"},
        SharedCase{"AnAccountRemovedByOneStaysRemoved", {"7001", "7002"},
                   [](DbUiSystemConfigServiceImpl& a, DbUiSystemConfigServiceImpl& b) {
                       b.DelectAccount("7001");
                       // a still has 7001 in memory from its start; its save must not bring the
                       // removed account back.
                       LogIn(a, "8001");
                   },
                   "8001 | 8001 7002"},
        SharedCase{"RemovingItsOwnCurrentAccountKeepsTheOthersCurrent", {},
                   [](DbUiSystemConfigServiceImpl& a, DbUiSystemConfigServiceImpl& b) {
                       LogIn(a, "8001");
                       LogIn(b, "8002");
                       // The file names 8002 as current by now, so removing 8001 may only shorten
                       // the list.
                       a.DelectAccount("8001");
                   },
                   "8002 | 8002"}),
    [](const ::testing::TestParamInfo<SharedCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsSharedAccounts, AClientStartedOnTheMergedFileSeesBothAccounts)
{
    auto a = StartClient();
    auto b = StartClient();
    LogIn(*a, "8001");
    LogIn(*b, "8002");
    auto next = StartClient();
    ASSERT_NE(next->GetAccountById("8001"), nullptr);
    EXPECT_EQ(next->GetAccountById("8001")->GetValueByKey("password"), "pw-8001");
    EXPECT_NE(next->GetAccountById("8002"), nullptr);
}

// Clients of several agents saving at once, each in its own process: every
// account is in the file at the end, whatever the interleaving.
TEST_F(SettingsSharedAccounts, ClientsSavingAtOnceInTheirOwnProcessesKeepEveryAccount)
{
    // Written in sorted order, because the names read back are sorted before the comparison.
    const QStringList names{"8001", "8002", "8003", "8004"};
    for (int round = 0; round < 2; ++round) {
        QFile::remove(LocPath());
        std::vector<std::unique_ptr<QProcess>> clients;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A child process shares no memory with the test, so the data folder reaches it through
        // its environment, set before the start.
        environment.insert("APPDATA", m_home.Path() + "/appdata");
        for (const QString& name : names) {
            auto client = std::make_unique<QProcess>();
            client->setProcessEnvironment(environment);
            client->start(QCoreApplication::applicationDirPath() + "/AccountSaveLoop", {name, "15"});
            clients.push_back(std::move(client));
        }
        // Waiting only begins once all clients are started; waiting in the loop above would run
        // them one after another.
        for (auto& client : clients) {
            ASSERT_TRUE(client->waitForFinished(TvTestTime::Scaled(60000)));
            ASSERT_EQ(client->exitCode(), 0) << client->readAllStandardError().toStdString();
        }
        Json::Value root;
        ASSERT_TRUE(JsonHelper::Parse(UtilsHelper::ReadFile(LocPath()), root)) << "round " << round;
        QStringList saved;
        for (const Json::Value& account : root["accountlist"])
            saved.append(QString::fromStdString(account["username"].asString()));
        // The order in the file depends on who saved last. Sorting removes that, while a lost or
        // doubled name still changes the joined text.
        saved.sort();
        EXPECT_EQ(saved.join(' ').toStdString(), names.join(' ').toStdString()) << "round " << round;
        EXPECT_FALSE(QFile::exists(LocPath() + ".lock"));
    }
}

} // namespace
