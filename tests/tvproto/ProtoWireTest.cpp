// The stand-in against the real data library: after a login and for every
// event, the stores are filled before the agent's signal goes out.

#include "TvprotoFixture.h"
#include "TvprotoTesting.h"

#include "IProtocolAgent.h"
#include "LoginService.h"
#include "SessionService.h"

#include "DbUiChatService.h"
#include "DbUiColleagueService.h"
#include "DbUiCommonWordService.h"
#include "DbUiConversationService.h"
#include "DbUiOtherService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiSummarizeInfoService.h"
#include "DbUiUserInfoService.h"
#include "DbUiVisitorColService.h"
#include "DbUiVisitorService.h"
#include "DbUiWaitVisitorService.h"
#include "ConstructionData.h"
#include "DbImService.h"
#include "GlobalConfig.h"
#include "HisotryMessage.h"
#include "ImHistoryService.h"
#include "TestSupport.h"
#include "UIChatInfo.h"
#include "UICommonWordInfo.h"
#include "UIContactInfo.h"
#include "UILoginData.h"
#include "UIUserInfo.h"
#include "UIVisitorCol.h"
#include "UISummarizeInfo.h"
#include "UIVisitorInfo.h"
#include "UIWaitVisitorInfo.h"
#include "TvTestTime.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Plays a scripted scenario through the protocol agent and checks that the session, the stores and
// the signals agree on it. The JSON below holds what a login loads, the events that tests fire by
// name, and the answers to client commands. A typical test connects its spies, logs in, fires
// events and then reads the stores, often from inside a slot to prove that the store was filled
// first. Ids tie the parts together: chat c0 of visitor v0 belongs to colleague 8002, chat c1 of
// visitor v1 to the logged-in agent 8001, so changing one id touches several tests. The demo test
// at the end uses its own scenario instead.
QByteArray WireScenario()
{
    // In a raw string the backslashes stay as typed, so the JSON parser sees them: the body of
    // DoGetSetting is a string that itself holds JSON. "nameless" has no vid and "untyped" has no
    // type, and two tests rest on exactly these gaps.
    return QByteArrayLiteral(R"({
      "loginError": "账号或密码错误",
      "answerDelayMs": 1,
      "loginDelayMs": 1,
      "accounts": [ { "id": "8001", "password": "right", "token": "tok-1",
                      "agent": { "realName": "林晓", "nickName": "小林", "companyId": "1001" },
                      "permissions": ["AcceptChat", "TransChat"],
                      "companyConfig": { "clientApiURL": "http://service.example/api/client" },
                      "companyInfo": { "viewCount": "12" } } ],
      "departments": [ { "departmentId": "d1", "departmentName": "售前组" } ],
      "colleagues": [ { "userId": "8002", "realName": "周宁", "departmentId": "d1", "status": "1" },
                      { "userId": "8003", "realName": "吴迪", "departmentId": "d1", "status": "4" } ],
      "sites": [ { "siteId": "site1", "siteName": "官网" } ],
      "summaryTags": [ { "id": "t1", "title": "回访", "type": "1", "sortIndex": "2", "color": "#ff761f" } ],
      "summaryCategories": [ { "id": "1", "title": "售前", "children": [ { "id": "11", "title": "询价" } ] },
                             { "id": "2", "title": "售后" } ],
      "menuIcons": [ { "menuId": "WORK_ORDER", "auth": "http://service.example/order", "url": "/index" } ],
      "visitorColumns": [ { "id": "col1", "colName": "地区", "colType": "text", "sortIndex": 1 } ],
      "queue": [ { "vid": "q0", "groupId": "g1" } ],
      "chats": [ { "chatId": "c0", "vid": "v0", "staticId": "s0", "customerId": "8002" } ],
      "visitors": [ { "vid": "v0", "staticId": "s0", "siteId": "site1" } ],
      "companyPhrases": [ { "id": "p1", "isdir": "1", "title": "问候",
                            "children": [ { "id": "p2", "isdir": "0", "title": "你好", "content": "您好" } ] } ],
      "events": [
        { "name": "arrives", "type": "visitorArrive",
          "data": { "vid": "v1", "staticId": "s1", "siteId": "site1", "visitor_location_city": "杭州" } },
        { "name": "chatting", "type": "visitorStatus", "data": { "vid": "v1", "newStatus": "2", "oldStatus": "1" } },
        { "name": "opens", "type": "chatOpen",
          "data": { "chatId": "c1", "vid": "v1", "staticId": "s1", "customerId": "8001" } },
        { "name": "writes", "type": "message",
          "data": { "type": "message", "chatId": "c1", "fromUserId": "v1", "toUserId": "8001", "msg": "你好" } },
        { "name": "leaves", "type": "visitorLeave", "data": { "vid": "v1", "chatId": "c1" } },
        { "name": "queues", "type": "queueAdd", "data": { "vid": "v2", "groupId": "g1" } },
        { "name": "dequeues", "type": "queueRemove", "data": { "vid": "v2" } },
        { "name": "nameless", "type": "visitorArrive", "data": { "siteId": "site1" } },
        { "name": "v0leaves", "type": "visitorLeave", "data": { "vid": "v0" } },
        { "name": "v0returns", "type": "visitorArrive", "data": { "vid": "v0", "staticId": "s0", "siteId": "site1" } },
        { "name": "untyped", "type": "message",
          "data": { "chatId": "c0", "fromUserId": "v0", "toUserId": "8002", "msg": "在吗" } },
        { "name": "online", "type": "presence", "data": { "userId": "8003", "newStatus": "1", "oldStatus": "4" } },
        { "name": "counts", "type": "moreCount", "data": { "visitorCard": "2", "form": "0", "leaveMessage": "1" } }
      ],
      "answers": {
        "default": { "code": "200", "reason": "ok", "body": "" },
        "DoGetSetting": { "code": "200", "reason": "ok",
          "body": "{\"mainversion\":\"1\",\"subversion\":\"1\",\"commonword\":[{\"id\":\"m1\",\"isdir\":\"0\",\"title\":\"谢谢\",\"content\":\"感谢您的咨询\",\"hotkey\":\"/thx\"}]}" }
      }
    })");
}

