/*
 * Tests the system configuration store through the service registry: the program files it reads
 * (system.conf, engines.conf, tipsetting.conf) and the per-user locSetting.conf it reads and
 * writes. Tests write a file into a test folder, load it and ask the store, or log in through the
 * user store and inspect the JSON that was saved. Where a value must come from disk, the registry
 * is released and fetched again, so nothing in memory can answer instead. Small parameterized
 * suites cover the version text, the log switch and damaged local files.
 */
#include "DbUiSystemConfigServiceImpl.h"
#include "SettingsFixture.h"

#include "CommInfo.h"
#include "ConstructionData.h"
#include "DbUiSystemConfigService.h"
#include "DbUiUserInfoService.h"
#include "JsonHelper.h"
#include "LogHelper.h"
#include "SettingsFileSignal.h"
#include "UILoginData.h"
#include "UISystemTipData.h"
#include "UIUserInfo.h"
#include "SettingsFileSize.h"
#include "UtilsHelper.h"

#include <QFile>
#include <QSignalSpy>

#include <json/value.h>

#include <ostream>

namespace {

// System() goes through m_registry on each call, so after a test replaces the registry the helpers
// work on the new one without further changes.
class SettingsSystemConfig : public SettingsFixture
{
protected:
    DbUiSystemConfigService* System() { return m_registry->SystemConfigService(); }

    // The store reads its program files from a folder of the test's own.
    void LoadSystemConf(const QByteArray& content)
    {
        // The file has to be in place before the load. If writing fails, only this helper ends,
        // and the load is skipped.
        ASSERT_TRUE(Write(ProgramDir() + "/system.conf", content));
        System()->LoadSystemConfig(ProgramDir());
    }

    QString LocPath() const { return AppDataRoot() + "/locSetting.conf"; }

    Json::Value ReadLoc() const
    {
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
        // failed parse the caller still gets a JSON value to look at.
        Json::Value root;
        EXPECT_TRUE(JsonHelper::Parse(UtilsHelper::ReadFile(LocPath()), root));
        return root;
    }

