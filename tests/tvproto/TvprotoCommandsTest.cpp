// The stand-in's answers to the agent's chat commands: the service ends,
// hands on and shuts out as it is told, its robot answers until it is
// stopped, and a changed password holds for the next logins.
#include "TvprotoFixture.h"

#include "IProtocolAgent.h"
#include "LoginService.h"
#include "SessionService.h"

#include "AppDataRoot.h"
#include "DbUiChatService.h"
#include "DbUiChatSignal.h"
#include "DbUiColleagueService.h"
#include "DbUiConversationService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiVisitorService.h"
#include "Im_Message.h"
#include "LogHelper.h"
#include "UIVisitorInfo.h"
#include "TvTestTime.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>

namespace {

QByteArray CommandsScenario()
{
    return QByteArrayLiteral(R"({
      "answerDelayMs": 1, "loginDelayMs": 1, "loginError": "账号或密码错误",
      "accounts": [ { "id": "8001", "password": "right", "agent": { "realName": "林晓" },
                      "summarizeOnClose": "2" } ],
      "colleagues": [
        { "userId": "8002", "realName": "周宁", "departmentId": "g1", "status": "1" },
        { "userId": "8003", "realName": "吴迪", "departmentId": "g2", "status": "4" },
        { "userId": "8004", "realName": "陈梅", "departmentId": "g2", "status": "2" } ],
      "visitors": [ { "vid": "v3", "staticId": "st3", "visitor_ip": "192.0.2.3", "status": "1" },
                    { "vid": "v4", "staticId": "st4", "visitor_ip": "192.0.2.4", "status": "1" } ],
      "robot": { "greeting": "我是机器人", "delaySeconds": 2,
                 "replies": [ { "keyword": "退货", "reply": "七天无理由退货" } ], "fallback": "" },
      "events": [
        { "name": "c1-opens", "type": "chatOpen",
          "data": { "chatId": "c1", "vid": "v1", "staticId": "st1", "customerId": "8001", "visitorMsgCount": "1" } },
        { "name": "c1-writes", "type": "message",
          "data": { "chatId": "c1", "fromUserId": "v1", "msg": "还在吗", "colleagueMessage": "0" } },
        { "name": "c1-leaves", "type": "chatClose", "data": { "chatId": "c1", "vid": "v1" } },
        { "name": "c3-opens", "type": "chatOpen",
          "data": { "chatId": "c3", "vid": "v3", "staticId": "st3", "customerId": "8001", "visitor_ip": "192.0.2.3" } },
        { "name": "c3-writes", "type": "message",
          "data": { "chatId": "c3", "fromUserId": "v3", "msg": "在吗", "colleagueMessage": "0" } },
        { "name": "v3-arrives", "type": "visitorArrive",
          "data": { "vid": "v3", "staticId": "st3", "visitor_ip": "192.0.2.3" } },
        { "name": "v3-chatting", "type": "visitorStatus", "data": { "vid": "v3", "newStatus": "2", "oldStatus": "1" } },
        { "name": "c3-ends", "type": "chatClose", "data": { "chatId": "c3", "vid": "v3" } },
        { "name": "v3-leaves", "type": "visitorLeave", "data": { "chatId": "c3", "vid": "v3" } },
        { "name": "v3-away", "type": "visitorTempRemove", "data": { "vid": "v3" } },
        { "name": "c9-opens", "type": "chatOpen",
          "data": { "chatId": "c9", "vid": "v9", "staticId": "st9", "customerId": "8002" } },
        { "name": "c9-writes", "type": "message",
          "data": { "chatId": "c9", "fromUserId": "v9", "msg": "有人吗", "colleagueMessage": "0" } },
        { "name": "c5-handed-over", "type": "chatTransfer",
          "data": { "chatId": "c5", "vid": "v5", "staticId": "st5", "customerId": "8001", "transferUserId": "8002" } },
        { "name": "c9-answers", "type": "message",
          "data": { "chatId": "c9", "fromUserId": "8002", "msg": "您好", "colleagueMessage": "0" } },
        { "name": "c1-answered", "type": "message",
          "data": { "chatId": "c1", "fromUserId": "8001", "msg": "马上为您查询", "colleagueMessage": "0" } }
      ],
      "answers": { "default": { "code": "200", "reason": "ok", "body": "" },
                   "DoExecSendMonitorChatCmd": { "code": "200" } }
    })");
}

// The scenario with chats m0 to mN of visitors mv0 to mvN, every other one a
// colleague's: each opens, writes and ends when its event is fired.
QByteArray ManyChatsScenario(int last)
{
    QByteArray events;
    for (int i = 0; i <= last; ++i) {
        events += QStringLiteral(R"({ "name": "m%1-opens", "type": "chatOpen",
              "data": { "chatId": "m%1", "vid": "mv%1", "staticId": "ms%1", "customerId": "%2" } },
            { "name": "m%1-writes", "type": "message",
              "data": { "chatId": "m%1", "fromUserId": "mv%1", "msg": "在吗", "colleagueMessage": "0" } },
            { "name": "m%1-ends", "type": "chatClose", "data": { "chatId": "m%1", "vid": "mv%1" } },)")
                      .arg(i)
                      .arg(i % 2 ? "8001" : "8002")
                      .toUtf8();
    }
    QByteArray scenario = CommandsScenario();
    scenario.replace(R"("events": [)", "\"events\": [" + events);
    return scenario;
}

class CommandsServiceTest : public StandInTest
{
protected:
    CommandsServiceTest()
        : StandInTest(CommandsScenario())
    {
    }

    static IProtocolAgent* Agent() { return IProtocolAgent::GetInstance(); }
    static DbUiService* Stores() { return DbUiService::GetInstance(); }

    // Every answer of the commands sent so far has been played.
    static bool Answered()
    {
        QSignalSpy answered(Agent(), &IProtocolAgent::S_GetAIChatSizeFinished);
        Agent()->GetAIChatSize();
        return answered.wait(TvTestTime::Scaled(5000));
    }

    // True when this login succeeds, false when it is refused.
    static bool LogIn(const QString& password = QStringLiteral("right"))
    {
        QSignalSpy states(SessionService::GetInstance()->LoginSignal(), &LoginService::S_LoginStateChanged);
        SessionService::GetInstance()->SetUserPass(QStringLiteral("8001"), password);
        SessionService::GetInstance()->Login();
        TvTestTime::WaitFor([&] { return Outcome(states) != E_LOGIN_NONE; }, 5000);
        // The chats and visitors the service holds come right after the login.
        return Outcome(states) == E_LOGIN_ONLINE && Answered();
    }

    // How the login that the spy follows ended: online, offline, or not yet.
    static ELOGINSTATUS Outcome(const QSignalSpy& states)
    {
        for (const QList<QVariant>& change : states) {
            const auto now = change.at(1).value<ELOGINSTATUS>();
            if (now == E_LOGIN_ONLINE || now == E_LOGIN_OFFLINE)
                return now;
        }
        return E_LOGIN_NONE;
    }