DbUiService* Stores()
{
    return DbUiService::GetInstance();
}

// StartLogin and the spies work on this same instance, which is why a spy can be connected before
// the login begins.
IProtocolAgent* Agent()
{
    return IProtocolAgent::GetInstance();
}

// Hands the scenario to the base fixture but does not log in. Tests that watch the login itself
// have to connect their spies first, and one test needs no login, so each test picks its own
// moment.
class ProtoWireTest : public StandInTest
{
protected:
    ProtoWireTest()
        : StandInTest(WireScenario())
    {
    }

    // Sets the server and the credentials before Login, then returns without checking the outcome.
    // The account is fixed to 8001, so the password alone decides: "right" matches the scenario,
    // another one is refused. Callers connect their spies beforehand, or they may miss the first
    // state change.
    static void StartLogin(const QString& password)
    {
        Agent()->InitTcpAgent(QStringLiteral("login.example"), QStringLiteral("1890"));
        SessionService::GetInstance()->SetUserPass(QStringLiteral("8001"), password);
        SessionService::GetInstance()->Login();
    }

    // Logs in and waits until the lists that follow state 3 have arrived.
    static void LogIn()
    {
        // The spy has to exist before the login starts. The visitor list serves as the mark that
        // the login's lists are in; EndSignalsFollowTheirFilledStores reads its results right
        // after this and so depends on the other list signals having come by then.
        QSignalSpy visitors(Agent(), &IProtocolAgent::S_AddMonitorVisitorList);
        StartLogin(QStringLiteral("right"));
        // ASSERT_TRUE leaves the function with a plain return, so LogIn has to stay void. The
        // timeout is only an upper limit: wait() returns as soon as the signal comes.
        ASSERT_TRUE(visitors.wait(TvTestTime::Scaled(5000)));
    }

};

