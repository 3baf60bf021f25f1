/*
 * Exercises the per-user settings service from the outside. Tests put JSON files into the agent's
 * folder or call setters, then compare the maps in memory, the files on disk, the change signals
 * and the documents handed to a protocol agent. Everything goes through the registry of the
 * fixture, so the agent id must be set before a file path means anything. The synchronisation
 * tests add a fake agent whose answer arrives through the event loop, which separates the state
 * after the local load from the state after the server's reply.
 */
#include "SettingsFakeAgent.h"
#include "SettingsFixture.h"

#include "AutoReplaySetting.h"
#include "CTabItemInfo.h"
#include "CommInfo.h"
#include "ConstructionData.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiSystemConfigService.h"
#include "GlobalConfig.h"
#include "JsonHelper.h"
#include "PermissionsSetting.h"
#include "UISystemTipData.h"
#include "SettingsFileSize.h"
#include "UtilsHelper.h"
#include "TvTestTime.h"

#include <QFile>
#include <QSignalSpy>

#include <ostream>

namespace {

// Selects agent1 before each test, so that File and FileMap point into the folder the service
// reads and writes for that agent.
class SettingsPersonal : public SettingsFixture
{
protected:
    DbUiPersonalConfigService* Personal() { return m_registry->PersonalConfigService(); }

    void SetUp() override
    {
        SettingsFixture::SetUp();
        Personal()->CurrentUserId("agent1");
    }

    QString File(const QString& name) const { return UserDir("agent1") + "/" + name; }