    // Logged in, the agent's password is changed to "Secret-1" and kept with
    // few rounds, so that a derivation costs next to nothing.
    static bool KeepPasswordOfFewRounds()
    {
        TvprotoTesting::SetPasswordRounds(1000);
        if (!LogIn())
            return false;
        QSignalSpy changed(Agent(), &IProtocolAgent::S_ModifyPasswordFinished);
        Agent()->ModifyPassword(QStringLiteral("right"), QStringLiteral("Secret-1"));
        return Changed(changed, 1) && changed.at(0).at(0).toString() == QLatin1String("200");
    }

    // Waits for the answers to the password changes asked so far: each takes
    // a slow derivation, and comes later than the other answers.
    static bool Changed(const QSignalSpy& changes, int count)
    {
        return TvTestTime::WaitFor([&] { return changes.count() >= count; }, 30000) && changes.count() == count;
    }

    static void Close(const QString& chatId)
    {
        Agent()->DoExecCommChatMessageCmd(chatId, E_CHATACTION_CLOSE, QString());
    }
};

TEST_F(CommandsServiceTest, AClosedChatEndsAndItsVisitorsLaterMessagesAreRefused)
{
    ASSERT_TRUE(LogIn());
    EXPECT_EQ(Stores()->PersonalConfigService()->SummarizeStatus(), E_SUMMARIZE_ASK);
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c1-opens")));
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c9-opens")));
    QSignalSpy removed(Stores()->ChatService()->Signal(), &DbUiChatSignal::S_DelChat);
    QSignalSpy closes(Agent(), &IProtocolAgent::S_ReceiveChatCloseMsg);
    QSignalSpy messages(Agent(), &IProtocolAgent::S_ReceiveMessage);

    Close(QStringLiteral("c1"));
    // A colleague's chat is not the agent's to close.
    Close(QStringLiteral("c9"));
    ASSERT_TRUE(Answered());
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toString(), QStringLiteral("c1"));
    EXPECT_TRUE(closes.isEmpty()) << "the agent closed it himself";

    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c1-writes")));
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c1-leaves")));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(closes.isEmpty()) << "an ended chat ends once";

    // The same chat opened again by the service is a chat again.
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c1-opens")));
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c1-writes")));
    EXPECT_EQ(messages.count(), 1);
}

TEST_F(CommandsServiceTest, ATransferredChatLeavesTheAgentAndReachesTheColleague)
{
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c1-opens")));
    DbUiChatSignal* chats = Stores()->ChatService()->Signal();
    QStringList order;
    QObject guard;
    QObject::connect(Agent(), &IProtocolAgent::S_ReceiveChatCloseMsg, &guard,
                     [&](QString chatId, QString vid, QString type) { order << chatId + "/" + vid + "/" + type; });
    QObject::connect(chats, &DbUiChatSignal::S_UpdateChat, &guard,
                     [&](UIChatInfo chat) { order << chat.ChatId() + ":" + chat.CustomerID(); });
    QSignalSpy messages(Agent(), &IProtocolAgent::S_ReceiveMessage);

    Agent()->DoTransChat(QStringLiteral("visitorId=v1&u=8001&toId=8002&chatId=c1&msg=6e756c6c0a&hidden=false"));
    ASSERT_TRUE(Answered());
    // Closed for the agent as transferred before the chat shows as the colleague's.
    EXPECT_EQ(order, (QStringList { "c1/v1/3", "c1:8002" }));
    EXPECT_FALSE(Stores()->ConversationService()->CheckChat(QStringLiteral("c1")));

    // Its visitor writes to the colleague now; the agent hears it only while he watches.
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c1-writes")));
    EXPECT_TRUE(messages.isEmpty());
    Agent()->DoExecSendMonitorChatCmd(QStringLiteral("c1"));
    ASSERT_TRUE(Answered());
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c1-writes")));
    EXPECT_EQ(messages.count(), 1);
    // And closing it is the colleague's business.
    QSignalSpy removed(chats, &DbUiChatSignal::S_DelChat);
    Close(QStringLiteral("c1"));
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(removed.isEmpty());
}