// Follows one successful login from the state signals through the session's records to the single
// stores, comparing each with the scenario entry it was filled from.
TEST_F(ProtoWireTest, LoginFillsTheSessionAndTheDataLibrary)
{
    SessionService* session = SessionService::GetInstance();
    QSignalSpy states(session->LoginSignal(), &LoginService::S_LoginStateChanged);
    StartLogin(QStringLiteral("right"));
    // Waits for both changes by their count, as a single wait() would return after the first.
    // Argument 0 of the signal is the state left and argument 1 the state entered.
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return states.count() == 2; }, 5000));
    EXPECT_EQ(states.at(0).at(1).value<ELOGINSTATUS>(), E_LOGIN_LOGGING_IN);
    EXPECT_EQ(states.at(1).at(1).value<ELOGINSTATUS>(), E_LOGIN_ONLINE);

    // ASSERT stops the test here on a null pointer; with EXPECT it would go on and dereference it
    // in the lines below.
    ASSERT_NE(session->UserInfo(), nullptr);
    ASSERT_NE(session->LoginData(), nullptr);
    EXPECT_EQ(session->LoginData()->UserName(), QStringLiteral("8001"));

    DbUiUserInfoService* users = Stores()->UserInfoService();
    ASSERT_NE(users->UserInfo(), nullptr);
    EXPECT_NE(users->UserInfo(), session->UserInfo()) << "the store keeps its own record";
    EXPECT_EQ(users->UserInfo()->UserId(), QStringLiteral("8001"));
    EXPECT_EQ(users->UserInfo()->RealName(), QStringLiteral("林晓"));
    ASSERT_NE(users->LoginData(), nullptr);
    EXPECT_NE(users->LoginData(), session->LoginData());
    EXPECT_EQ(users->LoginData()->UserName(), QStringLiteral("8001"));

    DbUiPersonalConfigService* settings = Stores()->PersonalConfigService();
    EXPECT_EQ(settings->CurrentUserId(), QStringLiteral("8001"));
    EXPECT_TRUE(settings->HasPermissionByKey(QStringLiteral("TransChat")));
    // The scenario spells this permission "AcceptChat", so the lookup has to ignore case.
    // "KillChat" is not among the account's permissions and has to be denied.
    EXPECT_TRUE(settings->HasPermissionByKey(QStringLiteral("acceptchat")));
    EXPECT_FALSE(settings->HasPermissionByKey(QStringLiteral("KillChat")));
    // The account's companyConfig ends up in the global config and its companyInfo in the company
    // info setting, both under unchanged keys.
    ASSERT_NE(settings->GetGlobalConfig(), nullptr);
    EXPECT_EQ(settings->GetGlobalConfig()->GetValueByKey(QStringLiteral("clientApiURL")),
              QStringLiteral("http://service.example/api/client"));
    ASSERT_NE(settings->GetCompanyInfoSetting(), nullptr);
    EXPECT_EQ(settings->GetCompanyInfoSetting()->GetValueByKey(QStringLiteral("viewCount")), QStringLiteral("12"));
    // No scenario entry names this key, so the label does not come from the test data and changing
    // the scenario does not affect it.
    EXPECT_EQ(settings->GetExtNameByKey(QStringLiteral("extend_keyword")), QStringLiteral("关键词"));

    // The account is recorded; without "remember password" the password is not.
    const QByteArray local = TestSupport::ReadAll(m_home.Path() + QStringLiteral("/appdata/TOVIRAIM/locSetting.conf"));
    EXPECT_TRUE(local.contains("8001")) << local.toStdString();
    // The password is searched for in the Base64 form, "right" being "cmlnaHQ=".
    // ClientsLoginFormKeepsItsChoices finds that same form in the settings file when remembering
    // is on, so the two checks have to change together.
    EXPECT_FALSE(local.contains(QByteArray("right").toBase64())) << local.toStdString();

    EXPECT_NE(Stores()->ColleagueService()->GetColleagueMemberByID(QStringLiteral("8002"), QString(), nullptr),
              nullptr);
    // Status "1" of the colleague list is read as online. Colleague 8003 starts with "4" and is
    // the one that the "online" event changes later.
    EXPECT_EQ(Stores()->ColleagueService()->GetPresenceStatusByID(QStringLiteral("8002")), E_PRESENCE_ONLINE);
    EXPECT_EQ(Stores()->OtherService()->GetSiteNameById(QStringLiteral("site1")), QStringLiteral("官网"));
    // static_cast does no check at run time, so the type named here has to be the one the store
    // really holds for a tag.
    const auto* tag = static_cast<UISummarizeInfo*>(
        Stores()->OtherService()->findSummaryTagById(QStringLiteral("t1"), QString(), nullptr));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->Title(), QStringLiteral("回访"));
    EXPECT_EQ(tag->Color(), QStringLiteral("#ff761f"));
    ASSERT_NE(Stores()->CommonWordService()->CompanyCommonWordInfo(), nullptr);
    // p2 lies inside the directory p1, so finding it by id shows that the lookup also reaches
    // phrases below the top level.
    EXPECT_NE(Stores()->CommonWordService()->GetCompanyCommonWordGroupById(QStringLiteral("p2"), QString(), nullptr),
              nullptr);
}

// Checks that nesting in the scenario becomes a tree in the store, and that a menu entry can be
// fetched as an object of its own.
TEST_F(ProtoWireTest, LoginFillsTheSummaryCategoriesAndTheMenuEntries)
{
    LogIn();
    // The object returned is only the holder of the tree: the scenario's two categories are its
    // children, not the root itself.
    const UISummarizeInfo* root = Stores()->SummarizeInfoService()->GetSummarizeInfo();
    ASSERT_NE(root, nullptr);
    const QList<UISummarizeInfo*> top = root->ChildList();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top.at(0)->Title(), QStringLiteral("售前"));
    ASSERT_EQ(top.at(0)->ChildList().size(), 1);
    EXPECT_EQ(top.at(0)->ChildList().at(0)->Id(), QStringLiteral("11"));
    // The scenario gives the child no parent id; "1" has to be derived from the category that
    // encloses it.
    EXPECT_EQ(top.at(0)->ChildList().at(0)->ParentId(), QStringLiteral("1"));
    EXPECT_FALSE(top.at(1)->HasChildren());

    ConstructionData factory;
    // Here a factory and a type key are passed, where other lookups pass an empty string and null.
    // The test owns the object it gets back, hence the unique_ptr; the pointers from those other
    // lookups are left to the stores and must not be deleted.
    std::unique_ptr<CommInfo> order(static_cast<CommInfo*>(Stores()->PersonalConfigService()->GetIconInfoByKey(
        QStringLiteral("WORK_ORDER"), QStringLiteral("COMMINFO"), &factory)));
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->GetValueByKey(QStringLiteral("auth")), QStringLiteral("http://service.example/order"));
}

