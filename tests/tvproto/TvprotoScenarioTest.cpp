/*
 * Checks how the library turns scenario events and commands into signals, records and files.
 * FireEvent or a login leads to signals of the agent or of the login service; a command is
 * recorded at once and answered later through the event loop. The tests therefore set up their
 * spies first, act, and then wait. Further tests cover masking of secrets in log text, refusal of
 * faulty scenarios, answers to calls from another thread, saving of phrases and conversion of
 * extreme numbers. The agent, the session and the command record are shared by the process, so the
 * tests depend on resets between them.
 */
#include "TvprotoFixture.h"

#include "IProtocolAgent.h"
#include "LoginService.h"
#include "SessionService.h"
#include "engine/Scenario.h"

#include "DbUiCommonWordService.h"
#include "DbUiService.h"
#include "SerialWriter.h"
#include "UICommonWordInfo.h"
#include "UtilsHelper.h"

#include "FileWrites.h"
#include "LogHelper.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThread>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

using ScenarioTest = TvprotoTest;

// Logs in with the account of the shared scenario and runs the event loop until the session is
// online. A failed assertion ends only this helper: the failure is recorded, but the calling test
// goes on.
void LogIn()
{
    SessionService::GetInstance()->SetUserPass(QStringLiteral("8001"), QStringLiteral("right"));
    SessionService::GetInstance()->Login();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return SessionService::GetInstance()->Status() == E_LOGIN_ONLINE; }, 5000));
}

TEST_F(ScenarioTest, TimedEventReachesItsSignalAfterLogin)
{
    QSignalSpy presence(IProtocolAgent::GetInstance(), &IProtocolAgent::S_CustomerPresenceChanged);
    // 30 ms is well beyond the 5 ms at which "soon" is due, so silence here shows that its clock
    // has not started.
    EXPECT_FALSE(presence.wait(30)) << "timed events start only with a login";
    LogIn();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return presence.count() == 1; }, 5000));
    EXPECT_EQ(presence.at(0).at(0).toString(), QStringLiteral("8003"));
    // The signal carries the new state before the old one; in the scenario "1" stands for online
    // and "4" for offline.
    EXPECT_EQ(presence.at(0).at(1).value<EPRESENCESTATUS>(), E_PRESENCE_ONLINE);
    EXPECT_EQ(presence.at(0).at(2).value<EPRESENCESTATUS>(), E_PRESENCE_OFFLINE);
}