TEST_F(CommandsServiceTest, ATakenOverChatBecomesTheAgentsOwnWithTheHistoryHisClientSent)
{
    struct Case
    {
        const char* form;
        bool taken;
    };
    const Case cases[] = {
        { "visitorId=v9&u=8002&toId=8001&chatId=c9&msg=6e756c6c0a&hidden=true", true },
        // Only the colleague who holds it hands it over, and only to the agent.
        { "visitorId=v9&u=8004&toId=8001&chatId=c9&msg=&hidden=true", false },
        { "visitorId=v9&u=8002&toId=8004&chatId=c9&msg=&hidden=true", false },
        { "visitorId=v9&u=8002&toId=8001&chatId=c8&msg=&hidden=true", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        ASSERT_TRUE(LogIn());
        ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c9-opens")));
        QStringList order;
        QObject guard;
        QObject::connect(Stores()->ChatService()->Signal(), &DbUiChatSignal::S_UpdateChat, &guard,
                         [&](UIChatInfo chat) { order << chat.ChatId() + ":" + chat.CustomerID(); });
        QObject::connect(Agent(), &IProtocolAgent::S_CreateTransferChat, &guard, [&](UIChatInfo chat, QString msg) {
            // Begun with the colleague: not new to the agent, whose client asks for its record.
            order << chat.ChatId() + "/" + chat.CustomerID() + "/" + chat.CustomerName() + "/" + msg
                    + (chat.NewChat() ? "/new" : "");
        });
        QSignalSpy closes(Agent(), &IProtocolAgent::S_ReceiveChatCloseMsg);
        Agent()->DoTransChat(QString::fromLatin1(c.form));
        ASSERT_TRUE(Answered());
        EXPECT_TRUE(closes.isEmpty());
        if (!c.taken) {
            EXPECT_TRUE(order.isEmpty());
            EXPECT_FALSE(Stores()->ConversationService()->CheckChat(QStringLiteral("c9")));
            continue;
        }
        // The batch shows it leaving the colleague, then it comes to the agent.
        EXPECT_EQ(order, (QStringList { "c9:8001", "c9/8001/林晓/6e756c6c0a" }));
        EXPECT_TRUE(Stores()->ConversationService()->CheckChat(QStringLiteral("c9")));
        // His now: the visitor's messages reach him, and he may close it.
        QSignalSpy messages(Agent(), &IProtocolAgent::S_ReceiveMessage);
        ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c9-writes")));
        EXPECT_EQ(messages.count(), 1);
        QSignalSpy removed(Stores()->ChatService()->Signal(), &DbUiChatSignal::S_DelChat);
        Close(QStringLiteral("c9"));
        ASSERT_TRUE(Answered());
        EXPECT_EQ(removed.count(), 1);
    }
}

TEST_F(CommandsServiceTest, OnlyTheAgentsOwnNewChatIsHandedToHim)
{
    ASSERT_TRUE(LogIn());
    QSignalSpy created(Agent(), &IProtocolAgent::S_CreateTempChat);
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c9-opens")));
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c1-opens")));
    ASSERT_EQ(created.count(), 1);
    const auto chat = created.at(0).at(0).value<UIChatInfo>();
    EXPECT_EQ(chat.ChatId(), QStringLiteral("c1"));
    EXPECT_TRUE(chat.NewChat());
    // The colleague's chat is in the chat batch all the same.
    QList<UIChatInfo*> colleagues;
    Stores()->ChatService()->GetCustomerNewChatListByCustomerId(QStringLiteral("8002"), QString(), nullptr, &colleagues);
    ASSERT_EQ(colleagues.size(), 1);
    EXPECT_EQ(colleagues.at(0)->ChatId(), QStringLiteral("c9"));
}

TEST_F(CommandsServiceTest, AQueuedVisitorAcceptedChatsWithTheAcceptingAgent)
{
    // The scenario's chat for the queued visitor names a colleague.
    QByteArray scenario = CommandsScenario();
    scenario.replace(R"("DoExecSendMonitorChatCmd": { "code": "200" })",
                     R"("DoExecSendMonitorChatCmd": { "code": "200" },
                        "DoExecRandomSendAcceptActionCmd": { "code": "200", "fire": [ "v3-arrives", "c3-by-8002" ] })");
    scenario.replace(R"("events": [)", R"("events": [
        { "name": "c3-by-8002", "type": "chatOpen",
          "data": { "chatId": "c3", "vid": "v3", "staticId": "st3", "customerId": "8002", "customerName": "周宁" } },)");
    ASSERT_TRUE(TvprotoTesting::LoadScenario(scenario));
    ASSERT_TRUE(LogIn());
    QSignalSpy created(Agent(), &IProtocolAgent::S_CreateTempChat);
    QSignalSpy status(Agent(), &IProtocolAgent::S_SetVisitorStatus);
    Agent()->DoExecRandomSendAcceptActionCmd();
    ASSERT_TRUE(Answered());
    ASSERT_EQ(created.count(), 1);
    const auto chat = created.at(0).at(0).value<UIChatInfo>();
    EXPECT_EQ(chat.CustomerID(), QStringLiteral("8001"));
    EXPECT_EQ(chat.CustomerName(), QStringLiteral("林晓"));
    EXPECT_TRUE(Stores()->ConversationService()->CheckChat(QStringLiteral("c3")));
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status.at(0).at(0).toString(), QStringLiteral("v3"));
    EXPECT_EQ(status.at(0).at(1).value<EVISITORSTATUS>(), E_VISITOR_STATUS_CHAT);
    EXPECT_EQ(status.at(0).at(2).value<EVISITORSTATUS>(), E_VISITOR_STATUS_BROWSE);
    EXPECT_EQ(Stores()->VisitorService()->GetVMStatus(QStringLiteral("v3")), E_VISITOR_STATUS_CHAT);
    // Fired by hand, the same event is played as the scenario has it.
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c9-opens")));
    EXPECT_EQ(created.count(), 1);
}

TEST_F(CommandsServiceTest, AColleagueForcedOfflineIsOfflineAndTheAgentIsNoColleagueOfHisOwn)
{
    // The company's list of agents names the agent too.
    QByteArray scenario = CommandsScenario();
    scenario.replace(R"("colleagues": [)", R"("colleagues": [
        { "userId": "8001", "realName": "林晓", "departmentId": "g1", "status": "1" },)");
    ASSERT_TRUE(TvprotoTesting::LoadScenario(scenario));
    ASSERT_TRUE(LogIn());
    EXPECT_FALSE(Stores()->ColleagueService()->GetColleagueMemberByID(QStringLiteral("8001"), QString(), nullptr));
    EXPECT_TRUE(Stores()->ColleagueService()->GetColleagueMemberByID(QStringLiteral("8002"), QString(), nullptr));
    QSignalSpy presence(Agent(), &IProtocolAgent::S_CustomerPresenceChanged);
    Agent()->DoLogoutSystem(QStringLiteral("8002"));
    Agent()->DoLogoutSystem(QStringLiteral("8003")); // offline already: nothing changes
    Agent()->DoLogoutSystem(QStringLiteral("8001")); // not himself
    ASSERT_TRUE(Answered());
    ASSERT_EQ(presence.count(), 1);
    EXPECT_EQ(presence.at(0).at(0).toString(), QStringLiteral("8002"));
    EXPECT_EQ(presence.at(0).at(1).value<EPRESENCESTATUS>(), E_PRESENCE_OFFLINE);
    EXPECT_EQ(presence.at(0).at(2).value<EPRESENCESTATUS>(), E_PRESENCE_ONLINE);
    EXPECT_EQ(Stores()->ColleagueService()->GetPresenceStatusByID(QStringLiteral("8002")), E_PRESENCE_OFFLINE);
}

TEST_F(CommandsServiceTest, AVisitorWithACardIsNamedByItWhereverTheServiceSendsHim)
{
    QByteArray scenario = CommandsScenario();
    scenario.replace(R"("events": [)", R"("cards": { "st3": { "name": "王先生" } },
      "events": [)");
    ASSERT_TRUE(TvprotoTesting::LoadScenario(scenario));
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("v3-arrives")));
    const auto name = [](const char* vid) {
        auto* visitor = static_cast<UIVisitorInfo*>(
            Stores()->VisitorService()->GetVisitorInfoById(QLatin1String(vid), QStringLiteral("UIVISITORINFO"), nullptr));
        return visitor ? visitor->VisitorName() : QStringLiteral("(none)");
    };
    EXPECT_EQ(name("v3"), QStringLiteral("王先生"));
    EXPECT_EQ(name("v4"), QString());
}

TEST_F(CommandsServiceTest, AMessageReachesTheChatListAsTheChatsNewCounts)
{
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c9-opens")));
    QStringList seen;
    QObject guard;
    QObject::connect(Agent(), &IProtocolAgent::S_ReceiveMessage, &guard, [&](Im_Message) { seen << "message"; });
    QObject::connect(Stores()->ChatService()->Signal(), &DbUiChatSignal::S_UpdateChat, &guard, [&](UIChatInfo chat) {
        seen << chat.ChatId() + ":" + chat.VisitorMsgCount() + "/" + chat.UserMsgCount();
    });
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c9-writes")));
    // The store holds the count at once; the list that announces it follows.
    QList<UIChatInfo*> colleagues;
    Stores()->ChatService()->GetCustomerNewChatListByCustomerId(QStringLiteral("8002"), QString(), nullptr, &colleagues);
    ASSERT_EQ(colleagues.size(), 1);
    EXPECT_EQ(colleagues.at(0)->VisitorMsgCount(), QStringLiteral("1"));
    TV_TRY_ASSERT_EQ(seen.size(), 2, 5000);
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c9-answers")));
    // A message of no open chat changes no count.
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c1-writes")));
    TV_TRY_ASSERT_EQ(seen.size(), 5, 5000);
    EXPECT_EQ(seen, (QStringList { "message", "c9:1/0", "message", "message", "c9:1/1" }));
}