// The agent's own picture is shown from the file that was uploaded.
TEST_F(ProtoWireTest, UploadAnswerNamesTheUploadedLocalFile)
{
    LogIn();
    QSignalSpy ended(Agent(), &IProtocolAgent::S_UploadFileEnd);
    Agent()->DoUploadFile(QStringLiteral("http://service.example/upload"), QStringLiteral("/data/8001/screen/screen_1.png"),
                          QStringLiteral("screenShots"), QStringLiteral("c1"), QStringLiteral("1001"), E_USER_VISITOR);
    ASSERT_TRUE(ended.wait(TvTestTime::Scaled(5000)));
    // The answer has to give back what the call was given: the local path at position 2 and the
    // chat id at position 3, so that a receiver can match the upload to its picture and chat.
    EXPECT_EQ(ended.at(0).at(2).toString(), QStringLiteral("/data/8001/screen/screen_1.png"));
    EXPECT_EQ(ended.at(0).at(3).toString(), QStringLiteral("c1"));
}

// The test never asks for the settings itself. The command in the record therefore comes from the
// login, and the hotkey can only be found once the answer to it has been stored.
TEST_F(ProtoWireTest, RegisteredAgentAsksForTheSettingsAndTheAnswerReachesBothFacades)
{
    LogIn();
    const QList<TvprotoTesting::Command> commands = TvprotoTesting::Commands();
    EXPECT_TRUE(std::any_of(commands.cbegin(), commands.cend(),
                            [](const TvprotoTesting::Command& c) { return c.name == "DoGetSetting"; }));
    DbUiCommonWordService* phrases = Stores()->CommonWordService();
    // LogIn waits for the visitor list, not for this answer, so the phrase may still be on its
    // way. It comes from the commonword entry m1 inside the DoGetSetting body.
    EXPECT_TRUE(TvTestTime::WaitFor([&] { return phrases->FindHotkey(QStringLiteral("/thx")); }, 5000));
    EXPECT_EQ(phrases->GetContentByHotkey(QStringLiteral("/thx")), QStringLiteral("感谢您的咨询"));
}

TEST_F(ProtoWireTest, SettingsAnswerComesAfterTheStoreReleasedItsLock)
{
    DbUiPersonalConfigService* settings = Stores()->PersonalConfigService();
    // Connected before LogIn because the login already asks for the settings once; that first
    // answer has to be counted and out of the way before the test sends its own request.
    QSignalSpy changed(settings->PersonalConfigSign(), &DbPersonalConfigSign::S_OtherSettingChanged);
    LogIn();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return changed.count() == 1; }, 5000)) << "answer to the login's request";

    // The store calls DoGetSetting under its own lock: an answer inside the
    // call would lock against itself.
    settings->LoadOtherSetting();
    // Still 1 directly after the call proves that the answer was not delivered inside it. The
    // second signal may only come once the event loop runs again, which the wait below allows.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.wait(TvTestTime::Scaled(5000)));
    // The scenario's answer does not contain this key, so the expected 3 has its source outside
    // the test data.
    EXPECT_EQ(settings->GetOtherConfigByKey(QStringLiteral("seieldnums"), QString()), QStringLiteral("3"));
}

// Mirrors the successful login: the session again reports two changes, but the second one leads
// back to offline, the error text is the scenario's loginError, and no user record is left in the
// session.
TEST_F(ProtoWireTest, WrongPasswordGivesStateFourAndTheScenarioText)
{
    SessionService* session = SessionService::GetInstance();
    QSignalSpy states(session->LoginSignal(), &LoginService::S_LoginStateChanged);
    StartLogin(QStringLiteral("wrong"));
    // Success and refusal both give two changes, so the count alone proves nothing; the new state
    // of the second one tells them apart.
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return states.count() == 2; }, 5000));
    EXPECT_EQ(states.at(1).at(0).value<ELOGINSTATUS>(), E_LOGIN_LOGGING_IN);
    EXPECT_EQ(states.at(1).at(1).value<ELOGINSTATUS>(), E_LOGIN_OFFLINE);
    EXPECT_EQ(session->GetErrorMsg(), QStringLiteral("账号或密码错误"));
    EXPECT_EQ(session->UserInfo(), nullptr);
}