    // Parses with the JSON helper and returns the map even if parsing failed. The check is an
    // EXPECT because the fatal ASSERT macros need a function that returns void; the file name in
    // the message tells which read went wrong.
    QMap<QString, QString> FileMap(const QString& name) const
    {
        QMap<QString, QString> values;
        EXPECT_TRUE(JsonHelper::ParseToMap(UtilsHelper::ReadFile(File(name)), values)) << name.toStdString();
        return values;
    }
};

// Every key of a new per-user map with its initial value; the robot block
// follows "iswendel".
QMap<QString, QString> InitialOtherSettings(bool robot)
{
    // Four keys follow the flag: isautoreply, isautoreplayremind, pushrobotmsg and autojoinchat.
    // The other twenty are the same in both variants.
    const QString r = robot ? "1" : "0";
    return {{"mainversion", "1"},          {"subversion", "1"},        {"sendtype", "enter"},
            {"screentype", ""},            {"autosavecardtip", "1"},   {"isautoreply", r},
            {"isautoreplayremind", r},     {"pushrobotmsg", r},        {"monitorvisitornumber", "50"},
            {"isautoclosechat", "0"},      {"autoclosechattime", "2"}, {"seieldnums", "3"},
            {"monitorallchat", "0"},       {"queuetimetip", "60"},     {"autojoinchat", r},
            {"isBubble", "1"},             {"chatautoclear", ""},      {"noShowVisitor", "1"},
            {"OnlyShowSpeakVisitor", "0"}, {"automobile", "1"},        {"autotelephone", "1"},
            {"intelligentinput", "1"},     {"systemlog", "0"},         {"checkin", "0"}};
}

TEST_F(SettingsPersonal, NewMapHoldsExactlyTheInitialValues)
{
    // The whole map is compared, so a key that is added, dropped or given another initial value
    // fails here until InitialOtherSettings is changed too.
    EXPECT_EQ(Personal()->GetUserOtherSetting()->InfoMap(), InitialOtherSettings(false));
    EXPECT_EQ(Personal()->GetOtherConfigByKey("sendtype", "x"), "enter");
    // "composing" is not among the initial keys, so the caller's default comes back.
    EXPECT_EQ(Personal()->GetOtherConfigByKey("composing", "1"), "1");
    // A stored empty value beats the caller's default.
    EXPECT_EQ(Personal()->GetOtherConfigByKey("chatautoclear", "5"), "");
    const QMap<QString, QString> chat{{"picture", "1"}, {"sort", "1"}, {"chatend", "1"}};
    EXPECT_EQ(Personal()->GetChatSetting()->InfoMap(), chat);
    EXPECT_EQ(Personal()->GetMonitorCustomerFilterSetting()->InfoMap(),
              (QMap<QString, QString>{{"isSave", "0"}, {"department", ""}, {"state", ""}}));
    EXPECT_EQ(Personal()->GetMonitorVisitorFilterSetting()->GetValueByKey("visitorType"), "1");
    EXPECT_EQ(Personal()->GetMonitorChatFilterSetting()->InfoMap().size(), 7);
}

TEST_F(SettingsPersonal, RobotProductSwitchesTheRobotBlockOn)
{
    // The system setting is given once before the release and again to the new registry, in both
    // cases ahead of the first use of the new personal store. The robot block is chosen when that
    // store is built, so setting the flag on an existing store is not what this test relies on.
    CommInfo system;
    system.SetValueByKey("iswendel", "1");
    m_registry->SystemConfigService()->SystemConfig(system);
    DbUiService::Release(); // the next per-user store is built with the robot product on
    m_registry = DbUiService::GetInstance();
    m_registry->SystemConfigService()->SystemConfig(system);
    EXPECT_EQ(Personal()->GetUserOtherSetting()->InfoMap(), InitialOtherSettings(true));
}

TEST_F(SettingsPersonal, EmptyObjectFileReplacesTheDefaults)
{
    // A readable file replaces the initial map instead of being merged into it. With "{}" the 24
    // initial keys shrink to the three that loading fills in: both version numbers and
    // "seieldnums".
    ASSERT_TRUE(Write(File("userothersetting.conf"), "{}"));
    Personal()->LoadOtherSetting();
    EXPECT_EQ(Personal()->GetUserOtherSetting()->InfoMap(),
              (QMap<QString, QString>{{"mainversion", "1"}, {"subversion", "1"}, {"seieldnums", "3"}}));
    // "sendtype" started as "enter" but is gone after the load, so the caller's "x" is returned.
    EXPECT_EQ(Personal()->GetOtherConfigByKey("sendtype", "x"), "x");
}

TEST_F(SettingsPersonal, FileSubversionIsKeptWithoutAddingMainversion)
{
    // Both version keys are filled in only when the subversion is absent, as in the empty object
    // above. Here "7" is present, so the map stays without a mainversion.
    ASSERT_TRUE(Write(File("userothersetting.conf"), R"({"subversion": "7", "seieldnums": "5"})"));
    Personal()->LoadOtherSetting();
    EXPECT_EQ(Personal()->GetUserOtherSetting()->InfoMap(),
              (QMap<QString, QString>{{"subversion", "7"}, {"seieldnums", "5"}}));
}

// One key written to the file as text, and the text expected from the map after loading.
struct NumberCase
{
    const char* name;
    const char* key;
    const char* stored;
    const char* read;
};

void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsPersonalNumbers : public SettingsPersonal, public ::testing::WithParamInterface<NumberCase>
{
};

TEST_P(SettingsPersonalNumbers, NumbersThatAreNoNumbersTakeTheirDefaults)
{
    const NumberCase& c = GetParam();
    // The file holds just the key under test. Building it with Json::Value leaves the quoting to
    // the library.
    Json::Value file(Json::objectValue);
    file[c.key] = c.stored;
    ASSERT_TRUE(Write(File("userothersetting.conf"), QByteArray::fromStdString(file.toStyledString())));
    Personal()->LoadOtherSetting();
    EXPECT_EQ(Personal()->GetUserOtherSetting()->GetValueByKey(c.key), QString(c.read));
}

// The last argument turns each case name into part of the test name, so names must be unique and
// use only letters, digits and underscores. The cases show that the fallback depends on the key:
// "0" for autoclosechattime becomes "2", while chatautoclear falls back to an empty text, which is
// also a valid stored value for it.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsPersonalNumbers,
                         ::testing::Values(NumberCase{"blockDaysText", "seieldnums", "abc", "3"},
                                           NumberCase{"blockDaysKept", "seieldnums", "10", "10"},
                                           NumberCase{"closeZero", "autoclosechattime", "0", "2"},
                                           NumberCase{"queueText", "queuetimetip", "x", "60"},
                                           NumberCase{"clearText", "chatautoclear", "soon", ""},
                                           NumberCase{"clearOff", "chatautoclear", "", ""},
                                           NumberCase{"clearKept", "chatautoclear", "5", "5"},
                                           NumberCase{"subversionText", "subversion", "x", "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike userothersetting.conf, these files are laid over the initial values. Only "sort" is in
// the first file, so "picture" and "chatend" keep "1". Values become text on the way: the number 2
// is read as "2" and true as "1". A key without an initial value, such as "extra", is kept.
TEST_F(SettingsPersonal, ChatSettingsAndFiltersMergeTheirFiles)
{
    ASSERT_TRUE(Write(File("chatsetting.conf"), R"({"sort": 2})"));
    ASSERT_TRUE(Write(File("MonitorCustomerFilterSetting.conf"), R"({"state": "1", "extra": true})"));
    Personal()->InitPersonalConfig();
    EXPECT_EQ(Personal()->GetChatSetting()->InfoMap(),
              (QMap<QString, QString>{{"picture", "1"}, {"sort", "2"}, {"chatend", "1"}}));
    EXPECT_EQ(Personal()->GetMonitorCustomerFilterSetting()->InfoMap(),
              (QMap<QString, QString>{{"isSave", "0"}, {"department", ""}, {"state", "1"}, {"extra", "1"}}));

    // A setter keeps exactly what it is given.
    CommInfo chat;
    // The setter does not merge: "picture" and "chatend" disappear from the map and from the file.
    chat.SetValueByKey("sort", "3");
    Personal()->SetChatSetting(chat);
    EXPECT_EQ(Personal()->GetChatSetting()->InfoMap(), (QMap<QString, QString>{{"sort", "3"}}));
    EXPECT_EQ(FileMap("chatsetting.conf"), (QMap<QString, QString>{{"sort", "3"}}));
}

TEST_F(SettingsPersonal, FontFilesFollowTheirFieldRules)
{
    // Flags are accepted both as the text "1" and as the number 1. A size of "0" is not usable and
    // becomes 14, and a missing family becomes the default one.
    ASSERT_TRUE(Write(File("userfontstyle.conf"), R"({"size": "0", "bold": "1", "italic": 1, "colorName": "red"})"));
    ASSERT_TRUE(Write(File("visitorfontstyle.conf"), R"({"size": "11", "underline": "1", "family": "宋体"})"));
    Personal()->LoadUserFontStyle();
    Personal()->LoadVisitorFontStyle();
    QFont user = Personal()->GetUserFontStyle();
    EXPECT_EQ(user.pointSize(), 14);
    EXPECT_TRUE(user.bold());
    EXPECT_TRUE(user.italic());
    EXPECT_EQ(user.family(), "微软雅黑");
    EXPECT_EQ(Personal()->GetUserColor(), "red");
    const QFont visitor = Personal()->GetVisitorFontStyle();
    EXPECT_EQ(visitor.pointSize(), 11);
    EXPECT_TRUE(visitor.underline());
    EXPECT_EQ(visitor.family(), "宋体");
    // The visitor file names no colour, so the visitor default applies; it differs from the user's
    // default, which is green.
    EXPECT_EQ(Personal()->GetVisitorColor(), "blue");

    // Without a colour the file resets it.
    ASSERT_TRUE(Write(File("userfontstyle.conf"), R"({"size": "abc"})"));
    // The previous load left "red", so "green" shows that loading resets the colour instead of
    // keeping the old one. The size "abc" falls back to 14 just as "0" did.
    Personal()->LoadUserFontStyle();
    EXPECT_EQ(Personal()->GetUserColor(), "green");
    EXPECT_EQ(Personal()->GetUserFontStyle().pointSize(), 14);

    // This font is still the copy taken after the first load, when bold was set. That is why the
    // saved file has bold "1" although the second file did not mention it.
    user.setPointSize(16);
    user.setItalic(false);
    Personal()->SetUserFontStyle(user);
    Personal()->SetUserColor("#123456");
    EXPECT_EQ(FileMap("userfontstyle.conf"),
              (QMap<QString, QString>{{"size", "16"},
                                      {"bold", "1"},
                                      {"underline", "0"},
                                      {"italic", "0"},
                                      {"colorName", "#123456"},
                                      {"family", "微软雅黑"}}));
}

// Follows the agent's own tips through saving, lookup, loading and emptying. The list has three
// entries, one of them null; the null one is skipped, so two are saved in the given order.
TEST_F(SettingsPersonal, OwnTipListCopiesSavesAndLoads)
{
    UISystemTipData a;
    a.SetType("receiveMessage");
    a.IsEnable(true);
    UISystemTipData b;
    b.SetType("creatchat");
    b.SetVoiceFileName("/x.wav");
    Personal()->CustomSystemTipList({&a, nullptr, &b});
    Json::Value saved;
    ASSERT_TRUE(JsonHelper::Parse(UtilsHelper::ReadFile(File("tipsetting.conf")), saved));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]["isEnable"].asString(), "1");
    EXPECT_EQ(saved[1]["voiceFileName"].asString(), "/x.wav");

    ConstructionData factory;
    // The lookup returns an object made for the caller, not the one that was passed in, so the
    // test has to delete it. The factory and the class name are given so that the object can be
    // created; the cast depends on that name matching the type.
    auto* copy = static_cast<UISystemTipData*>(Personal()->GetSystemTipByKey("creatchat", "UISYSTEMTIPDATA", &factory));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &b);
    EXPECT_EQ(copy->GetVoiceFileName(), "/x.wav");
    delete copy;