// Each batch carries every open chat as it is now: lines change their own
// chats' counts, and a chat changed otherwise shows the change in the next
// batch, however many batches left it as it was before.
TEST_F(CommandsServiceTest, EachChatListBatchCarriesEveryChatAsItIsNow)
{
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c1-opens")));
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c9-opens")));
    QStringList seen;
    QObject guard;
    QObject::connect(Stores()->ChatService()->Signal(), &DbUiChatSignal::S_UpdateChat, &guard, [&](UIChatInfo chat) {
        seen << chat.ChatId() + ":" + chat.CustomerID() + ":" + chat.VisitorMsgCount() + "/" + chat.UserMsgCount();
    });
    for (const char* event : {"c9-writes", "c9-writes", "c1-writes", "c9-answers"})
        ASSERT_TRUE(TvprotoTesting::FireEvent(QLatin1String(event)));
    TV_TRY_ASSERT_EQ(seen.size(), 2, 5000);
    EXPECT_EQ(seen, (QStringList { "c1:8001:2/0", "c9:8002:2/1" }));

    seen.clear();
    Agent()->DoTransChat(QStringLiteral("visitorId=v1&u=8001&toId=8002&chatId=c1&msg=6e756c6c0a&hidden=false"));
    ASSERT_TRUE(Answered());
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c9-writes")));
    TV_TRY_ASSERT_EQ(seen.size(), 2, 5000);
    EXPECT_EQ(seen, (QStringList { "c1:8002:2/0", "c9:8002:3/1" }));
}

// Lines played together (the service took them in at once), and lines one
// by one within the service's pace, reach the chat list in one batch after
// the last of them, with every line counted.
TEST_F(CommandsServiceTest, LinesPlayedTogetherReachTheChatListInOneBatch)
{
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(TvprotoTesting::FireEventsTogether({ QStringLiteral("c1-opens"), QStringLiteral("c9-opens") }));
    QStringList seen;
    QObject guard;
    QObject::connect(Agent(), &IProtocolAgent::S_ReceiveMessage, &guard, [&](Im_Message) { seen << "message"; });
    QObject::connect(Stores()->ChatService()->Signal(), &DbUiChatSignal::S_UpdateChat, &guard, [&](UIChatInfo chat) {
        seen << chat.ChatId() + ":" + chat.VisitorMsgCount() + "/" + chat.UserMsgCount();
    });
    ASSERT_TRUE(TvprotoTesting::FireEventsTogether(
        { QStringLiteral("c9-writes"), QStringLiteral("c1-writes"), QStringLiteral("c9-writes") }));
    TV_TRY_ASSERT_EQ(seen.size(), 5, 5000);
    EXPECT_EQ(seen, (QStringList { "message", "message", "message", "c1:2/0", "c9:2/0" }));

    // One at a time, the lines still share the list that follows them.
    seen.clear();
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c9-answers")));
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c1-writes")));
    TV_TRY_ASSERT_EQ(seen.size(), 4, 5000);
    EXPECT_EQ(seen, (QStringList { "message", "message", "c1:3/0", "c9:2/1" }));
    EXPECT_FALSE(TvprotoTesting::FireEventsTogether({ QStringLiteral("c1-writes"), QStringLiteral("no-such") }));
    TV_TRY_ASSERT_EQ(seen.size(), 6, 5000);
    EXPECT_EQ(seen.last(), QStringLiteral("c1:4/0"));
}

// A chat event hands the stores what changed and nothing else: with many
// chats open, a new chat or a line leaves every other chat's stored record
// as it was, and a line leaves the cache of every chat as it was.
TEST_F(CommandsServiceTest, AChatEventLeavesTheOtherOpenChatsAsTheyWere)
{
    constexpr int kOpen = 60;
    QString error;
    ASSERT_TRUE(TvprotoTesting::LoadScenario(ManyChatsScenario(kOpen), &error)) << error.toStdString();
    ASSERT_TRUE(LogIn());
    for (int i = 1; i <= kOpen; ++i)
        ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("m%1-opens").arg(i)));
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("m1-writes")));
    QSignalSpy updated(Stores()->ChatService()->Signal(), &DbUiChatSignal::S_UpdateChat);
    ASSERT_TRUE(updated.wait(TvTestTime::Scaled(5000)));

    const auto records = [] {
        QMap<QString, UIChatInfo*> byId;
        for (const char* agent : {"8001", "8002"}) {
            QList<UIChatInfo*> list;
            Stores()->ChatService()->GetCustomerNewChatListByCustomerId(QLatin1String(agent), QString(), nullptr, &list);
            for (UIChatInfo* chat : list)
                byId.insert(chat->ChatId(), chat);
        }
        return byId;
    };
    QMap<QString, UIChatInfo*> before = records();
    ASSERT_EQ(before.size(), kOpen);
    QSignalSpy added(Stores()->ChatService()->Signal(), &DbUiChatSignal::S_AddChat);
    QSignalSpy removed(Stores()->ChatService()->Signal(), &DbUiChatSignal::S_DelChat);

    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("m0-opens")));
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.at(0).at(0).value<UIChatInfo>().ChatId(), QStringLiteral("m0"));
    QMap<QString, UIChatInfo*> after = records();
    EXPECT_EQ(after.size(), kOpen + 1);
    after.remove(QStringLiteral("m0"));
    EXPECT_EQ(after, before) << "a new chat filed every chat again";

    // The cache of every chat keeps its records through a line too.
    const auto cached = [] {
        QMap<QString, UIChatInfo*> all;
        Stores()->ConversationService()->GetAllCacheChatList(QString(), nullptr, &all);
        return all;
    };
    const QMap<QString, UIChatInfo*> cachedBefore = cached();
    ASSERT_EQ(cachedBefore.size(), kOpen + 1);
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("m7-writes")));
    EXPECT_EQ(cached(), cachedBefore) << "a line cached every chat again";
    after = records();
    EXPECT_EQ(after.value(QStringLiteral("m7"))->VisitorMsgCount(), QStringLiteral("1"));
    after.remove(QStringLiteral("m0"));
    after.remove(QStringLiteral("m7"));
    before.remove(QStringLiteral("m7"));
    EXPECT_EQ(after, before) << "a line filed every chat again";
    ASSERT_TRUE(updated.wait(TvTestTime::Scaled(5000)));
    EXPECT_EQ(updated.last().at(0).value<UIChatInfo>().ChatId(), QStringLiteral("m7"));
    EXPECT_EQ(added.count(), 1);
    EXPECT_TRUE(removed.isEmpty());
}