// Receivers of an end signal read the store at once.
TEST_F(ProtoWireTest, EndSignalsFollowTheirFilledStores)
{
    // Each slot writes its own key. A signal that never comes leaves its key out, and one that
    // comes too early writes false, so the single comparison at the end catches both.
    QMap<QString, bool> filled;
    // Context object of the connections: when it is destroyed they are cut. It is declared after
    // the map that the slots write to, so it goes first and no slot can touch a dead local.
    QObject guard;
    QObject::connect(Agent(), &IProtocolAgent::S_ShowColleagueList, &guard, [&] {
        filled["colleagues"] = Stores()->ColleagueService()->HasColleagueList();
    });
    QObject::connect(Agent(), &IProtocolAgent::S_GetVisitorColsEnd, &guard, [&] {
        QList<UIVisitorCol*> columns;
        Stores()->VisitorColService()->VisitorColList(QString(), nullptr, &columns);
        filled["columns"] = columns.size() == 1 && columns.at(0)->ColName() == QStringLiteral("地区");
    });
    QObject::connect(Agent(), &IProtocolAgent::S_GetWaitQueueEnd, &guard, [&] {
        filled["queue"] =
            Stores()->WaitVisitorInfoService()->GetWaitQueueInfoById(QStringLiteral("q0"), QString(), nullptr);
    });
    QObject::connect(Agent(), &IProtocolAgent::S_GetCurrentChatEnd, &guard, [&] {
        // Chat c0 belongs to colleague 8002, so it is looked up under that id and not under the
        // logged-in agent's.
        QList<UIChatInfo*> chats;
        Stores()->ChatService()->GetCustomerNewChatListByCustomerId(QStringLiteral("8002"), QString(), nullptr,
                                                                    &chats);
        filled["chats"] = chats.size() == 1 && chats.at(0)->ChatId() == QStringLiteral("c0");
    });
    QObject::connect(Agent(), &IProtocolAgent::S_AddMonitorVisitorList, &guard, [&] {
        filled["visitors"] = Stores()->VisitorService()->GetVisitorInfoById(QStringLiteral("v0"), QString(), nullptr);
    });
    // The slots have to be connected by now, since the login sends the five signals only in its
    // course and the test does not ask for the lists again.
    LogIn();
    const QMap<QString, bool> expected = {
        { "colleagues", true }, { "columns", true }, { "queue", true }, { "chats", true }, { "visitors", true }
    };
    EXPECT_EQ(filled, expected);
}

// Takes chat c1 through its life with three events: "opens" creates it, "writes" adds a message
// and raises its count, "leaves" closes it. The order is fixed, as each step builds on the stores
// left by the one before.
TEST_F(ProtoWireTest, ChatAndMessageArriveThroughTheStores)
{
    LogIn();
    DbUiChatSignal* chatSignal = Stores()->ChatService()->Signal();
    QSignalSpy added(chatSignal, &DbUiChatSignal::S_AddChat);
    QSignalSpy updated(chatSignal, &DbUiChatSignal::S_UpdateChat);
    QSignalSpy removed(chatSignal, &DbUiChatSignal::S_DelChat);
    QSignalSpy messages(Agent(), &IProtocolAgent::S_ReceiveMessage);
    bool inConversationsFirst = false;
    QObject guard;
    QObject::connect(Agent(), &IProtocolAgent::S_CreateTempChat, &guard, [&](const UIChatInfo& chat) {
        // Asked inside the slot, because a check after FireEvent could not tell whether the chat
        // was stored before the signal or after it.
        inConversationsFirst = Stores()->ConversationService()->CheckChat(chat.ChatId());
    });

    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("opens")));
    // Read without waiting: FireEvent has to deliver the event's signals before it returns. The
    // tests that fire events rely on this throughout.
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.at(0).at(0).value<UIChatInfo>().ChatId(), QStringLiteral("c1"));
    EXPECT_EQ(added.at(0).at(0).value<UIChatInfo>().CustomerID(), QStringLiteral("8001"));
    EXPECT_TRUE(removed.isEmpty()) << "the colleague's chat stays";
    EXPECT_TRUE(inConversationsFirst);
    auto* stored = static_cast<UIChatInfo*>(
        Stores()->ConversationService()->GetChatByChatId(QStringLiteral("c1"), QString(), nullptr));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(Stores()->ConversationService()->GetChatIdByViewId(QStringLiteral("v1")), QStringLiteral("c1"));

    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("writes")));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).value<Im_Message>().GetValueByKey(QStringLiteral("msg")), QStringLiteral("你好"));
    const QList<HisotryMessage*> history =
        DbImService::GetInstance()->HistoryService()->GetHistoryListByChatId(QStringLiteral("c1"));
    ASSERT_FALSE(history.isEmpty());
    EXPECT_EQ(history.last()->text, QStringLiteral("你好"));
    // The event names v1 only as the sender; the history entry has to carry it as the visitor's
    // id.
    EXPECT_EQ(history.last()->vid, QStringLiteral("v1"));

    // The chat list carries the new count, at the service's pace.
    TV_TRY_ASSERT_EQ(updated.count(), 1, 5000);
    // The count is kept as text. One message was fired since the chat opened, hence "1".
    EXPECT_EQ(updated.last().at(0).value<UIChatInfo>().VisitorMsgCount(), QStringLiteral("1"));

    // This is a visitor event, but it names chat c1 too, so the chat has to close along with the
    // visitor's departure.
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("leaves")));
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toString(), QStringLiteral("c1"));
    EXPECT_EQ(removed.at(0).at(1).toString(), QStringLiteral("v1"));
    // The conversation service answers two different questions: CheckChat tells whether the chat
    // is still running, while GetChatByChatId also finds a closed one. Code that needs a running
    // chat has to ask the first.
    EXPECT_FALSE(Stores()->ConversationService()->CheckChat(QStringLiteral("c1")));
    EXPECT_NE(Stores()->ConversationService()->GetChatByChatId(QStringLiteral("c1"), QString(), nullptr), nullptr)
        << "an own closed chat stays in the cache";
}