TEST_F(ScenarioTest, FiredEventsReachTheirSignals)
{
    IProtocolAgent* agent = IProtocolAgent::GetInstance();
    QSignalSpy messages(agent, &IProtocolAgent::S_ReceiveMessage);
    QSignalSpy chats(agent, &IProtocolAgent::S_CreateTempChat);
    QSignalSpy queue(agent, &IProtocolAgent::S_AddWaitQueueInfo);
    QSignalSpy closes(agent, &IProtocolAgent::S_ReceiveChatCloseMsg);
    QSignalSpy removed(agent, &IProtocolAgent::S_VMVisitorRemove);
    QSignalSpy heart(agent, &IProtocolAgent::S_HeartPaceTimeOut);
    QSignalSpy forced(SessionService::GetInstance()->LoginSignal(), &LoginService::S_ForceLogout);

    // A fired event reaches its signal inside the call, so the counts are checked at once without
    // running the event loop.
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("writes")));
    ASSERT_EQ(messages.count(), 1);
    const Im_Message message = messages.at(0).at(0).value<Im_Message>();
    EXPECT_EQ(message.GetValueByKey(QStringLiteral("msg")), QStringLiteral("你好"));
    // The scenario's event has no such key; the library fills in "0".
    EXPECT_EQ(message.GetValueByKey(QStringLiteral("colleagueMessage")), QStringLiteral("0"));
    EXPECT_EQ(message.GetMsgType(), E_MSG_MESSAGE);

    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("opens")));
    ASSERT_EQ(chats.count(), 1);
    const UIChatInfo chat = chats.at(0).at(0).value<UIChatInfo>();
    EXPECT_EQ(chat.ChatId(), QStringLiteral("c1"));
    // Accepts the visitor under either kind of id, so the test does not fix which of the two the
    // "vid" of the event becomes.
    EXPECT_TRUE(chat.HasVisitorByVid(QStringLiteral("v1")) || chat.HasVisitorByUserId(QStringLiteral("v1")));

    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("queues")));
    ASSERT_EQ(queue.count(), 1);
    // Here the "vid" of the event must come out as the user id of the waiting visitor.
    EXPECT_EQ(queue.at(0).at(0).value<UIWaitVisitorInfo>().UserId(), QStringLiteral("v2"));

    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("leaves")));
    // One departure leads to two signals: the chat is closed, with the reason "close" that the
    // event does not mention, and the visitor is removed, passed as a list with one id.
    ASSERT_EQ(closes.count(), 1);
    EXPECT_EQ(closes.at(0).at(0).toString(), QStringLiteral("c1"));
    EXPECT_EQ(closes.at(0).at(1).toString(), QStringLiteral("v1"));
    EXPECT_EQ(closes.at(0).at(2).toString(), QStringLiteral("close"));
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toStringList(), QStringList { QStringLiteral("v1") });

    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("heart")));
    EXPECT_EQ(heart.count(), 1);
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("elsewhere")));
    // A forced logout is announced by the login service's signal object, not by the agent as the
    // other events here are.
    EXPECT_EQ(forced.count(), 1);
    EXPECT_FALSE(TvprotoTesting::FireEvent(QStringLiteral("no such event")));
}

TEST_F(ScenarioTest, LostConnectionMovesTheSessionState)
{
    LogIn();
    // Created after the login, so the changes of the login itself are not counted and the lost
    // connection is number one.
    QSignalSpy states(SessionService::GetInstance()->LoginSignal(), &LoginService::S_LoginStateChanged);
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("lost")));
    ASSERT_EQ(states.count(), 1);
    EXPECT_EQ(states.at(0).at(0).value<ELOGINSTATUS>(), E_LOGIN_ONLINE);
    EXPECT_EQ(states.at(0).at(1).value<ELOGINSTATUS>(), E_LOGIN_CONNECTION_BROKEN);
}

TEST_F(ScenarioTest, CommandsAreRecordedInOrderWithTheirArguments)
{
    IProtocolAgent* agent = IProtocolAgent::GetInstance();
    // No login comes before these calls: commands are recorded without one.
    agent->DoExecSendMsgCmd(QStringLiteral("你好"), QString(), QStringLiteral("c1"), E_MSG_MESSAGE, E_USER_VISITOR,
                            QStringLiteral("r1"));
    agent->DoExecCommChatMessageCmd(QStringLiteral("c1"), E_CHATACTION_COMPOSING, QString());
    agent->DoShieldVisitor(QStringLiteral("v1"), QStringLiteral("1.2.3.4"), QStringLiteral("0"),
                           QStringLiteral("2026-12-31"), QStringLiteral("spam"));

    const QList<TvprotoTesting::Command> commands = TvprotoTesting::Commands();
    // The count is exact because the fixture's reset has emptied the record before the test.
    ASSERT_EQ(commands.size(), 3);
    EXPECT_EQ(commands.at(0).name, QStringLiteral("DoExecSendMsgCmd"));
    EXPECT_EQ(commands.at(0).Arg(QStringLiteral("text")), QStringLiteral("你好"));
    EXPECT_EQ(commands.at(0).Arg(QStringLiteral("chatId")), QStringLiteral("c1"));
    // Enum arguments are recorded as decimal text, so renumbering the enum would change the
    // record: E_MSG_MESSAGE appears as "7" and E_CHATACTION_COMPOSING as "4".
    EXPECT_EQ(commands.at(0).Arg(QStringLiteral("msgType")), QStringLiteral("7"));
    EXPECT_EQ(commands.at(1).name, QStringLiteral("DoExecCommChatMessageCmd"));
    EXPECT_EQ(commands.at(1).Arg(QStringLiteral("action")), QStringLiteral("4"));
    EXPECT_EQ(commands.at(2).Arg(QStringLiteral("expires")), QStringLiteral("2026-12-31"));
}