// With many chats open, a chat's end reaches the agent as that chat's end
// alone: no other chat is announced again, the agent's other chats keep
// their records, and the chat list and the cache of every chat hold every
// other chat as it was.
TEST_F(CommandsServiceTest, AChatsEndIsAnnouncedAloneWithManyChatsOpen)
{
    constexpr int kOpen = 200;
    QString error;
    ASSERT_TRUE(TvprotoTesting::LoadScenario(ManyChatsScenario(kOpen - 1), &error)) << error.toStdString();
    ASSERT_TRUE(LogIn());
    for (int i = 0; i < kOpen; ++i)
        ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("m%1-opens").arg(i)));
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("m8-writes")));
    QSignalSpy updated(Stores()->ChatService()->Signal(), &DbUiChatSignal::S_UpdateChat);
    ASSERT_TRUE(updated.wait(TvTestTime::Scaled(5000)));

    // Each chat's agent and counts, as the chat list holds them.
    const auto listed = [] {
        QStringList chats;
        for (const char* agent : {"8001", "8002"}) {
            QList<UIChatInfo*> list;
            Stores()->ChatService()->GetCustomerNewChatListByCustomerId(QLatin1String(agent), QString(), nullptr, &list);
            for (const UIChatInfo* chat : list)
                chats << chat->ChatId() + ":" + chat->CustomerID() + ":" + chat->VisitorMsgCount();
        }
        chats.sort();
        return chats;
    };
    const auto own = [] {
        QMap<QString, UIChatInfo*> current;
        Stores()->ConversationService()->GetChatList(QString(), nullptr, &current);
        return current;
    };
    QStringList listedBefore = listed();
    ASSERT_EQ(listedBefore.size(), kOpen);
    QMap<QString, UIChatInfo*> ownBefore = own();
    ASSERT_EQ(ownBefore.size(), kOpen / 2);
    QSignalSpy added(Stores()->ChatService()->Signal(), &DbUiChatSignal::S_AddChat);
    QSignalSpy removed(Stores()->ChatService()->Signal(), &DbUiChatSignal::S_DelChat);
    updated.clear();

    for (const char* chat : {"m7", "m8"}) {
        SCOPED_TRACE(chat);
        removed.clear();
        ASSERT_TRUE(TvprotoTesting::FireEvent(QLatin1String(chat) + QStringLiteral("-ends")));
        ASSERT_EQ(removed.count(), 1);
        EXPECT_EQ(removed.at(0).at(0).toString(), QLatin1String(chat));
        EXPECT_EQ(removed.at(0).at(1).toString(), QStringLiteral("mv") + QLatin1String(chat + 1));
        EXPECT_TRUE(added.isEmpty());
        EXPECT_TRUE(updated.isEmpty());
        listedBefore = listedBefore.filter(QRegularExpression(QStringLiteral("^(?!%1:)").arg(QLatin1String(chat))));
        EXPECT_EQ(listed(), listedBefore);
        ownBefore.remove(QLatin1String(chat));
        EXPECT_EQ(own(), ownBefore) << "the agent's other chats were stored again";
        EXPECT_EQ(Stores()->ConversationService()->GetALLCacheChatSize(), listedBefore.size());
    }
}

// A visitor on the sites whose chat ends is browsing again, as the agent
// sees it: the visitor store and the agent's state change say so, whether
// the agent or the service ended the chat. A visitor who left is not
// brought back: he leaves the sites, or stays left.
TEST_F(CommandsServiceTest, AVisitorWhoseChatEndsIsBrowsingAgainUnlessHeLeft)
{
    struct Case
    {
        const char* name;
        std::function<void()> end;
        EVISITORSTATUS stored; // none: he is no longer on the sites
        QString told; // "" when no state change reaches the agent
    };
    const Case cases[] = {
        { "the agent closes", [] { Close(QStringLiteral("c3")); }, E_VISITOR_STATUS_BROWSE, QStringLiteral("v3:1<-2") },
        { "the service ends it", [] { ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c3-ends"))); },
          E_VISITOR_STATUS_BROWSE, QStringLiteral("v3:1<-2") },
        { "he leaves the sites", [] { ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("v3-leaves"))); },
          E_VISITOR_STATUS_NONE, QString() },
        { "he was away", [] {
              ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("v3-away")));
              Close(QStringLiteral("c3"));
          }, E_VISITOR_STATUS_OTHER4, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LogIn());
        ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c3-opens")));
        ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("v3-chatting")));
        ASSERT_EQ(Stores()->VisitorService()->GetVMStatus(QStringLiteral("v3")), E_VISITOR_STATUS_CHAT);
        QStringList told;
        QObject guard;
        QObject::connect(Agent(), &IProtocolAgent::S_SetVisitorStatus, &guard,
                         [&](QString vid, EVISITORSTATUS now, EVISITORSTATUS before) {
                             told << QStringLiteral("%1:%2<-%3").arg(vid).arg(int(now)).arg(int(before));
                         });
        c.end();
        ASSERT_TRUE(Answered());
        EXPECT_FALSE(Stores()->ConversationService()->CheckChat(QStringLiteral("c3")));
        EXPECT_EQ(told.join(QLatin1Char(',')), c.told);
        // The store's own record: read here, never kept.
        const auto* visitor = static_cast<const UIVisitorInfo*>(
            Stores()->VisitorService()->GetVisitorInfoById(QStringLiteral("v3"), QString(), nullptr));
        if (c.stored == E_VISITOR_STATUS_NONE) {
            EXPECT_EQ(visitor, nullptr);
            continue;
        }
        ASSERT_NE(visitor, nullptr);
        EXPECT_EQ(visitor->VisitorStatus(), c.stored);
        EXPECT_EQ(Stores()->VisitorService()->GetVMStatus(QStringLiteral("v3")), c.stored);
    }
}

// A line the scenario gives the logged-in agent himself, written at another
// of his places: the service keeps and counts it as his, and his client gets
// it too, with his id as its sender.
TEST_F(CommandsServiceTest, TheAgentsOwnLineIsKeptAsHisAndReachesHisClient)
{
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c1-opens")));
    QSignalSpy messages(Agent(), &IProtocolAgent::S_ReceiveMessage);
    QSignalSpy updated(Stores()->ChatService()->Signal(), &DbUiChatSignal::S_UpdateChat);
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c1-answered")));
    ASSERT_EQ(messages.count(), 1);
    const Im_Message line = messages.first().first().value<Im_Message>();
    EXPECT_EQ(line.GetValueByKey(QStringLiteral("fromUserId")), QStringLiteral("8001"));
    EXPECT_EQ(line.GetValueByKey(QStringLiteral("colleagueMessage")), QStringLiteral("0"));
    ASSERT_TRUE(updated.wait(TvTestTime::Scaled(5000)));
    EXPECT_EQ(updated.last().at(0).value<UIChatInfo>().UserMsgCount(), QStringLiteral("1"));
    EXPECT_EQ(updated.last().at(0).value<UIChatInfo>().VisitorMsgCount(), QStringLiteral("1"));

    QSignalSpy record(Agent(), &IProtocolAgent::S_GetCurrentChatRecordFinished);
    Agent()->GetCurrentChatRecord(QStringLiteral("c1"));
    ASSERT_TRUE(record.wait(TvTestTime::Scaled(5000)));
    const QString body = record.last().at(2).toString();
    EXPECT_TRUE(body.contains(QStringLiteral("马上为您查询"))) << body.toStdString();

    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c1-writes")));
    EXPECT_EQ(messages.count(), 2) << "the visitor's lines arrive as well";
}