// Takes visitor v1 from arrival through a status change to departure, while v0 from the login list
// has to stay untouched throughout.
TEST_F(ProtoWireTest, VisitorArrivesChangesAndLeavesThroughTheVisitorStore)
{
    LogIn();
    DbUiVisitorSignal* visitorSignal = Stores()->VisitorService()->Signal();
    QSignalSpy added(visitorSignal, &DbUiVisitorSignal::S_AddVisitor);
    QSignalSpy gone(visitorSignal, &DbUiVisitorSignal::S_DelVisitor);
    QSignalSpy updated(visitorSignal, &DbUiVisitorSignal::S_UpdateVisitor);

    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("arrives")));
    // Two visitors are known now, v0 from the login and v1. A store that announced its whole list
    // again would give 2 here.
    ASSERT_EQ(added.count(), 1) << "only the new visitor is announced";
    const UIVisitorInfo visitor = added.at(0).at(0).value<UIVisitorInfo>();
    EXPECT_EQ(visitor.Vid(), QStringLiteral("v1"));
    EXPECT_EQ(visitor.Visitor_location_city(), QStringLiteral("杭州"));
    EXPECT_NE(Stores()->VisitorService()->GetVisitorInfoById(QStringLiteral("v1"), QString(), nullptr), nullptr);

    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("chatting")));
    // The event's newStatus "2" is read as chatting.
    EXPECT_EQ(Stores()->VisitorService()->GetVMStatus(QStringLiteral("v1")), E_VISITOR_STATUS_CHAT);
    // The visitor's record says so too, for the views that show the record.
    ASSERT_EQ(updated.count(), 1);
    EXPECT_EQ(updated.at(0).at(0).value<UIVisitorInfo>().VisitorStatus(), E_VISITOR_STATUS_CHAT);

    // The event names chat c1, which was never opened in this test; the visitor has to be removed
    // all the same.
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("leaves")));
    ASSERT_EQ(gone.count(), 1);
    EXPECT_EQ(gone.at(0).at(0).toString(), QStringLiteral("v1"));
    EXPECT_EQ(Stores()->VisitorService()->GetVisitorInfoById(QStringLiteral("v1"), QString(), nullptr), nullptr);
    EXPECT_NE(Stores()->VisitorService()->GetVisitorInfoById(QStringLiteral("v0"), QString(), nullptr), nullptr);
    EXPECT_EQ(updated.count(), 1) << "a leave is no update";
}

// A visitor known from the login list must be forgotten fully on leaving, or the return would pass
// as already known and no add signal would go out.
TEST_F(ProtoWireTest, VisitorOfTheLoginListWhoLeavesAndComesBackIsAnnouncedAgain)
{
    LogIn();
    DbUiVisitorSignal* visitorSignal = Stores()->VisitorService()->Signal();
    QSignalSpy added(visitorSignal, &DbUiVisitorSignal::S_AddVisitor);
    QSignalSpy gone(visitorSignal, &DbUiVisitorSignal::S_DelVisitor);
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("v0leaves")));
    ASSERT_EQ(gone.count(), 1);
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("v0returns")));
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.at(0).at(0).value<UIVisitorInfo>().Vid(), QStringLiteral("v0"));
    // The login list holds one visitor: 1, then 0 after leaving, then 1 again. A stale record
    // beside the new one would give 2.
    EXPECT_EQ(Stores()->VisitorService()->GetVisitorInfoCount(), 1);
}

// The event carries no type, so "message" has to be filled in on the way, both as the text value
// and as the type derived from it.
TEST_F(ProtoWireTest, MessageWithoutTypeArrivesAsText)
{
    LogIn();
    QSignalSpy messages(Agent(), &IProtocolAgent::S_ReceiveMessage);
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("untyped")));
    ASSERT_EQ(messages.count(), 1);
    const Im_Message message = messages.at(0).at(0).value<Im_Message>();
    EXPECT_EQ(message.GetValueByKey(QStringLiteral("type")), QStringLiteral("message"));
    EXPECT_EQ(message.GetMsgType(), E_MSG_MESSAGE);
}

TEST_F(ProtoWireTest, CountsOfNewItemsArriveWhole)
{
    LogIn();
    QSignalSpy counts(Agent(), &IProtocolAgent::S_GetMoreCountEnd);
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("counts")));
    ASSERT_EQ(counts.count(), 1);
    // The whole map is compared, so a lost "0" for form or an added key fails just as a wrong
    // number does.
    const QMap<QString, QString> expected = {{"visitorCard", "2"}, {"form", "0"}, {"leaveMessage", "1"}};
    EXPECT_EQ(counts.at(0).at(0).value<CommInfo>().InfoMap(), expected);
}