TEST_F(ScenarioTest, LogLinesHoldNoSecret)
{
    IProtocolAgent* agent = IProtocolAgent::GetInstance();
    agent->ModifyPassword(QStringLiteral("old-secret"), QStringLiteral("new-secret"));
    // The secrets sit inside a query string here, so masking has to work on single pairs: check
    // and token are hidden, visitorId and msg stay readable.
    agent->DoTransChat(QStringLiteral("visitorId=v1&check=abc123&token=t0k&msg=hi"));
    SessionService::GetInstance()->SetUserPass(QStringLiteral("8001"), QStringLiteral("pass-secret"));
    SessionService::GetInstance()->Login();

    // Joins the log text of every recorded command, so a secret is found whichever command lets it
    // out.
    QString log;
    for (const TvprotoTesting::Command& command : TvprotoTesting::Commands())
        log += TvprotoTesting::LogLine(command) + QLatin1Char('\n');
    for (const char* secret : { "old-secret", "new-secret", "abc123", "t0k", "pass-secret" })
        EXPECT_FALSE(log.contains(QLatin1String(secret))) << secret << " in:\n" << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("visitorId=v1"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("msg=hi"))) << log.toStdString();
}

// A command and the spy on the signal that answers it.
struct AnswerCase
{
    const char* name;
    // Both members are functions, so listing the cases neither creates a spy nor calls the agent.
    // That happens inside the test, after SetUp has loaded the scenario.
    std::function<QSignalSpy*()> spy;
    std::function<void()> call;
};

void PrintTo(const AnswerCase& answerCase, std::ostream* out)
{
    *out << answerCase.name;
}

// A template, because the signals differ in their parameter lists and so each pointer has a type
// of its own; the returned function hides that difference.
template <typename Signal>
std::function<QSignalSpy*()> SpyOn(Signal signal)
{
    // The spy is created on the heap because QSignalSpy cannot be copied; the caller owns it.
    return [signal]() { return new QSignalSpy(IProtocolAgent::GetInstance(), signal); };
}

IProtocolAgent* A()
{
    return IProtocolAgent::GetInstance();
}

class AnswerTest : public TvprotoTest, public ::testing::WithParamInterface<AnswerCase>
{
};

TEST_P(AnswerTest, ArrivesLaterThroughTheEventLoopOnce)
{
    // Takes ownership of the new spy, which must be listening before the command is called.
    std::unique_ptr<QSignalSpy> spy(GetParam().spy());
    GetParam().call();
    EXPECT_TRUE(spy->isEmpty()) << "answered inside the call";
    // The scenario answers after 1 ms, so a full second leaves ample room; the next wait, of 30
    // ms, is expected to run out.
    ASSERT_TRUE(spy->wait(1000));
    EXPECT_FALSE(spy->wait(30)) << "answered twice";
    EXPECT_EQ(spy->count(), 1);
}