TEST_F(CommandsServiceTest, TransferTargetsAColleagueOrTheFirstPresentOfADepartment)
{
    struct Case
    {
        const char* toId;
        const char* owner; // empty: the transfer is left alone
    };
    const Case cases[] = { { "8002", "8002" }, { "g2", "8004" }, { "8009", "" }, { "8001", "" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toId);
        ASSERT_TRUE(LogIn());
        ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c1-opens")));
        QSignalSpy updated(Stores()->ChatService()->Signal(), &DbUiChatSignal::S_UpdateChat);
        Agent()->DoTransChat(QStringLiteral("visitorId=v1&u=8001&toId=%1&chatId=c1&msg=&hidden=false").arg(c.toId));
        ASSERT_TRUE(Answered());
        if (*c.owner) {
            ASSERT_EQ(updated.count(), 1);
            EXPECT_EQ(updated.at(0).at(0).value<UIChatInfo>().CustomerID(), QLatin1String(c.owner));
        } else {
            EXPECT_TRUE(updated.isEmpty());
            EXPECT_TRUE(Stores()->ConversationService()->CheckChat(QStringLiteral("c1")));
        }
    }
}

TEST_F(CommandsServiceTest, ABlockedVisitorsChatEndsAndNothingOfTheVisitorComesAnyMore)
{
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c3-opens")));
    QSignalSpy closes(Agent(), &IProtocolAgent::S_ReceiveChatCloseMsg);
    QSignalSpy gone(Agent(), &IProtocolAgent::S_VMVisitorRemove);
    QSignalSpy messages(Agent(), &IProtocolAgent::S_ReceiveMessage);
    QSignalSpy arrivals(Agent(), &IProtocolAgent::S_AddMonitorVisitorList);

    // By address: the visitor's ids follow from its visit and its chat.
    Agent()->DoShieldVisitor(QStringLiteral("st3"), QStringLiteral("192.0.2.3"), QStringLiteral("1"),
                             QStringLiteral("2026-12-31"), QString());
    ASSERT_TRUE(Answered());
    ASSERT_EQ(closes.count(), 1);
    EXPECT_EQ(closes.at(0).at(0).toString(), QStringLiteral("c3"));
    EXPECT_EQ(closes.at(0).at(2).toString(), QStringLiteral("2"));
    ASSERT_EQ(gone.count(), 1);
    EXPECT_EQ(gone.at(0).at(0).toStringList(), QStringList { QStringLiteral("v3") });
    EXPECT_EQ(Stores()->VisitorService()->GetVisitorInfoById(QStringLiteral("v3"), QString(), nullptr), nullptr);
    EXPECT_NE(Stores()->VisitorService()->GetVisitorInfoById(QStringLiteral("v4"), QString(), nullptr), nullptr);

    for (const char* event : { "c3-writes", "v3-arrives", "v3-chatting", "c3-opens" })
        ASSERT_TRUE(TvprotoTesting::FireEvent(QLatin1String(event)));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(arrivals.isEmpty());
    EXPECT_EQ(closes.count(), 1);
}

TEST_F(CommandsServiceTest, BlockingWithTheChatsCloseEndsItWithoutASecondCloseAndARefusedBlockChangesNothing)
{
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("c3-opens")));
    QSignalSpy closes(Agent(), &IProtocolAgent::S_ReceiveChatCloseMsg);
    QSignalSpy removed(Stores()->ChatService()->Signal(), &DbUiChatSignal::S_DelChat);
    // "一键屏蔽": the block and the close in one breath; the client announces the close itself.
    Agent()->DoShieldVisitor(QStringLiteral("st3"), QStringLiteral("192.0.2.3"), QStringLiteral("0"),
                             QStringLiteral("2026-12-31"), QString());
    Close(QStringLiteral("c3"));
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(closes.isEmpty());
    EXPECT_EQ(removed.count(), 1);

    QString error;
    QByteArray refusing = CommandsScenario();
    refusing.replace(R"("DoExecSendMonitorChatCmd": { "code": "200" })",
                     R"("DoExecSendMonitorChatCmd": { "code": "200" }, "DoShieldVisitor": { "code": "500" })");
    ASSERT_TRUE(TvprotoTesting::LoadScenario(refusing, &error)) << error.toStdString();
    ASSERT_TRUE(LogIn());
    QSignalSpy refusedAnswer(Agent(), &IProtocolAgent::S_DoShieldVisitorFinished);
    QSignalSpy gone(Agent(), &IProtocolAgent::S_VMVisitorRemove);
    Agent()->DoShieldVisitor(QStringLiteral("st4"), QString(), QStringLiteral("0"), QStringLiteral("2026-12-31"),
                             QString());
    ASSERT_TRUE(Answered());
    ASSERT_EQ(refusedAnswer.count(), 1);
    EXPECT_EQ(refusedAnswer.at(0).at(1).toString(), QStringLiteral("500"));
    EXPECT_TRUE(gone.isEmpty());
}

QJsonObject RobotAnswer(QSignalSpy& answers, int index)
{
    return QJsonDocument::fromJson(answers.at(index).at(2).toString().toUtf8()).object();
}

TEST_F(CommandsServiceTest, TheRobotGreetsAnswersByKeywordAndFallsSilentOnceStopped)
{
    ASSERT_TRUE(LogIn());
    QSignalSpy answers(Agent(), &IProtocolAgent::S_GetAutoReplyMessageFinished);
    const auto ask = [](const char* type, const char* content) {
        Agent()->GetAutoReplyMessage(QLatin1String(type), QStringLiteral("v1"), QStringLiteral("c1"),
                                     QString::fromUtf8(content), {});
    };
    ask("create", "{}");
    ask("message", "请问退货怎么办");
    ask("message", "你好");
    Agent()->DoSendRobotStopByChatID(QStringLiteral("c1"));
    ask("message", "退货");
    ASSERT_TRUE(Answered());
    ASSERT_EQ(answers.count(), 4);

    const QJsonObject greeting = RobotAnswer(answers, 0);
    EXPECT_EQ(greeting.value("code").toString(), QStringLiteral("200"));
    EXPECT_FALSE(greeting.value("server").toString().isEmpty());
    const QJsonObject greets = greeting.value("Action").toArray().at(0).toObject();
    EXPECT_EQ(greets.value("actionType").toString(), QStringLiteral("replyMessage"));
    EXPECT_EQ(greets.value("content").toString(), QStringLiteral("我是机器人"));
    const QJsonObject reply = RobotAnswer(answers, 1).value("Action").toArray().at(0).toObject();
    EXPECT_EQ(reply.value("content").toString(), QStringLiteral("七天无理由退货"));
    EXPECT_EQ(reply.value("delayTime").toInt(), 2);
    EXPECT_TRUE(RobotAnswer(answers, 2).value("Action").toArray().isEmpty()) << "no fallback, no reply";
    EXPECT_TRUE(RobotAnswer(answers, 3).value("Action").toArray().isEmpty()) << "stopped";
}