// The event itself is accepted, as FireEvent returns true, but its visitor has no id to be stored
// under. No signal may go out, v0 has to stay, and no record may be found under an empty id.
TEST_F(ProtoWireTest, VisitorWithoutIdIsLeftOutAndTheOthersStay)
{
    LogIn();
    DbUiVisitorSignal* visitorSignal = Stores()->VisitorService()->Signal();
    QSignalSpy added(visitorSignal, &DbUiVisitorSignal::S_AddVisitor);
    QSignalSpy gone(visitorSignal, &DbUiVisitorSignal::S_DelVisitor);
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("nameless")));
    EXPECT_TRUE(added.isEmpty());
    EXPECT_TRUE(gone.isEmpty());
    EXPECT_NE(Stores()->VisitorService()->GetVisitorInfoById(QStringLiteral("v0"), QString(), nullptr), nullptr);
    EXPECT_EQ(Stores()->VisitorService()->GetVisitorInfoById(QString(), QString(), nullptr), nullptr);
}

// Looks into the stores from within the slots, so the flags show the state at the moment of the
// signal and not after the event is over.
TEST_F(ProtoWireTest, QueueAndPresenceReachTheirStoresBeforeTheSignals)
{
    LogIn();
    bool queuedFirst = false;
    bool removedFirst = false;
    // The starting values are ones the test does not accept at the end, so a signal that never
    // arrives fails it as well.
    EPRESENCESTATUS presenceSeen = E_PRESENCE_NONE;
    QObject guard;
    QObject::connect(Agent(), &IProtocolAgent::S_AddWaitQueueInfo, &guard, [&](const UIWaitVisitorInfo& entry) {
        queuedFirst =
            Stores()->WaitVisitorInfoService()->GetWaitQueueInfoById(entry.UserId(), QString(), nullptr) != nullptr;
    });
    QObject::connect(Agent(), &IProtocolAgent::S_RemoveWaitQueueInfoByVid, &guard, [&](const QString& vid) {
        removedFirst = Stores()->WaitVisitorInfoService()->GetWaitQueueInfoById(vid, QString(), nullptr) == nullptr;
    });
    QObject::connect(Agent(), &IProtocolAgent::S_CustomerPresenceChanged, &guard, [&](const QString& userId) {
        presenceSeen = Stores()->ColleagueService()->GetPresenceStatusByID(userId);
    });
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("queues")));
    // q0 came with the login and v2 with the event, which makes 2.
    EXPECT_EQ(Stores()->WaitVisitorInfoService()->GetQueueVisitorCount(), 2);
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("dequeues")));
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("online")));
    EXPECT_TRUE(queuedFirst);
    EXPECT_TRUE(removedFirst);
    EXPECT_EQ(presenceSeen, E_PRESENCE_ONLINE);
}

// Needs no login: the agent answers a command from the loaded scenario alone.
TEST_F(ProtoWireTest, RefusedTagIsAnsweredWithAnEmptyId)
{
    QString error;
    // Loads a scenario with just this one answer in place of the fixture's. The code 500 makes it
    // a refusal.
    ASSERT_TRUE(TvprotoTesting::LoadScenario(
        R"({"answerDelayMs": 1, "answers": {"AddVisitorTag": {"code": "500", "body": "x"}}})", &error))
        << error.toStdString();
    QSignalSpy answers(Agent(), &IProtocolAgent::S_AddTagFinished);
    Agent()->AddVisitorTag(QStringLiteral("name=a&uuid=u%201"));
    ASSERT_TRUE(answers.wait(TvTestTime::Scaled(5000)));
    // The refusal's body "x" must not be taken for the new tag's id. The uuid still comes back, so
    // the caller knows which request failed, and it comes decoded: "u%201" in the request is "u 1"
    // here.
    EXPECT_EQ(answers.first().at(0).toString(), QString());
    EXPECT_EQ(answers.first().at(1).toString(), QStringLiteral("u 1"));
}

TEST_F(ProtoWireTest, ClientCommandsAreInTheRecord)
{
    LogIn();
    // The login has put commands of its own into the record, DoGetSetting among them; without
    // clearing it the count of 2 and the positions below would not hold.
    TvprotoTesting::ClearCommands();
    Agent()->DoExecSendMsgCmd(QStringLiteral("您好"), QString(), QStringLiteral("c1"), E_MSG_MESSAGE, E_USER_VISITOR,
                              QStringLiteral("r1"));
    Agent()->DoExecCommChatMessageCmd(QStringLiteral("c1"), E_CHATACTION_CLOSE, QString());
    const QList<TvprotoTesting::Command> commands = TvprotoTesting::Commands();
    ASSERT_EQ(commands.size(), 2);
    EXPECT_EQ(commands.at(0).name, QStringLiteral("DoExecSendMsgCmd"));
    EXPECT_EQ(commands.at(0).Arg(QStringLiteral("text")), QStringLiteral("您好"));
    EXPECT_EQ(commands.at(1).name, QStringLiteral("DoExecCommChatMessageCmd"));
    EXPECT_EQ(commands.at(1).Arg(QStringLiteral("chatId")), QStringLiteral("c1"));
}