// Each name becomes a test name and has to be unique and free of punctuation. SetUserState is
// answered by a signal whose name does not follow its own. In the last case the scenario's answer
// fires "opens", and that event's signal is the one awaited.
INSTANTIATE_TEST_SUITE_P(
    Commands, AnswerTest,
    ::testing::Values(
        AnswerCase { "DoSaveSummary", SpyOn(&IProtocolAgent::S_DoSaveSummaryFinished),
                     [] { A()->DoSaveSummary("a/b", "note", "c1"); } },
        AnswerCase { "GetAIChatSize", SpyOn(&IProtocolAgent::S_GetAIChatSizeFinished), [] { A()->GetAIChatSize(); } },
        AnswerCase { "SetUserState", SpyOn(&IProtocolAgent::S_Received_KeepAlive_State),
                     [] { A()->SetUserState(E_PRESENCE_BUSY); } },
        AnswerCase { "GetAutoReplyMessage", SpyOn(&IProtocolAgent::S_GetAutoReplyMessageFinished),
                     [] { A()->GetAutoReplyMessage("close", "v1", "c1", "", {}); } },
        AnswerCase { "GetMatchRuleAction", SpyOn(&IProtocolAgent::S_GetGetMatchRuleActionFinished),
                     [] { A()->GetMatchRuleAction("create", "v1", "c1", "{}", {}); } },
        AnswerCase { "SaveVisitorInfo", SpyOn(&IProtocolAgent::S_SaveVisitorInfoFinished),
                     [] { A()->SaveVisitorInfo("visitorId=v1", "v1", "0", "s1", "0", true); } },
        AnswerCase { "ModifyPassword", SpyOn(&IProtocolAgent::S_ModifyPasswordFinished),
                     [] { A()->ModifyPassword("old-secret", "new-secret"); } },
        AnswerCase { "GetCurrentChat", SpyOn(&IProtocolAgent::S_GetCurrentChatEnd), [] { A()->GetCurrentChat(); } },
        AnswerCase { "PostHttpOrderExtendData", SpyOn(&IProtocolAgent::S_PostHttpOrderExtendDataFinished),
                     [] { A()->PostHttpOrderExtendData("http://x.example/o", "", "v1", "c1"); } },
        AnswerCase { "AcceptFromQueueOpensAChat", SpyOn(&IProtocolAgent::S_CreateTempChat),
                     [] { A()->DoExecRandomSendAcceptActionCmd(); } }),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST_F(ScenarioTest, AnswersCarryTheScenarioCodeInTheCallersOrder)
{
    IProtocolAgent* agent = IProtocolAgent::GetInstance();
    QSignalSpy summary(agent, &IProtocolAgent::S_DoSaveSummaryFinished);
    QSignalSpy card(agent, &IProtocolAgent::S_PostHttpCardOrderExtendDataFinished);
    agent->DoSaveSummary(QStringLiteral("a/b"), QStringLiteral("note"), QStringLiteral("c9"));
    agent->PostHttpCardOrderExtendData(QStringLiteral("http://x.example"), QString(), QStringLiteral("v9"),
                                       QStringLiteral("s9"), QStringLiteral("c9"));
    // Only the later command is waited for. The summary asked for first must be there by then,
    // which shows that answers with the same delay keep the order of the calls.
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return card.count() == 1; }, 5000));
    ASSERT_EQ(summary.count(), 1);
    // chat id first, then code, reason, body.
    EXPECT_EQ(summary.at(0).at(0).toString(), QStringLiteral("c9"));
    // DoSaveSummary has its own entry in the scenario, so it brings 500, "busy" and "later"; the
    // card command has none and gets the default 200.
    EXPECT_EQ(summary.at(0).at(1).toString(), QStringLiteral("500"));
    EXPECT_EQ(summary.at(0).at(2).toString(), QStringLiteral("busy"));
    EXPECT_EQ(summary.at(0).at(3).toString(), QStringLiteral("later"));
    // code, reason, body, then visitor id, static id, chat id.
    EXPECT_EQ(card.at(0).at(0).toString(), QStringLiteral("200"));
    // The three ids are those passed to the call, not values from the scenario.
    EXPECT_EQ(card.at(0).at(3).toString(), QStringLiteral("v9"));
    EXPECT_EQ(card.at(0).at(4).toString(), QStringLiteral("s9"));
    EXPECT_EQ(card.at(0).at(5).toString(), QStringLiteral("c9"));
}

TEST_F(ScenarioTest, ResetDropsPendingAnswers)
{
    QSignalSpy size(IProtocolAgent::GetInstance(), &IProtocolAgent::S_GetAIChatSizeFinished);
    IProtocolAgent::GetInstance()->GetAIChatSize();
    // The answer is due after 1 ms and still pending, as the event loop has not run. The 30 ms
    // wait would let it through if the reset had kept it.
    TvprotoTesting::Reset();
    EXPECT_FALSE(size.wait(30));
}