    // The store already holds two tips and the file adds the same two, which gives the four
    // expected below. Code that wants a clean reload has to empty the list first.
    Personal()->LoadCustomSystemTipSetting(); // loading again without clearing doubles them
    QList<UISystemTipData*> tips;
    Personal()->CustomSystemTipList("", nullptr, &tips);
    EXPECT_EQ(tips.size(), 4);

    // An empty list is saved as the JSON text "null", not as "[]". Loading must accept that text
    // and add nothing.
    Personal()->CustomSystemTipList(QList<UISystemTipData*>());
    EXPECT_EQ(UtilsHelper::ReadFile(File("tipsetting.conf")).trimmed(), "null");
    Personal()->LoadCustomSystemTipSetting();
    // Drops the pointers from the earlier call, so the check below judges only what this call
    // delivers.
    tips.clear();
    Personal()->CustomSystemTipList("", nullptr, &tips);
    EXPECT_TRUE(tips.isEmpty());
}

TEST_F(SettingsPersonal, AgentFolderAndFilesAreOwnerOnly)
{
    // Saving the current map unchanged makes sure the file exists before its permissions are read.
    // The mask removes the owner's bits, so the result is empty only if group and others have no
    // access at all.
    Personal()->SetUserOtherSetting(*Personal()->GetUserOtherSetting());
    EXPECT_EQ(QFile::permissions(UserDir("agent1")) & GroupOrOther(), QFile::Permissions());
    EXPECT_EQ(QFile::permissions(File("userothersetting.conf")) & GroupOrOther(), QFile::Permissions());
}