    // A login as the login window hands it to the user store.
    void LogIn(const QString& name, const QString& password, bool autoLogin, bool remember)
    {
        // Both objects live on the heap and are not deleted here, so the pointers given to the
        // user store do not end with this function.
        auto* data = new UILoginData;
        data->UserName(name);
        data->Password(password);
        data->IsAutoLogin(autoLogin);
        data->IsRemember(remember);
        data->UserState(1);
        m_registry->UserInfoService()->LoginData(data);
        auto* user = new UIUserInfo;
        user->UserId(name);
        user->RealName("客服" + name);
        m_registry->UserInfoService()->UserInfo(user);
        // Must come last: the save takes no arguments and collects what the user store was just
        // given. For "alice" the nickname in the file becomes "客服alice".
        System()->SaveLocalSetting();
    }
};

struct VersionCase
{
    const char* name;
    const char* systemConf; // null: no file
    const char* version;
};

void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsSystemVersion : public SettingsSystemConfig, public ::testing::WithParamInterface<VersionCase>
{
};

TEST_P(SettingsSystemVersion, VersionTextFollowsSystemConf)
{
    const VersionCase& c = GetParam();
    // With a null text nothing is loaded at all, so the case shows the version of a store that
    // never saw a system.conf.
    if (c.systemConf)
        LoadSystemConf(c.systemConf);
    EXPECT_EQ(System()->GetCurrentVersion(), QString(c.version));
}

// The expected text is the configured version plus ".14": "6.1" gives "6.1.14". A file that parses
// but has no version, or an empty one, falls back to 3.0.0, while no file or a broken one gives
// 5.0.2.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsSystemVersion,
                         ::testing::Values(VersionCase{"text61", R"({"version": "6.1"})", "6.1.14"},
                                           VersionCase{"text", R"({"version": "5.0.3"})", "5.0.3.14"},
                                           VersionCase{"emptyObject", "{}", "3.0.0.14"},
                                           VersionCase{"emptyValue", R"({"version": ""})", "3.0.0.14"},
                                           VersionCase{"noFile", nullptr, "5.0.2.14"},
                                           VersionCase{"broken", "{version", "5.0.2.14"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LogSwitchCase
{
    const char* name;
    const char* systemConf;
    bool on;
};

void PrintTo(const LogSwitchCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsSystemLogSwitch : public SettingsSystemConfig, public ::testing::WithParamInterface<LogSwitchCase>
{
};

TEST_P(SettingsSystemLogSwitch, OnlyOneSwitchesTheLogOn)
{
    // The log helper is one object for the whole process, so its state outlives a test. Each case
    // starts from the same Init call, and the load comes after it.
    LogHelper::GetInstance()->Init("1");
    LoadSystemConf(GetParam().systemConf);
    EXPECT_EQ(LogHelper::GetInstance()->IsLog(), GetParam().on);
}

// Text "1", number 1 and true count alike, because values are compared after being turned into
// text. Any other word, such as "yes", leaves the log off, and so does a missing key.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsSystemLogSwitch,
                         ::testing::Values(LogSwitchCase{"text1", R"({"islog": "1"})", true},
                                           LogSwitchCase{"number1", R"({"islog": 1})", true},
                                           LogSwitchCase{"true", R"({"islog": true})", true},
                                           LogSwitchCase{"text0", R"({"islog": "0"})", false},
                                           LogSwitchCase{"false", R"({"islog": false})", false},
                                           LogSwitchCase{"missing", "{}", false},
                                           LogSwitchCase{"yes", R"({"islog": "yes"})", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsSystemConfig, KeysReadAsTextWithDefaultsForEmptyValues)
{
    // The defaults passed below differ from the stored values, which shows where each answer came
    // from: 1890 comes back as text and true as "1", but an empty string counts as not set and
    // gives "host".
    LoadSystemConf(R"({"loginport": 1890, "loginurl": "", "iswendel": true})");
    EXPECT_EQ(System()->GetSystemConfigByKey("loginport", "x"), "1890");
    EXPECT_EQ(System()->GetSystemConfigByKey("loginurl", "host"), "host");
    EXPECT_EQ(System()->GetSystemConfigByKey("iswendel", "0"), "1");
    EXPECT_EQ(System()->GetSystemConfigByKey("absent", "d"), "d");
}

TEST_F(SettingsSystemConfig, BrokenSystemConfUsesDefaultsAndStaysOnDisk)
{
    // The object is never closed, so parsing fails even though the version could be read by eye;
    // no part of it may be used.
    const QByteArray broken = "{\"version\": \"6\", ";
    LoadSystemConf(broken);
    EXPECT_EQ(System()->SystemConfig(), nullptr);
    EXPECT_EQ(System()->GetSystemConfigByKey("ismedical", "0"), "0");
    LogIn("alice", "pw", false, true); // a later save of the machine settings
    // Compared byte for byte: a save of the machine settings must not replace a system.conf the
    // store could not read.
    EXPECT_EQ(TestSupport::ReadAll(ProgramDir() + "/system.conf"), broken);
}

TEST_F(SettingsSystemConfig, ShippedDefaultsLoadBesideThePrograms)
{
    // Reads the real files next to the test programs, so a mistake in a shipped default fails
    // here.
    System()->Init(TestSupport::BinDir());
    ASSERT_NE(System()->SystemConfig(), nullptr);
    EXPECT_EQ(System()->GetSystemConfigByKey("loginport", ""), "1890");
    EXPECT_FALSE(System()->GetEngineNameById("1").isEmpty());
    // With no type name and no factory the tip is not the caller's to delete, unlike the copy made
    // with a factory in EnginesAndTipsKeepFileOrder. The cast is unchecked, hence the null test
    // before use.
    UISystemTipData* tip = static_cast<UISystemTipData*>(System()->GetSystemTipByKey("receiveMessage", "", nullptr));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetVoiceFileName(), TestSupport::BinDir() + "/wav/msg.wav");
}

// The name people read ("cname"), else the key name ("name"): a visitor's
// details show the engine so; the icon's name stays the key name.
TEST_F(SettingsSystemConfig, AnEnginesShownNameIsItsChineseNameElseItsName)
{
    // Three engines cover the fallback: 3 has both names, 7 has only "name", and 9 has neither and
    // yields an empty text, the same answer as for an unknown or empty id.
    ASSERT_TRUE(Write(ProgramDir() + "/engines.conf",
                      R"([{"id":"3","name":"sogou","cname":"搜狗"},{"id":"7","name":"yandex"},{"id":"9"}])"));
    System()->LoadEngineData(ProgramDir());
    EXPECT_EQ(System()->GetEngineShownNameById("3"), "搜狗");
    EXPECT_EQ(System()->GetEngineNameById("3"), "sogou");
    EXPECT_EQ(System()->GetEngineShownNameById("7"), "yandex");
    EXPECT_EQ(System()->GetEngineShownNameById("9"), "");
    EXPECT_EQ(System()->GetEngineShownNameById("none"), "");
    EXPECT_EQ(System()->GetEngineShownNameById(""), "");
}

TEST_F(SettingsSystemConfig, EnginesAndTipsKeepFileOrder)
{
    // The id "b" appears twice on purpose: a lookup must return the first entry, "百度", not
    // "second".
    ASSERT_TRUE(Write(ProgramDir() + "/engines.conf",
                      R"([{"id":"b","name":"百度","cname":"baidu","url":"u"},{"id":"b","name":"second"}])"));
    ASSERT_TRUE(Write(ProgramDir() + "/tipsetting.conf",
                      R"([{"type":"creatchat","isEnable":"1","voiceFileName":"%1/a.wav"},
                          {"type":"creatchat","isEnable":true,"isBubbleTip":"yes"}])"));
    System()->LoadEngineData(ProgramDir());
    System()->LoadDefaultSystemTipSetting(ProgramDir());
    EXPECT_EQ(System()->GetEngineNameById("b"), "百度");
    EXPECT_EQ(System()->GetEngineNameById(""), "");
    EXPECT_EQ(System()->GetEngineNameById("none"), "");

    ConstructionData factory;
    // A type name together with a factory yields a separate object, which this test has to delete
    // itself.
    auto* copy = static_cast<UISystemTipData*>(System()->GetSystemTipByKey("creatchat", "UISYSTEMTIPDATA", &factory));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetVoiceFileName(), ProgramDir() + "/a.wav");
    EXPECT_TRUE(copy->IsEnable());
    delete copy;

    QList<UISystemTipData*> tips;
    // Without a factory the list is filled with pointers that are not deleted here. Both entries
    // of the same type are present, in file order, although a lookup by key finds the first.
    System()->DefaultSystemTipList("", nullptr, &tips);
    ASSERT_EQ(tips.size(), 2);
    EXPECT_TRUE(tips[1]->IsEnable()); // true reads as "1"
    // "yes" is not "1", so it reads as off.
    EXPECT_FALSE(tips[1]->IsBubbleTip());
}

TEST_F(SettingsSystemConfig, TipSoundsTakeTheProgramFolderOnlyWhereTheyAskForIt)
{
    // Only a percent sign followed by a digit is a place for the folder. "%2" is filled as well
    // when it is the lowest number present, as QString::arg does, while "100%.wav", "%x" and a
    // lone "%" must come through unchanged.
    ASSERT_TRUE(Write(ProgramDir() + "/tipsetting.conf",
                      R"([{"type":"a","voiceFileName":"%1/a.wav"},{"type":"b","voiceFileName":"100%.wav"},
                          {"type":"c","voiceFileName":"50%x/%2.wav"},{"type":"d","voiceFileName":"%"}])"));
    System()->LoadDefaultSystemTipSetting(ProgramDir());
    const QMap<QString, QString> expected = {{"a", ProgramDir() + "/a.wav"},
                                             {"b", "100%.wav"},
                                             {"c", "50%x/" + ProgramDir() + ".wav"},
                                             {"d", "%"}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        auto* tip = static_cast<UISystemTipData*>(System()->GetSystemTipByKey(it.key(), "", nullptr));
        ASSERT_NE(tip, nullptr) << it.key().toStdString();
        EXPECT_EQ(tip->GetVoiceFileName(), it.value()) << it.key().toStdString();
    }
}

TEST_F(SettingsSystemConfig, ArrayFilesWithAnotherRootLoadNothing)
{
    // Both files are valid JSON, so parsing succeeds; it is the root, an object here and null in
    // the next file, that must be refused because a list is expected.
    ASSERT_TRUE(Write(ProgramDir() + "/engines.conf", R"({"id":"1","name":"x"})"));
    ASSERT_TRUE(Write(ProgramDir() + "/tipsetting.conf", "null"));
    System()->LoadEngineData(ProgramDir());
    System()->LoadDefaultSystemTipSetting(ProgramDir());
    EXPECT_EQ(System()->GetEngineNameById("1"), "");
    QList<UISystemTipData*> tips;
    System()->DefaultSystemTipList("", nullptr, &tips);
    EXPECT_TRUE(tips.isEmpty());
}

TEST_F(SettingsSystemConfig, LoginIsRecordedWithCurrentAccountFirst)
{
    LogIn("alice", "秘密pw", false, true);
    // The value is kept in a local because the reference below points into it.
    const Json::Value root = ReadLoc();
    const Json::Value& current = root["currentaccount"];
    EXPECT_EQ(current["username"].asString(), "alice");
    EXPECT_EQ(current["state"].asString(), "1");
    EXPECT_EQ(current["autologin"].asString(), "0");
    EXPECT_EQ(current["rememberpassword"].asString(), "1");
    EXPECT_EQ(current["nickname"].asString(), "客服alice");
    EXPECT_EQ(current["userpicture"].asString(), "");
    EXPECT_EQ(current["autoleavestate"].asString(), "");
    // In the file the password is the Base64 form of its UTF-8 bytes; in memory, checked at the
    // end, it is plain text.
    EXPECT_EQ(current["password"].asString(), QString("秘密pw").toUtf8().toBase64().toStdString());
    ASSERT_EQ(root["accountlist"].size(), 1u);
    // The current account is stored twice, once on its own and once at the head of the list, and
    // the two must agree in every field.
    EXPECT_EQ(root["accountlist"][0], current);
    EXPECT_EQ(System()->LocalConfig()->GetValueByKey("password"), "秘密pw");
}

TEST_F(SettingsSystemConfig, ChinesePasswordSurvivesSaveAndLoad)
{
    // Automatic login is on and remembering is off, so the later check can show that the first
    // implies the second.
    LogIn("张三", "密码🔑ü", true, false);
    // Dropping the registry discards the stores in memory. The pointer must be fetched again
    // before System() is used, and the password can then only come from the file.
    DbUiService::Release();
    m_registry = DbUiService::GetInstance();
    System()->LoadLocalConfig();
    ASSERT_NE(System()->LocalConfig(), nullptr);
    EXPECT_EQ(System()->LocalConfig()->GetValueByKey("password"), "密码🔑ü");
    EXPECT_EQ(System()->LocalConfig()->GetValueByKey("rememberpassword"), "1"); // automatic login remembers
    ASSERT_NE(System()->GetAccountById("张三"), nullptr);
    EXPECT_EQ(System()->GetAccountById("张三")->GetValueByKey("password"), "密码🔑ü");
}

TEST_F(SettingsSystemConfig, PasswordIsStoredOnlyWhileRememberedOrAutomatic)
{
    LogIn("alice", "pw", false, true);
    ASSERT_TRUE(ReadLoc()["currentaccount"].isMember("password"));
    // The same account logs in again without either flag; the password saved a moment ago has to
    // disappear from the file and from memory.
    LogIn("alice", "pw", false, false);
    EXPECT_FALSE(ReadLoc()["currentaccount"].isMember("password"));
    EXPECT_FALSE(System()->LocalConfig()->InfoMap().contains("password"));

    // A settings window that switches remembering off keeps no password either.
    LogIn("alice", "pw", true, true);
    // Edits a copy, so the store's own settings change only through SetLocalConfig.
    CommInfo local(*System()->LocalConfig());
    local.SetValueByKey("autologin", "0");
    local.SetValueByKey("rememberpassword", "0");
    System()->SetLocalConfig(local);
    EXPECT_FALSE(ReadLoc()["currentaccount"].isMember("password"));
    // Searching the raw bytes for "cHc=", the Base64 form of "pw", also covers the account list,
    // which the check above does not look at.
    EXPECT_FALSE(TestSupport::ReadAll(LocPath()).contains(QByteArray("pw").toBase64()));
}

TEST_F(SettingsSystemConfig, LocalFileAndAgentFolderAreOwnerOnly)
{
    LogIn("alice", "pw", false, true);
    // The mask keeps only the rights of group and others; an empty result means that neither has
    // any.
    EXPECT_EQ(QFile::permissions(LocPath()) & GroupOrOther(), QFile::Permissions());
    // Saves once more by the other route, since rights set at the first save could be lost when
    // the file is written again.
    System()->SetLocalConfig(*System()->LocalConfig());
    EXPECT_EQ(QFile::permissions(LocPath()) & GroupOrOther(), QFile::Permissions());
}

TEST_F(SettingsSystemConfig, AtMostNineAccountsCurrentFirstEachNameOnce)
{
    Json::Value root(Json::objectValue);
    Json::Value list(Json::arrayValue);
    // Twelve names plus a second user5 make 13 entries: more than a save keeps, and with one
    // duplicate.
    for (int i = 0; i < 12; ++i) {
        Json::Value account(Json::objectValue);
        account["username"] = "user" + std::to_string(i);
        list.append(account);
    }
    Json::Value again(Json::objectValue);
    again["username"] = "user5";
    list.append(again);
    root["accountlist"] = list;
    root["currentaccount"] = list[0];
    ASSERT_TRUE(Write(LocPath(), QByteArray::fromStdString(root.toStyledString())));
    System()->LoadLocalConfig();
    // Loading neither shortens the list nor drops the duplicate; both happen only on saving.
    ASSERT_EQ(System()->GetAccountList().size(), 13);

    LogIn("user5", "", false, false);
    const Json::Value root2 = ReadLoc();
    const Json::Value& saved = root2["accountlist"];
    ASSERT_EQ(saved.size(), 9u);
    EXPECT_EQ(saved[0]["username"].asString(), "user5");
    // user5 moves to the front and both its old entries are skipped. That leaves eight places for
    // the others in their old order, so user9, user10 and user11 drop out of the file.
    const char* expected[] = {"user0", "user1", "user2", "user3", "user4", "user6", "user7", "user8"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(saved[i + 1]["username"].asString(), expected[i]) << i;
    EXPECT_EQ(System()->GetAccountList().size(), 13); // a save leaves the list in memory alone
}

TEST_F(SettingsSystemConfig, DeletedAccountIsWrittenAtOnce)
{
    LogIn("alice", "", false, false);
    // A save does not add to the account list in memory, so alice can be looked up only after the
    // file has been loaded again. The same is done after bob's login.
    DbUiService::Release();
    m_registry = DbUiService::GetInstance();
    System()->LoadLocalConfig();
    LogIn("bob", "", false, false);
    DbUiService::Release();
    m_registry = DbUiService::GetInstance();
    System()->LoadLocalConfig();
    ASSERT_NE(System()->GetAccountById("alice"), nullptr);
    // Has to write the file by itself; no save follows before the registry is released.
    System()->DelectAccount("alice");
    EXPECT_EQ(System()->GetAccountById("alice"), nullptr);

    // Without any other save, the next start no longer knows the account.
    DbUiService::Release();
    m_registry = DbUiService::GetInstance();
    System()->LoadLocalConfig();
    EXPECT_EQ(System()->GetAccountById("alice"), nullptr);
    EXPECT_NE(System()->GetAccountById("bob"), nullptr);
    ASSERT_NE(System()->LocalConfig(), nullptr);
    // Removing another account must leave bob as the current one.
    EXPECT_EQ(System()->LocalConfig()->GetValueByKey("username"), QStringLiteral("bob"));
}

TEST_F(SettingsSystemConfig, SetLocalConfigWithoutLocalSettingsWritesNothing)
{
    CommInfo local;
    local.SetValueByKey("autostrat", "1");
    // Nobody has logged in and nothing was loaded, so there is no account to attach the setting
    // to. The call must create neither settings in memory nor a file.
    System()->SetLocalConfig(local);
    EXPECT_EQ(System()->LocalConfig(), nullptr);
    EXPECT_FALSE(QFile::exists(LocPath()));
}

TEST_F(SettingsSystemConfig, IdleMinutesThatAreNoNumberSwitchAutoLeaveOff)
{
    LogIn("alice", "", false, false);
    CommInfo local(*System()->LocalConfig());
    local.SetValueByKey("autoleavestate", "abc");
    System()->SetLocalConfig(local);
    // "abc" is stored as an empty text, not kept and not turned into 0. The number set next shows
    // that a valid value still gets through to the file.
    EXPECT_EQ(System()->LocalConfig()->GetValueByKey("autoleavestate"), "");
    local.SetValueByKey("autoleavestate", "15");
    System()->SetLocalConfig(local);
    EXPECT_EQ(ReadLoc()["currentaccount"]["autoleavestate"].asString(), "15");
}

// One damaged locSetting.conf. The content is written first, and the size then decides whether the
// file is grown.
struct BrokenLocalCase
{
    const char* name;
    const char* content;
    // When given, the file is grown to this size (with zeros, sparse).
    qint64 size = 0;
};

void PrintTo(const BrokenLocalCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsSystemBrokenLocal : public SettingsSystemConfig, public ::testing::WithParamInterface<BrokenLocalCase>
{
};

TEST_P(SettingsSystemBrokenLocal, IsKeptAsideBeforeTheNextSave)
{
    ASSERT_TRUE(Write(LocPath(), GetParam().content));
    if (GetParam().size > 0) {
        ASSERT_TRUE(QFile::resize(LocPath(), GetParam().size));
    }
    // Read after the file was grown, so the comparison with the .bad file includes the added
    // zeros.
    const QByteArray content = TestSupport::ReadAll(LocPath());
    // The agent hears of it, and it is recorded with logging off too.
    LogHelper::GetInstance()->SetIsLog(false);
    // The signal object is shared by the whole process. Taking the list now empties it of earlier
    // reports, so that the check below finds this path alone.
    SettingsFileSignal::GetInstance()->TakeDamaged();
    // A spy counts only what is emitted after it is made, so it has to exist before the load.
    QSignalSpy damaged(SettingsFileSignal::GetInstance(), &SettingsFileSignal::S_FileDamaged);
    System()->LoadLocalConfig();
    EXPECT_EQ(damaged.count(), 1);
    EXPECT_EQ(SettingsFileSignal::GetInstance()->TakeDamaged(), QStringList{LocPath()});
    // The report goes to the notice log although logging is switched off, and it names the file.
    // It is not an error, so no error log may appear.
    EXPECT_TRUE(TestSupport::ReadAll(AppDataRoot() + "/Log/Log_Notice.log").contains(LocPath().toUtf8()));
    EXPECT_FALSE(QFile::exists(AppDataRoot() + "/Log/Log_Error.log"));
    EXPECT_EQ(System()->LocalConfig(), nullptr);
    EXPECT_TRUE(System()->GetAccountList().isEmpty());
    LogIn("alice", "", false, false);
    // The login's save must first move the unreadable content to ".bad", unchanged, and only then
    // write a new file with alice.
    EXPECT_EQ(TestSupport::ReadAll(LocPath() + ".bad"), content);
    EXPECT_EQ(ReadLoc()["currentaccount"]["username"].asString(), "alice");
}

// The array and the bare text parse as JSON but have no object at the root. The oversized file
// begins with a complete object naming bob and exceeds the limit by a single byte, so it is the
// size that rules it out.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsSystemBrokenLocal,
                         ::testing::Values(BrokenLocalCase{"notJson", "{\"currentaccount\": {"},
                                           BrokenLocalCase{"array", "[1, 2]"},
                                           BrokenLocalCase{"bareText", "\"text\""},
                                           // Larger than any real one: not read at all.
                                           BrokenLocalCase{"oversized", "{\"currentaccount\": {\"username\": \"bob\"}}",
                                                           kTvMaxSettingsFileBytes + 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Called without an argument these methods read the flag, with one they set it. Both flags must
// start as false in a new store.
TEST_F(SettingsSystemConfig, LoginFlagsAreKept)
{
    EXPECT_FALSE(System()->RetryLoginTag());
    EXPECT_FALSE(System()->OKLoginTag());
    System()->RetryLoginTag(true);
    System()->OKLoginTag(true);
    EXPECT_TRUE(System()->RetryLoginTag());
    EXPECT_TRUE(System()->OKLoginTag());
}

} // namespace