TEST_F(CommandsServiceTest, TheRobotFallsSilentInAChatHandedFromOneAgentToAnother)
{
    struct Case
    {
        const char* name;
        std::function<void()> hand;
        const char* chatId;
        bool robotAnswers;
    };
    const auto fire = [](const char* event) { ASSERT_TRUE(TvprotoTesting::FireEvent(QLatin1String(event))); };
    const auto transfer = [](const char* form) { Agent()->DoTransChat(QLatin1String(form)); };
    const Case cases[] = {
        { "a chat of his own", [&] { fire("c1-opens"); }, "c1", true },
        { "transferred to a colleague",
          [&] {
              fire("c1-opens");
              transfer("visitorId=v1&u=8001&toId=8002&chatId=c1&msg=&hidden=false");
          },
          "c1", false },
        { "taken over from a colleague",
          [&] {
              fire("c9-opens");
              transfer("visitorId=v9&u=8002&toId=8001&chatId=c9&msg=&hidden=true");
          },
          "c9", false },
        { "handed over by a colleague", [&] { fire("c5-handed-over"); }, "c5", false },
        { "opened afresh after a transfer",
          [&] {
              fire("c1-opens");
              transfer("visitorId=v1&u=8001&toId=8002&chatId=c1&msg=&hidden=false");
              ASSERT_TRUE(Answered());
              fire("c1-opens");
          },
          "c1", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LogIn());
        c.hand();
        ASSERT_TRUE(Answered());
        QSignalSpy answers(Agent(), &IProtocolAgent::S_GetAutoReplyMessageFinished);
        const QString chatId = QLatin1String(c.chatId);
        Agent()->GetAutoReplyMessage(QStringLiteral("create"), QStringLiteral("v"), chatId, QStringLiteral("{}"), {});
        Agent()->GetAutoReplyMessage(QStringLiteral("message"), QStringLiteral("v"), chatId, QStringLiteral("退货"), {});
        ASSERT_TRUE(Answered());
        ASSERT_EQ(answers.count(), 2);
        EXPECT_EQ(!RobotAnswer(answers, 0).value("Action").toArray().isEmpty(), c.robotAnswers) << "greeting";
        EXPECT_EQ(!RobotAnswer(answers, 1).value("Action").toArray().isEmpty(), c.robotAnswers) << "reply";
    }
}

TEST_F(CommandsServiceTest, AChangedPasswordHoldsForTheNextLoginsAndIsKeptOnlyAsASaltedDigest)
{
    ASSERT_TRUE(LogIn());
    QSignalSpy changed(Agent(), &IProtocolAgent::S_ModifyPasswordFinished);
    Agent()->ModifyPassword(QStringLiteral("wrong"), QStringLiteral("Secret-1"));
    Agent()->ModifyPassword(QStringLiteral("right"), QStringLiteral("Secret-1"));
    ASSERT_TRUE(Changed(changed, 2));
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("403"));
    EXPECT_EQ(changed.at(1).at(0).toString(), QStringLiteral("200"));

    const QString file = TvAppDataRoot() + QStringLiteral("/tvproto-passwords.json");
    const QByteArray kept = TestSupport::ReadAll(file);
    EXPECT_FALSE(kept.contains("Secret-1"));
    EXPECT_TRUE(kept.contains("digest")) << kept.constData();
    EXPECT_EQ(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());

    // A new scenario load is what a restart of the client gives the stand-in.
    TvprotoTesting::Reset();
    ASSERT_TRUE(TvprotoTesting::LoadScenario(CommandsScenario()));
    EXPECT_FALSE(LogIn(QStringLiteral("right")));
    EXPECT_EQ(SessionService::GetInstance()->GetErrorMsg(), QStringLiteral("账号或密码错误"));
    EXPECT_TRUE(LogIn(QStringLiteral("Secret-1")));

    // Another account's entry, whatever it holds, outlives the next change.
    QByteArray withOther = kept;
    withOther.insert(withOther.indexOf('{') + 1, "\"8999\": [\"kept\"], ");
    ASSERT_TRUE(TestSupport::WriteAll(file, withOther));
    TvprotoTesting::Reset();
    ASSERT_TRUE(TvprotoTesting::LoadScenario(CommandsScenario()));
    ASSERT_TRUE(LogIn(QStringLiteral("Secret-1")));
    QSignalSpy changedAgain(Agent(), &IProtocolAgent::S_ModifyPasswordFinished);
    Agent()->ModifyPassword(QStringLiteral("Secret-1"), QStringLiteral("Secret-2"));
    ASSERT_TRUE(Changed(changedAgain, 1));
    EXPECT_EQ(changedAgain.at(0).at(0).toString(), QStringLiteral("200"));
    EXPECT_TRUE(TestSupport::ReadAll(file).contains("\"kept\"")) << TestSupport::ReadAll(file).constData();

    // A damaged file or entry never brings the scenario's password back; the
    // file stays, and a copy of it beside it.
    for (const QByteArray& damaged : {QByteArray("not json"), QByteArray(R"({"8001": 42})")}) {
        QFile::remove(file + ".bad");
        ASSERT_TRUE(TestSupport::WriteAll(file, damaged));
        TvprotoTesting::Reset();
        ASSERT_TRUE(TvprotoTesting::LoadScenario(CommandsScenario()));
        EXPECT_FALSE(LogIn(QStringLiteral("right"))) << damaged.constData();
        EXPECT_EQ(TestSupport::ReadAll(file), damaged);
        if (damaged == "not json") {
            EXPECT_EQ(TestSupport::ReadAll(file + ".bad"), damaged);
        }
    }
}