struct BadScenario
{
    const char* label;
    const char* json;
    // What the reason must name, so that the writer finds the fault.
    const char* says;
};

void PrintTo(const BadScenario& scenario, std::ostream* out)
{
    *out << scenario.label;
}

// Stands on the plain GoogleTest base, without the scenario fixture, as these texts are not
// supposed to load at all.
class BadScenarioTest : public ::testing::TestWithParam<BadScenario>
{
};

TEST_P(BadScenarioTest, IsRefusedWithAReason)
{
    QString error;
    EXPECT_FALSE(TvprotoTesting::LoadScenario(GetParam().json, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().says))) << error.toStdString();
}

// In the third line the space is column 1, the quote 2, the Chinese character 3, the quote 4, the
// colon 5, the space 6, the digit 7 and the commas 8 and 9, so the second comma is reported at 9.
// Counted in UTF-8 bytes it would be 11, because that character takes three.
INSTANTIATE_TEST_SUITE_P(Texts, BadScenarioTest,
                         ::testing::Values(BadScenario { "NotJson", "{accounts", "line 1, column 2:" },
                                           // Columns count characters, not bytes.
                                           BadScenario { "CommaTwiceOnTheThirdLine",
                                                         "{\n \"loginError\": \"密码错误\",\n \"答\": 1,,\n}",
                                                         "line 3, column 9:" },
                                           BadScenario { "NotAnObject", "[1, 2]", "not a JSON object" },
                                           BadScenario { "AccountWithoutId", R"({"accounts":[{"password":"x"}]})", "an account without an id" },
                                           BadScenario { "EventWithoutType", R"({"events":[{"name":"e"}]})", "an event without a name or a type" }),
                         [](const ::testing::TestParamInfo<BadScenario>& info) { return info.param.label; });

} // namespace

namespace {

TEST_F(ScenarioTest, StoreCallFromAnotherThreadIsAnsweredOnTheAgentsThread)
{
    IProtocolAgent* agent = IProtocolAgent::GetInstance();
    QThread* answeredOn = nullptr;
    // Destroyed before answeredOn, to which the lambda holds a reference; its end also ends the
    // connection.
    QObject guard;
    // A direct connection runs the lambda in whichever thread emits the signal, so it records the
    // emitting thread. A queued one would run in the guard's thread and hide a wrong emitter.
    QObject::connect(agent, &IProtocolAgent::S_PostHttpOrderExtendDataFinished, &guard,
                     [&answeredOn]() { answeredOn = QThread::currentThread(); }, Qt::DirectConnection);
    std::unique_ptr<QThread> store(QThread::create([agent]() {
        agent->PostHttpOrderExtendData(QStringLiteral("http://x.example/o"), QString(), QStringLiteral("v1"),
                                       QStringLiteral("c1"));
    }));
    store->start();
    // The calling thread has ended before the event loop runs, so the answer cannot depend on that
    // thread still being there.
    ASSERT_TRUE(store->wait(5000));
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return answeredOn != nullptr; }, 5000));
    EXPECT_EQ(answeredOn, agent->thread());
}