TEST_F(SettingsPersonal, OneOtherValueChangesAndTheRestStays)
{
    // Starts from a map of just two keys, so it is easy to see that changing one leaves the other
    // in place.
    CommInfo other;
    other.SetValueByKey("sendtype", "enter");
    other.SetValueByKey("chatautoclear", "10");
    Personal()->SetUserOtherSetting(other);
    // The spy is created after the first save, which announces a change itself; the count of 1
    // therefore belongs to SetUserOtherValue alone.
    QSignalSpy changed(Personal()->PersonalConfigSign(), &DbPersonalConfigSign::S_OtherSettingChanged);
    EXPECT_TRUE(Personal()->SetUserOtherValue("sendtype", "ctrl_enter"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(FileMap("userothersetting.conf").value("sendtype"), "ctrl_enter");
    EXPECT_EQ(FileMap("userothersetting.conf").value("chatautoclear"), "10");
}

TEST_F(SettingsPersonal, SeveralOtherValuesMergeAndTheWritersTellWhetherTheFileWasWritten)
{
    QSignalSpy changed(Personal()->PersonalConfigSign(), &DbPersonalConfigSign::S_OtherSettingChanged);
    // Two values in one call give one signal, so receivers do not react to a half-applied change.
    EXPECT_TRUE(Personal()->SetUserOtherValues({{"systemlog", "1"}, {"chatautoclear", "5"}}));
    EXPECT_EQ(changed.count(), 1);
    const QMap<QString, QString> stored = FileMap("userothersetting.conf");
    EXPECT_EQ(stored.value("systemlog"), "1");
    EXPECT_EQ(stored.value("chatautoclear"), "5");
    // This value was never passed in. It comes from the initial map, which shows that the call
    // merges and then writes the complete map.
    EXPECT_EQ(stored.value("sendtype"), "enter");
    UISystemTipData tip;
    tip.SetType("creatchat");
    EXPECT_TRUE(Personal()->CustomSystemTipList(QList<UISystemTipData*>{&tip}));

    // No agent to keep the files for: the maps change, nothing is written.
    Personal()->CurrentUserId(QString());
    EXPECT_FALSE(Personal()->SetUserOtherValues({{"systemlog", "0"}}));
    EXPECT_FALSE(Personal()->SetUserOtherValue("chatautoclear", "6"));
    EXPECT_FALSE(Personal()->SetUserOtherSetting(*Personal()->GetUserOtherSetting()));
    EXPECT_FALSE(Personal()->CustomSystemTipList(QList<UISystemTipData*>{&tip}));
    EXPECT_EQ(Personal()->GetUserOtherSetting()->GetValueByKey("systemlog"), "0");
    // Without a local account map the local settings have nowhere to go.
    ASSERT_EQ(m_registry->SystemConfigService()->LocalConfig(), nullptr);
    EXPECT_FALSE(m_registry->SystemConfigService()->SetLocalConfig(CommInfo()));
}

// A file that cannot be used as settings. A size of 0 leaves the content at its written length.
struct BrokenFileCase
{
    const char* name;
    const char* content;
    // When given, the file is grown to this size (with zeros, sparse).
    qint64 size = 0;
};

void PrintTo(const BrokenFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsPersonalBroken : public SettingsPersonal, public ::testing::WithParamInterface<BrokenFileCase>
{
};

// A file that cannot be used must not cost the agent its content: the settings start from the
// initial values, and after the next save the old bytes are found in a ".bad" file beside the new
// one. The copy is checked only after the save, so the test does not fix which step creates it.
TEST_P(SettingsPersonalBroken, BrokenFileStartsWithDefaultsAndIsKeptAside)
{
    ASSERT_TRUE(Write(File("userothersetting.conf"), GetParam().content));
    if (GetParam().size > 0) {
        ASSERT_TRUE(QFile::resize(File("userothersetting.conf"), GetParam().size));
    }
    // Read after the resize, so that the comparison with the ".bad" file covers the added zeros as
    // well.
    const QByteArray content = TestSupport::ReadAll(File("userothersetting.conf"));
    Personal()->InitPersonalConfig();
    EXPECT_EQ(Personal()->GetUserOtherSetting()->InfoMap(), InitialOtherSettings(false));

    // The setter replaces the whole map, so the change is made on a copy of the current one to
    // keep the other keys.
    CommInfo changed(*Personal()->GetUserOtherSetting());
    changed.SetValueByKey("sendtype", "ctrl_enter");
    Personal()->SetUserOtherSetting(changed);
    EXPECT_EQ(TestSupport::ReadAll(File("userothersetting.conf.bad")), content);
    EXPECT_EQ(FileMap("userothersetting.conf").value("sendtype"), "ctrl_enter");
}

// The first case is cut-off JSON. The next two are valid JSON whose root is not an object, which
// must be treated as broken too. The last one begins with a valid object and is one byte over the
// limit.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsPersonalBroken,
                         ::testing::Values(BrokenFileCase{"notJson", "{\"sendtype\": \"ctrl_enter\","},
                                           BrokenFileCase{"array", "[\"sendtype\"]"},
                                           BrokenFileCase{"number", "42"},
                                           // Larger than any real one: not read at all.
                                           BrokenFileCase{"oversized", "{\"sendtype\": \"ctrl_enter\"}",
                                                          kTvMaxSettingsFileBytes + 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- change signals ----

TEST_F(SettingsPersonal, NotifyingSettersAnnounceAfterTheLockIsReleased)
{
    DbPersonalConfigSign* sign = Personal()->PersonalConfigSign();
    // The same object must be returned each time, otherwise receivers that connected earlier would
    // miss later signals.
    EXPECT_EQ(sign, Personal()->PersonalConfigSign());
    // Receivers call back into the facade: that works only once it is unlocked.
    QString seen;
    // A lambda connected without a context object runs inside the emitting call, so each receiver
    // reads the service while the setter has not yet returned. What it appends shows whether the
    // new value was already in place at that moment.
    QObject::connect(sign, &DbPersonalConfigSign::S_ChatSettingChanged,
                     [&] { seen += "chat:" + Personal()->GetChatSetting()->GetValueByKey("sort") + ";"; });
    QObject::connect(sign, &DbPersonalConfigSign::S_OtherSettingChanged,
                     [&] { seen += "other:" + Personal()->GetOtherConfigByKey("sendtype", "") + ";"; });
    QObject::connect(sign, &DbPersonalConfigSign::S_MessageTipSettingChanged, [&] {
        QList<UISystemTipData*> tips;
        Personal()->CustomSystemTipList("", nullptr, &tips);
        seen += "tips:" + QString::number(tips.size()) + ";";
    });
    QSignalSpy visitorFilter(sign, &DbPersonalConfigSign::S_MonitorVisitorFilterSettingChanged);
    QSignalSpy chatFilter(sign, &DbPersonalConfigSign::S_MonitorChatFilterSettingChanged);
    QSignalSpy customerFilter(sign, &DbPersonalConfigSign::S_MonitorCustomerFilterSettingChanged);

    CommInfo chat;
    chat.SetValueByKey("sort", "2");
    Personal()->SetChatSetting(chat);
    CommInfo other;
    other.SetValueByKey("sendtype", "ctrl_enter");
    Personal()->SetUserOtherSetting(other);
    UISystemTipData tip;
    Personal()->CustomSystemTipList({&tip});
    // An empty map counts as a change too: each of the three filter setters announces itself once.
    Personal()->SetMonitorVisitorFilterSetting(CommInfo());
    Personal()->SetMonitorChatFilterSetting(CommInfo());
    Personal()->SetMonitorCustomerFilterSetting(CommInfo());

    // One string checks three things at once: each signal came once, in the order of the calls,
    // and its receiver already saw the new value.
    EXPECT_EQ(seen, "chat:2;other:ctrl_enter;tips:1;");
    EXPECT_EQ(visitorFilter.count(), 1);
    EXPECT_EQ(chatFilter.count(), 1);
    EXPECT_EQ(customerFilter.count(), 1);
}

TEST_F(SettingsPersonal, FontsColoursLoadsAndServerValuesAnnounceNothing)
{
    // Only three of the signals are watched. The spies are created on the heap because a
    // QSignalSpy cannot be copied into a list.
    DbPersonalConfigSign* sign = Personal()->PersonalConfigSign();
    QList<QSignalSpy*> spies{new QSignalSpy(sign, &DbPersonalConfigSign::S_OtherSettingChanged),
                             new QSignalSpy(sign, &DbPersonalConfigSign::S_ChatSettingChanged),
                             new QSignalSpy(sign, &DbPersonalConfigSign::S_MessageTipSettingChanged)};
    // Gives InitPersonalConfig a real file to load, so the silence below covers a load that
    // replaces the map.
    ASSERT_TRUE(Write(File("userothersetting.conf"), R"({"subversion": "1"})"));
    Personal()->SetUserFontStyle(QFont());
    Personal()->SetUserColor("red");
    Personal()->SetVisitorColor("red");
    Personal()->InitPersonalConfig();
    Personal()->SetExtString("a,b");
    // Switching to another agent is part of the quiet group as well.
    Personal()->CurrentUserId("agent2");
    // EXPECT lets the loop finish after a failure, so the spies are still deleted below.
    for (QSignalSpy* spy : spies)
        EXPECT_EQ(spy->count(), 0);
    qDeleteAll(spies);
}

// ---- synchronisation with the server ----

struct SyncCase
{
    const char* name;
    const char* localFile; // null: no file
    const char* reply;
    // Any answer code but "200" in the table below goes with a copy that is not taken, whatever
    // its version numbers are.
    const char* code;
    // Also decides whether the change signal is expected.
    bool replaced;
    const char* sendtype;   // afterwards
    const char* blockDays;  // "seieldnums" afterwards
};

void PrintTo(const SyncCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsPersonalSync : public SettingsPersonal, public ::testing::WithParamInterface<SyncCase>
{
};

// Loads the local file, lets the fake agent answer and checks which copy is in force afterwards.
// The load must ask the agent exactly once, and the local values must be usable before any answer
// has come.
TEST_P(SettingsPersonalSync, ServerCopyIsTakenByItsVersionStamp)
{
    const SyncCase& c = GetParam();
    if (c.localFile) {
        ASSERT_TRUE(Write(File("userothersetting.conf"), c.localFile));
    }
    const QByteArray fileBefore = TestSupport::ReadAll(File("userothersetting.conf"));
    SettingsFakeAgent agent;
    agent.answerCode = c.code;
    agent.answerBody = c.reply;
    Personal()->ProtocolAgent(&agent);
    // Connected before the load, so the answer cannot be missed.
    QSignalSpy answered(&agent, &SettingsFakeAgent::S_Answered);
    QString duringSignal;
    QObject::connect(Personal()->PersonalConfigSign(), &DbPersonalConfigSign::S_OtherSettingChanged,
                     [&] { duringSignal = Personal()->GetOtherConfigByKey("sendtype", "none"); });

    Personal()->LoadOtherSetting();
    EXPECT_EQ(agent.getSettingCalls, 1);
    // The agent only queues its answer, and the event loop has not run since the load. This is
    // therefore still the local value.
    const QString localSendtype = Personal()->GetOtherConfigByKey("sendtype", "none");
    // Waiting runs the event loop, which delivers the queued answer. The agent emits S_Answered
    // after it has passed the reply to both services, so the checks below see the finished result.
    ASSERT_TRUE(answered.wait(TvTestTime::Scaled(5000)));

    EXPECT_EQ(Personal()->GetOtherConfigByKey("sendtype", "none"), QString(c.sendtype));
    EXPECT_EQ(Personal()->GetOtherConfigByKey("seieldnums", "none"), QString(c.blockDays));
    // The variable is filled only inside the signal. For a rejected copy it must stay empty, which
    // proves that nothing was announced; for an accepted one it must already hold the server's
    // value.
    EXPECT_EQ(duringSignal, c.replaced ? QString(c.sendtype) : QString());
    if (!c.replaced) {
        EXPECT_EQ(Personal()->GetOtherConfigByKey("sendtype", "none"), localSendtype);
    }
    // Taking a copy over writes nothing; the next save does.
    EXPECT_EQ(TestSupport::ReadAll(File("userothersetting.conf")), fileBefore);
    // The agent is a local variable, so the service has to drop its pointer before the test ends.
    Personal()->ProtocolAgent(nullptr);
}

// Both local files use "7" for "seieldnums" because the initial value is "3". A result of 7 then
// means the local map was kept, and 3 means it was replaced by a copy without that key.
const char kLocal11[] = R"({"mainversion": "1", "subversion": "1", "sendtype": "enter", "seieldnums": "7"})";
const char kLocal13[] = R"({"mainversion": "1", "subversion": "3", "sendtype": "enter", "seieldnums": "7"})";

// A copy is taken when its mainversion equals the local one and its subversion is not lower. With
// 1 against 1 it is taken, with 2 against a local 3 it is not, and a missing subversion or another
// mainversion also keeps the local map. The "higher" case shows that " 1 " with blanks and the
// number 2 are both understood. Without a local file the initial versions 1 and 1 are compared.
// "failedAnswer" offers subversion 9, yet its code 500 rules it out.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsPersonalSync,
    ::testing::Values(
        SyncCase{"equal", kLocal11, R"({"mainversion": "1", "subversion": "1", "sendtype": "ctrl_enter"})", "200", true,
                 "ctrl_enter", "3"},
        SyncCase{"higher", kLocal11,
                 R"({"mainversion": " 1 ", "subversion": 2, "sendtype": "ctrl_enter", "seieldnums": "9",
                     "commonword": [{"id": "1", "isdir": "0"}]})",
                 "200", true, "ctrl_enter", "9"},
        SyncCase{"lower", kLocal13, R"({"mainversion": "1", "subversion": "2", "sendtype": "ctrl_enter"})", "200",
                 false, "enter", "7"},
        SyncCase{"missingSubversion", kLocal11, R"({"mainversion": "1", "sendtype": "ctrl_enter"})", "200", false,
                 "enter", "7"},
        SyncCase{"otherMainversion", kLocal11, R"({"mainversion": "2", "subversion": "5", "sendtype": "ctrl_enter"})",
                 "200", false, "enter", "7"},
        SyncCase{"noLocalFile", nullptr, R"({"mainversion": "1", "subversion": "1", "sendtype": "ctrl_enter"})", "200",
                 true, "ctrl_enter", "3"},
        SyncCase{"failedAnswer", kLocal11, R"({"mainversion": "1", "subversion": "9", "sendtype": "ctrl_enter"})",
                 "500", false, "enter", "7"},
        SyncCase{"notJson", kLocal11, "{mainversion", "200", false, "enter", "7"},
        SyncCase{"emptyBody", kLocal11, "", "200", false, "enter", "7"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsPersonal, SavingHandsTheDocumentToTheAgent)
{
    SettingsFakeAgent agent;
    Personal()->ProtocolAgent(&agent);
    // Saving the complete map plus one change gives a document like that of a normal save.
    CommInfo other(*Personal()->GetUserOtherSetting());
    other.SetValueByKey("sendtype", "ctrl_enter");
    Personal()->SetUserOtherSetting(other);
    ASSERT_EQ(agent.savedDocuments.size(), 1);
    Json::Value document;
    ASSERT_TRUE(JsonHelper::Parse(agent.savedDocuments[0], document));
    EXPECT_EQ(document["sendtype"].asString(), "ctrl_enter");
    // The phrase tree travels in the same document as the settings. The key is present even when
    // there is no tree, with null as its value.
    ASSERT_TRUE(document.isMember("commonword"));
    EXPECT_TRUE(document["commonword"].isNull()); // no own phrase tree yet
    EXPECT_EQ(FileMap("userothersetting.conf").value("sendtype"), "ctrl_enter");

    // With no agent set, saving and loading still work on the local side but send and ask nothing,
    // so both counters keep their earlier values.
    Personal()->ProtocolAgent(nullptr);
    Personal()->SetUserOtherSetting(other);
    Personal()->LoadOtherSetting();
    EXPECT_EQ(agent.savedDocuments.size(), 1);
    EXPECT_EQ(agent.getSettingCalls, 0);
}

TEST_F(SettingsPersonal, AnAgentWithoutOverridesLeavesTheAgentsOwnFileWorking)
{
    // The base agent asks nothing of the server and answers nothing: the
    // settings are written and read back from the agent's folder all the same.
    IBaseProtocolAgent plain;
    Personal()->ProtocolAgent(&plain);
    CommInfo other(*Personal()->GetUserOtherSetting());
    other.SetValueByKey("sendtype", "ctrl_enter");
    Personal()->SetUserOtherSetting(other);
    EXPECT_EQ(FileMap("userothersetting.conf").value("sendtype"), "ctrl_enter");
    // The second save puts another value over the one just checked in the file, so the load below
    // has to return the latest content.
    other.SetValueByKey("sendtype", "enter");
    Personal()->SetUserOtherSetting(other);
    Personal()->LoadOtherSetting();
    EXPECT_EQ(Personal()->GetUserOtherSetting()->GetValueByKey("sendtype"), "enter");
    Personal()->ProtocolAgent(nullptr);
}

// ---- settings the server decides ----

TEST_F(SettingsPersonal, PermissionsAreFalseUntilGiven)
{
    EXPECT_FALSE(Personal()->HasPermissionByKey("TransChat"));
    EXPECT_FALSE(Personal()->HasPermissionByKey(""));
    PermissionsSetting permissions;
    permissions.AddPermission("TransChat");
    Personal()->SetPermissionsSetting(permissions);
    // The permission was added as "TransChat" and is found as "transchat", so the lookup ignores
    // case.
    EXPECT_TRUE(Personal()->HasPermissionByKey("transchat"));
    EXPECT_FALSE(Personal()->HasPermissionByKey("KillChat"));
}

// The text is a flat list in which each label is followed by its key. Built-in labels such as the
// one for "extend_keyword" are empty until the first call of SetExtString, and they appear even
// when the given list is rejected.
TEST_F(SettingsPersonal, ExtensionLabelsTakePairsOnly)
{
    EXPECT_EQ(Personal()->GetExtNameByKey("extend_keyword"), "");
    // Three parts cannot be split into pairs. The whole list is then ignored, including the
    // complete pair at its start, so keyA stays unknown.
    Personal()->SetExtString("标签A,keyA,标签B");
    EXPECT_EQ(Personal()->GetExtNameByKey("extend_keyword"), "关键词");
    EXPECT_EQ(Personal()->GetExtNameByKey("keyA"), "");
    Personal()->SetExtString("标签A,keyA,标签B,keyB");
    EXPECT_EQ(Personal()->GetExtNameByKey("keyA"), "标签A");
    EXPECT_EQ(Personal()->GetExtNameByKey("keyB"), "标签B");
    EXPECT_EQ(Personal()->GetExtNameByKey("overflow_source_group_name"), "溢出组");
    Personal()->SetExtString("");
    EXPECT_EQ(Personal()->GetExtNameByKey("keyA"), "标签A"); // labels of earlier calls stay
}

TEST_F(SettingsPersonal, MobileHidingIgnoresEmptyValues)
{
    EXPECT_EQ(Personal()->MobileHidden(), "0");
    EXPECT_EQ(Personal()->MobileHiddenTime(), "0");
    // The same name reads without an argument and writes with one. An empty argument is ignored:
    // "1" survives the second call, and the time keeps its initial "0".
    Personal()->MobileHidden("1");
    Personal()->MobileHidden("");
    Personal()->MobileHiddenTime("");
    EXPECT_EQ(Personal()->MobileHidden(), "1");
    EXPECT_EQ(Personal()->MobileHiddenTime(), "0");
}

TEST_F(SettingsPersonal, IconsTabsAndRecordsAreReplaced)
{
    // Both entries share one menuId and the later one wins, so the icon is "b". The unreadable
    // text in the next call leaves the stored icons as they were.
    Personal()->SetIcon2String(R"([{"menuId": "m", "icon": "a"}, {"menuId": "m", "icon": "b"}])");
    Personal()->SetIcon2String("not json");
    ConstructionData factory;
    auto* icon = static_cast<CommInfo*>(Personal()->GetIconInfoByKey("m", "COMMINFO", &factory));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetValueByKey("icon"), "b");
    // As with the tips, the lookup hands over an object that the caller must delete.
    delete icon;
    // An unknown key gives null, and callers have to check for it.
    EXPECT_EQ(Personal()->GetIconInfoByKey("none", "", nullptr), nullptr);

    CTabItemInfo tab;
    CommInfo attributes;
    attributes.SetValueByKey("name", "CRM");
    tab.SetAttrInfo(attributes);
    // Equal tabs are not merged, so two are expected. Passing an empty list later removes them
    // all.
    Personal()->SetTabInfoList({tab, tab});
    QList<CTabItemInfo*> tabs;
    Personal()->GetTabInfoList("", nullptr, &tabs);
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(tabs[0]->GetName(), "CRM");
    Personal()->SetTabInfoList({});
    tabs.clear();
    Personal()->GetTabInfoList("", nullptr, &tabs);
    EXPECT_TRUE(tabs.isEmpty());

    // There is no global configuration until one is created, so the pointer must be checked before
    // use.
    EXPECT_EQ(Personal()->GetGlobalConfig(), nullptr);
    GlobalConfig global;
    global.SetValueByKey("fileUploadURL", "https://up.example/");
    Personal()->CreateGlobalConfig(global);
    EXPECT_EQ(Personal()->GetGlobalConfig()->GetValueByKey("fileUploadURL"), "https://up.example/");
    AutoReplaySetting reply;
    reply.ReplyTimerOfVisitor("3");
    Personal()->SetAutoReplaySetting(reply);
    EXPECT_EQ(Personal()->GetAutoReplaySetting()->ReplyTimerOfVisitor(), "3");
    EXPECT_EQ(Personal()->SummarizeStatus(), E_SUMMARIZE_NONE);
    Personal()->SummarizeStatus(E_SUMMARIZE_ASK);
    EXPECT_EQ(Personal()->SummarizeStatus(), E_SUMMARIZE_ASK);
    Personal()->AddExtendMap("order", "x");
    // A second value for the same key replaces the first, and an unknown key reads as an empty
    // text.
    Personal()->AddExtendMap("order", "y");
    EXPECT_EQ(Personal()->GetExtendInitDataByKey("order"), "y");
    EXPECT_EQ(Personal()->GetExtendInitDataByKey("none"), "");
    EXPECT_FALSE(Personal()->IsAdaptResult());
    Personal()->IsAdaptResult(true);
    EXPECT_TRUE(Personal()->IsAdaptResult());
}

} // namespace