TEST_F(ProtoWireTest, ClientsLoginFormKeepsItsChoices)
{
    // The client hands its login form to the user store before Login.
    DbUiUserInfoService* users = Stores()->UserInfoService();
    // In this class a name with an argument sets the value and the same name without one reads it.
    UILoginData form;
    form.UserName(QStringLiteral("8001"));
    form.Password(QStringLiteral("right"));
    form.UserState(1);
    form.IsRemember(true);
    // CreateLoginInfo makes the store's record from the form and the next call makes it the
    // current one. Both have to come before LogIn, which has to find the user's choices there.
    UILoginData* stored = users->CreateLoginInfo(&form);
    users->LoginData(stored);
    LogIn();
    // The same pointer after the login shows that the record was kept and not replaced by a fresh
    // one, which would have lost the remember choice.
    EXPECT_EQ(users->LoginData(), stored);
    EXPECT_EQ(SessionService::GetInstance()->LoginData()->UserState(), 1);
    const QByteArray local = TestSupport::ReadAll(m_home.Path() + QStringLiteral("/appdata/TOVIRAIM/locSetting.conf"));
    EXPECT_TRUE(local.contains(QByteArray("right").toBase64())) << "remembered on request";
    // The user store hangs on a singleton and outlives the test, so the remembered login is
    // cleared here and does not reach the next one.
    users->Clear();
}

// The shipped demo, played from its timeline: every event is accepted and
// the visitors, chats and messages reach the stores.
TEST(ProtoWireDemoTest, DemoTimelineIsLivelyAndConsistent)
{
    TestSupport::ScopedHome home;
    TvprotoTesting::Reset();
    const QByteArray demo = TestSupport::ReadAll(TestSupport::BinDir() + QStringLiteral("/scenario/demo.json"));
    QString error;
    ASSERT_TRUE(TvprotoTesting::LoadScenario(demo, &error)) << error.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(demo).object();
    const QJsonObject account = root.value(QStringLiteral("accounts")).toArray().at(0).toObject();
    EXPECT_GE(root.value(QStringLiteral("colleagues")).toArray().size(), 3);
    EXPECT_GE(root.value(QStringLiteral("sites")).toArray().size(), 2);

    QList<QPair<int, QString>> timeline;
    for (const QJsonValue& event : root.value(QStringLiteral("events")).toArray()) {
        // Only events with an "at" belong to the timeline; the others wait to be fired by name and
        // are passed over.
        const QJsonObject object = event.toObject();
        if (object.contains(QStringLiteral("at")))
            timeline.append({ object.value(QStringLiteral("at")).toInt(), object.value(QStringLiteral("name")).toString() });
    }
    // Pairs compare by time first and by name second, so events that share a time are fired in the
    // order of their names, not in that of the file.
    std::sort(timeline.begin(), timeline.end());
    ASSERT_FALSE(timeline.isEmpty());
    EXPECT_GE(timeline.last().first - timeline.first().first, 120000) << "the demo goes on for minutes";

    DbUiVisitorSignal* visitorSignal = Stores()->VisitorService()->Signal();
    QSignalSpy visitors(visitorSignal, &DbUiVisitorSignal::S_AddVisitor);
    QSignalSpy chats(Stores()->ChatService()->Signal(), &DbUiChatSignal::S_AddChat);
    QSignalSpy messages(Agent(), &IProtocolAgent::S_ReceiveMessage);
    QSignalSpy online(Agent(), &IProtocolAgent::S_AddMonitorVisitorList);
    // The credentials are read from the demo itself, so its account can change without a change
    // here.
    SessionService::GetInstance()->SetUserPass(account.value(QStringLiteral("id")).toString(),
                                               account.value(QStringLiteral("password")).toString());
    SessionService::GetInstance()->Login();
    ASSERT_TRUE(online.wait(TvTestTime::Scaled(10000)));
    // The timed events are fired here instead of waiting minutes for them.
    TvprotoTesting::LoadScenario(demo);
    for (const auto& event : qAsConst(timeline))
        EXPECT_TRUE(TvprotoTesting::FireEvent(event.second)) << event.second.toStdString();

    // Lower limits, not exact numbers, so that the demo can grow without breaking the test.
    EXPECT_GE(visitors.count(), 3);
    EXPECT_GE(chats.count(), 3);
    EXPECT_GE(messages.count(), 6);
    // Every message belongs to a chat that opened before it.
    QStringList chatIds;
    for (const QList<QVariant>& args : qAsConst(chats))
        chatIds << args.at(0).value<UIChatInfo>().ChatId();
    for (const QList<QVariant>& args : qAsConst(messages)) {
        const QString chatId = args.at(0).value<Im_Message>().GetValueByKey(QStringLiteral("chatId"));
        EXPECT_TRUE(chatIds.contains(chatId)) << chatId.toStdString();
    }
    // Drops the demo scenario so that tests run later in the same process do not start with it.
    TvprotoTesting::Reset();
}

} // namespace