// The demo's first agent logs in with the phrases of his own the demo gives
// him, and the service's answer to his settings leaves them as they are.
TEST(DemoScenarioTest, ShippedDemoLoadsAndItsFirstAccountLogsInWithItsOwnPhrases)
{
    // A plain test without a fixture, so it sets up its own home and resets at both ends. The home
    // must come before GetUserDataDir is asked for a path.
    TestSupport::ScopedHome home;
    TvprotoTesting::Reset();
    const QString own = UtilsHelper::GetUserDataDir(QStringLiteral("8001")) + QStringLiteral("/commonword.conf");
    // The phrases are put in place before the login so that it finds them. QFile::copy does not
    // overwrite, so this needs a home without such a file.
    ASSERT_TRUE(QFile::copy(TestSupport::BinDir() + QStringLiteral("/scenario/demo-commonword.conf"), own));
    const QByteArray demo = TestSupport::ReadAll(TestSupport::BinDir() + QStringLiteral("/scenario/demo.json"));
    QString error;
    ASSERT_TRUE(TvprotoTesting::LoadScenario(demo, &error)) << error.toStdString();
    SessionService::GetInstance()->SetUserPass(QStringLiteral("8001"), QStringLiteral("demo8001"));
    SessionService::GetInstance()->Login();
    EXPECT_TRUE(TvTestTime::WaitFor([] { return SessionService::GetInstance()->Status() == E_LOGIN_ONLINE; }, 5000));
    // The settings answer comes after the login: a command asked after it is
    // answered after it, so once that answer is here the tree has met it.
    ASSERT_TRUE(TvTestTime::WaitFor(
        [] {
            for (const TvprotoTesting::Command& command : TvprotoTesting::Commands()) {
                if (command.name == QLatin1String("DoGetSetting"))
                    return true;
            }
            return false;
        },
        5000));
    // Asks for something unrelated, just to have an answer that marks the point in time.
    QSignalSpy later(IProtocolAgent::GetInstance(), &IProtocolAgent::S_GetBaiduBcpInfoFinished);
    IProtocolAgent::GetInstance()->GetBaiduBcpInfo(QStringLiteral("none"));
    ASSERT_TRUE(later.wait(TvTestTime::Scaled(5000)));
    QStringList titles;
    const auto readTitles = [&titles] {
        titles.clear();
        // Group and phrase titles go into one flat list, each group directly before its phrases.
        // The comparison below follows at once, so it relies on the callback having run by the
        // time this call returns.
        DbUiService::GetInstance()->CommonWordService()->ReadCommonWordGroup(
            QStringLiteral("-1"), [&titles](const UICommonWordInfo* root) {
                // A null root is treated as a tree without groups, which leaves the list empty and
                // makes the comparison fail instead of crashing.
                for (const UICommonWordInfo* group : root ? root->ChildList() : QList<UICommonWordInfo*>()) {
                    titles << group->Title();
                    for (const UICommonWordInfo* phrase : group->ChildList())
                        titles << phrase->Title();
                }
            });
        return !titles.isEmpty();
    };
    readTitles();
    EXPECT_EQ(titles, QStringList({QStringLiteral("我的开场"), QStringLiteral("自我介绍"), QStringLiteral("留电话"),
                                   QStringLiteral("我的结束语"), QStringLiteral("道别")}));
    TvprotoTesting::Reset();
}

} // namespace

namespace {

TEST_F(ScenarioTest, CommandsReachTheProtocolLogMasked)
{
    // A second home within the fixture's own, so the log file starts out missing and any line
    // found in it comes from this test.
    TestSupport::ScopedHome home;
    LogHelper::GetInstance()->SetIsLog(true);
    IProtocolAgent::GetInstance()->DoTransChat(QStringLiteral("visitorId=v7&check=abc123&msg=hi"));
    const QString path = home.Path() + QStringLiteral("/appdata/TOVIRAIM/Log/Log_Protocol.log");
    // The line need not be in the file when the command returns, so the file is read again and
    // again until the command's name appears.
    const bool written = TvTestTime::WaitFor(
        [&] { return TestSupport::ReadAll(path).contains("DoTransChat"); }, 5000);
    // Logging is switched off before the assertion, because a failure there leaves the test and
    // would keep it on for later ones.
    LogHelper::GetInstance()->SetIsLog(false);
    ASSERT_TRUE(written) << path.toStdString();
    const QByteArray log = TestSupport::ReadAll(path);
    EXPECT_TRUE(log.contains("visitorId=v7")) << log.toStdString();
    EXPECT_FALSE(log.contains("abc123")) << log.toStdString();
}

} // namespace