TEST_F(CommandsServiceTest, PasswordsAreKeptByASlowDerivationAndOldEntriesAreUpgradedOnTheirNextLogin)
{
    const QString file = TvAppDataRoot() + QStringLiteral("/tvproto-passwords.json");
    const auto entry = [&file] {
        return QJsonDocument::fromJson(TestSupport::ReadAll(file)).object().value(QStringLiteral("8001")).toObject();
    };
    const auto restart = [] {
        TvprotoTesting::Reset();
        return TvprotoTesting::LoadScenario(CommandsScenario());
    };

    // A new entry: the rounds beside the digest, which is no single salted hash.
    ASSERT_TRUE(LogIn());
    QSignalSpy changed(Agent(), &IProtocolAgent::S_ModifyPasswordFinished);
    Agent()->ModifyPassword(QStringLiteral("right"), QStringLiteral("Secret-1"));
    ASSERT_TRUE(Changed(changed, 1));
    ASSERT_EQ(changed.at(0).at(0).toString(), QStringLiteral("200"));
    const QJsonObject fresh = entry();
    EXPECT_GE(fresh.value(QStringLiteral("rounds")).toInt(), 100000);
    const QByteArray freshSalt = fresh.value(QStringLiteral("salt")).toString().toLatin1();
    EXPECT_NE(fresh.value(QStringLiteral("digest")).toString().toLatin1(),
              QCryptographicHash::hash(freshSalt + "Secret-1", QCryptographicHash::Sha256).toHex());
    ASSERT_TRUE(restart());
    EXPECT_FALSE(LogIn(QStringLiteral("Secret-2")));
    EXPECT_TRUE(LogIn(QStringLiteral("Secret-1")));

    // An entry of the older kind: refused for a wrong password and left as it
    // was; the right one lets the agent in and the entry is written anew.
    const QByteArray oldSalt = "0011223344556677";
    const QByteArray old = "{\"8001\": {\"salt\": \"" + oldSalt + "\", \"digest\": \""
        + QCryptographicHash::hash(oldSalt + "Old-pass", QCryptographicHash::Sha256).toHex() + "\"}}";
    ASSERT_TRUE(TestSupport::WriteAll(file, old));
    ASSERT_TRUE(restart());
    EXPECT_FALSE(LogIn(QStringLiteral("Old-pass2")));
    EXPECT_EQ(TestSupport::ReadAll(file), old);
    EXPECT_TRUE(LogIn(QStringLiteral("Old-pass")));
    const QJsonObject upgraded = entry();
    EXPECT_GE(upgraded.value(QStringLiteral("rounds")).toInt(), 100000) << TestSupport::ReadAll(file).constData();
    EXPECT_NE(upgraded.value(QStringLiteral("salt")).toString().toLatin1(), oldSalt);
    ASSERT_TRUE(restart());
    EXPECT_FALSE(LogIn(QStringLiteral("right")));
    EXPECT_TRUE(LogIn(QStringLiteral("Old-pass")));
    EXPECT_EQ(entry(), upgraded);

    // A count no derivation should take is a damaged entry.
    QJsonObject endless = upgraded;
    endless.insert(QStringLiteral("rounds"), 2000000000);
    ASSERT_TRUE(TestSupport::WriteAll(file, QJsonDocument(QJsonObject{{QStringLiteral("8001"), endless}}).toJson()));
    ASSERT_TRUE(restart());
    EXPECT_FALSE(LogIn(QStringLiteral("Old-pass")));
}

// A password check derives a key over many rounds: the thread that asked for
// it (the client's GUI thread) turns on meanwhile, and hears the outcome later.
TEST_F(CommandsServiceTest, TheAskingThreadTurnsWhileAPasswordIsChecked)
{
    // Few rounds: the check lasts as long as the test holds it, not by its cost.
    ASSERT_TRUE(KeepPasswordOfFewRounds());
    TvprotoTesting::Reset();
    ASSERT_TRUE(TvprotoTesting::LoadScenario(CommandsScenario()));

    QSemaphore entered;
    QSemaphore proceed;
    std::atomic<QThread*> checking{nullptr};
    TvprotoTesting::SetBeforePasswordDerivation([&] {
        checking = QThread::currentThread();
        entered.release();
        // Bounded, so a check on the asking thread fails the test instead of hanging it.
        proceed.tryAcquire(1, TvTestTime::Scaled(20000));
    });
    QSignalSpy states(SessionService::GetInstance()->LoginSignal(), &LoginService::S_LoginStateChanged);
    SessionService::GetInstance()->SetUserPass(QStringLiteral("8001"), QStringLiteral("Secret-1"));
    SessionService::GetInstance()->Login();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return entered.available() > 0; }, 10000));

    // While the check is held, the asking thread's timers keep firing.
    int turns = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&turns] { ++turns; });
    ticker.start();
    const bool turned = TvTestTime::WaitFor([&] { return turns >= 10; }, 5000);
    const ELOGINSTATUS whileHeld = Outcome(states);
    proceed.release();
    EXPECT_TRUE(turned) << turns << " turns";
    EXPECT_EQ(whileHeld, E_LOGIN_NONE);
    EXPECT_NE(checking.load(), QThread::currentThread());
    EXPECT_TRUE(TvTestTime::WaitFor([&] { return Outcome(states) != E_LOGIN_NONE; }, 10000));
    EXPECT_EQ(Outcome(states), E_LOGIN_ONLINE);
}

// An entry is refused, before any derivation and with a log line, when it
// claims more rounds than the store writes (or none that make sense): such an
// entry would hold every login for as long as it says.
TEST_F(CommandsServiceTest, AnEntryClaimingMoreRoundsThanTheStoreWritesIsRefusedAtOnceWithALogLine)
{
    ASSERT_TRUE(KeepPasswordOfFewRounds());
    const QString file = TvAppDataRoot() + QStringLiteral("/tvproto-passwords.json");
    const QJsonObject entry = QJsonDocument::fromJson(TestSupport::ReadAll(file)).object().value("8001").toObject();
    ASSERT_EQ(entry.value(QStringLiteral("rounds")).toInt(), 1000);
    const QString errorLog = m_home.Path() + QStringLiteral("/appdata/TOVIRAIM/Log/Log_Error.log");
    LogHelper::GetInstance()->SetIsLog(true);

    struct Case
    {
        const char* name;
        QJsonValue rounds;
        bool in;
        // Derivations the login costs.
        int derived;
        // What the error log says of it.
        const char* says;
    };
    const Case cases[] = {
        {"as many as the store writes", 1000, true, 1, nullptr},
        {"fewer, so the key is another", 999, false, 1, nullptr},
        {"one more", 1001, false, 0, "claims 1001 rounds, not 1 to 1000"},
        {"two million", 2000000, false, 0, "claims 2000000 rounds"},
        {"beyond an integer", 1e12, false, 0, "claims 1000000000000 rounds"},
        {"none", 0, false, 0, "claims 0 rounds"},
        {"below none", -5, false, 0, "claims -5 rounds"},
        {"a text", QStringLiteral("1000"), false, 0, "claims \"1000\" rounds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject claimed = entry;
        claimed.insert(QStringLiteral("rounds"), c.rounds);
        ASSERT_TRUE(TestSupport::WriteAll(file, QJsonDocument(QJsonObject{{QStringLiteral("8001"), claimed}}).toJson()));
        TvprotoTesting::Reset();
        TvprotoTesting::SetPasswordRounds(1000);
        ASSERT_TRUE(TvprotoTesting::LoadScenario(CommandsScenario()));
        std::atomic<int> derived{0};
        TvprotoTesting::SetBeforePasswordDerivation([&derived] { ++derived; });
        EXPECT_EQ(LogIn(QStringLiteral("Secret-1")), c.in);
        EXPECT_EQ(derived.load(), c.derived);
        if (c.says) {
            EXPECT_TRUE(TvTestTime::WaitFor([&] { return TestSupport::ReadAll(errorLog).contains(c.says); }, 5000))
                << TestSupport::ReadAll(errorLog).right(600).constData();
        }
    }
    LogHelper::GetInstance()->SetIsLog(false);
    EXPECT_FALSE(TestSupport::ReadAll(errorLog).contains("Secret-1"));
}

} // namespace