namespace {

TEST_F(ScenarioTest, SavedPhrasesReachTheAgentsPhraseFile)
{
    // The phrase file lies in the directory of user 8001, so the agent must be logged in before
    // phrases are saved.
    LogIn();
    UICommonWordInfo phrase;
    phrase.Id(QStringLiteral("p1"));
    phrase.Title(QStringLiteral("您好"));
    phrase.Content(QStringLiteral("您好，请问有什么可以帮您？"));
    DbUiService::GetInstance()->CommonWordService()->InsertNewCommonWord(phrase, QStringLiteral("-1"),
                                                                          QStringLiteral("-1"));
    QSignalSpy saved(IProtocolAgent::GetInstance(), &IProtocolAgent::S_SaveCommonWordToLocal);
    IProtocolAgent::GetInstance()->SaveCommonWordToLocal();
    // The announcement, like a command's answer, may come only through the event loop.
    EXPECT_TRUE(saved.isEmpty()) << "answered inside the call";
    ASSERT_TRUE(saved.wait(TvTestTime::Scaled(5000)));
    const QString path = UtilsHelper::GetUserDataDir(QStringLiteral("8001")) + QStringLiteral("/commonword.conf");
    const QByteArray file = TestSupport::ReadAll(path);
    EXPECT_TRUE(file.contains("\"p1\"")) << file.toStdString();

    // A file that cannot be written is no saved phrase: no announcement. The
    // next command's answer comes after the save was asked for; once the
    // writer is done and its result delivered, it would have come.
    ASSERT_TRUE(QFile::remove(path));
    // A directory now stands where the file belongs, so opening that path for writing fails.
    ASSERT_TRUE(QDir().mkpath(path));
    // Drops the announcement of the first save, so that the final check sees only the second.
    saved.clear();
    QSignalSpy later(IProtocolAgent::GetInstance(), &IProtocolAgent::S_GetAIChatSizeFinished);
    IProtocolAgent::GetInstance()->SaveCommonWordToLocal();
    IProtocolAgent::GetInstance()->GetAIChatSize();
    ASSERT_TRUE(later.wait(TvTestTime::Scaled(5000)));
    // Both steps are needed: Drain waits until the writer has finished, and processEvents then
    // delivers the result it has queued.
    SerialWriter::GetInstance()->Drain();
    QCoreApplication::processEvents();
    EXPECT_TRUE(saved.isEmpty());
    QDir(path).removeRecursively();
}

// "保存" in the phrase window writes the file through the store and then asks
// the library to save: the library's save of the same phrases finds them
// written, writes nothing and says they are saved. Phrases changed between
// the two are written by the library's save.
TEST_F(ScenarioTest, TheLibrarysSaveOfPhrasesTheStoreHasJustWrittenWritesNothing)
{
    LogIn();
    DbUiCommonWordService* words = DbUiService::GetInstance()->CommonWordService();
    const QString path = UtilsHelper::GetUserDataDir(QStringLiteral("8001")) + QStringLiteral("/commonword.conf");
    // Saves once beforehand, so that the file and its directory exist and the writes counted later
    // start from a known state.
    ASSERT_TRUE(words->SaveCommonWordToLocal());
    FileWrites writes(QFileInfo(path).path());
    ASSERT_TRUE(writes.IsWatching());
    for (const bool changedBetween : {false, true}) {
        SCOPED_TRACE(changedBetween);
        UICommonWordInfo phrase;
        // The flag is formatted as a number, so the two rounds save "p0" and "p1". The new phrase
        // gives the store something to write in either round.
        phrase.Id(QStringLiteral("p%1").arg(changedBetween));
        phrase.Title(QStringLiteral("您好"));
        phrase.Content(QStringLiteral("您好，请问有什么可以帮您？"));
        words->InsertNewCommonWord(phrase, QStringLiteral("-1"), QStringLiteral("-1"));
        // Taken just before the store's save, so that the difference below covers this round
        // alone.
        const int before = writes.Count(QStringLiteral("commonword.conf"));
        QObject window;
        std::vector<bool> results;
        words->SaveCommonWordInBackground(&window, [&results](bool written) { results.push_back(written); });
        // Waits until the store's write is finished and reported. Otherwise the library's save
        // could overtake it and the count would say nothing.
        ASSERT_TRUE(TvTestTime::WaitFor([&] { return !results.empty(); }, 5000));
        ASSERT_TRUE(results.front());
        if (changedBetween) {
            // Changes the phrases after the store has written them, so the file is out of date
            // when the library is asked to save.
            phrase.Id(QStringLiteral("between"));
            words->InsertNewCommonWord(phrase, QStringLiteral("-1"), QStringLiteral("-1"));
        }
        QSignalSpy saved(IProtocolAgent::GetInstance(), &IProtocolAgent::S_SaveCommonWordToLocal);
        IProtocolAgent::GetInstance()->SaveCommonWordToLocal();
        // The signal is required in both rounds: with nothing to write, the library still has to
        // report the phrases as saved.
        ASSERT_TRUE(saved.wait(TvTestTime::Scaled(5000)));
        // Without a change in between only the store writes, which makes 1; with one the library
        // writes as well, which makes 2.
        EXPECT_EQ(writes.Count(QStringLiteral("commonword.conf")) - before, changedBetween ? 2 : 1);
        const QByteArray file = TestSupport::ReadAll(path);
        EXPECT_TRUE(file.contains(QStringLiteral("\"p%1\"").arg(changedBetween).toUtf8())) << file.toStdString();
        // The extra phrase must be in the file exactly in the round that added it, which shows
        // that the second write carried the new content.
        EXPECT_EQ(file.contains("\"between\""), changedBetween);
    }
}

// Numbers beyond an integer were once converted unchecked (undefined behaviour).
TEST(ScenarioNumbers, OutOfRangeNumbersFallBack)
{
    Scenario scenario;
    QString error;
    ASSERT_TRUE(Scenario::Parse(R"({"accounts":[{"id":1e300,"agent":{"big":-1e300,"max":9223372036854775807,
                                    "small":-9223372036854775808,"whole":42,"half":0.5}}],
                                    "answerDelayMs":1e300,
                                    "events":[{"name":"a","type":"t","at":1e300},{"name":"b","type":"t","at":2147483648},
                                              {"name":"c","type":"t","at":2147483647},{"name":"d","type":"t","at":-1e300}]})",
                                &scenario, &error))
        << error.toStdString();
    const CommInfo& agent = scenario.accounts.at(0).agent;
    // A number is accepted where text is expected. One that does not fit a 64-bit integer is
    // written in exponent form with up to six significant digits.
    EXPECT_EQ(scenario.accounts.at(0).id, QStringLiteral("1e+300"));
    EXPECT_EQ(agent.GetValueByKey("big"), QStringLiteral("-1e+300"));
    EXPECT_EQ(agent.GetValueByKey("max"), QStringLiteral("9.22337e+18")); // 2^63 as a double: beyond qint64
    // The lower limit, minus 2^63, is exact as a double and still fits, so it is written out in
    // full, unlike the upper one.
    EXPECT_EQ(agent.GetValueByKey("small"), QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(agent.GetValueByKey("whole"), QStringLiteral("42"));
    EXPECT_EQ(agent.GetValueByKey("half"), QStringLiteral("0.5"));
    // 1e300 ms does not fit an int, so the delay becomes 20 instead.
    EXPECT_EQ(scenario.answerDelayMs, 20);
    ASSERT_EQ(scenario.events.size(), 4);
    // The limit for event times is the int maximum: 2147483647 is kept, while 2147483648, one
    // more, becomes -1 just like 1e300 and -1e300. The events themselves stay in the list.
    EXPECT_EQ(scenario.events.at(0).atMs, -1);
    EXPECT_EQ(scenario.events.at(1).atMs, -1);
    EXPECT_EQ(scenario.events.at(2).atMs, 2147483647);
    EXPECT_EQ(scenario.events.at(3).atMs, -1);
}

} // namespace
