// What the service hands the client at login beyond the company
// configuration (the account's settings, the chats open now with their
// records, the agent's earlier chats, the notices, the visitors' tracks) and
// the visitors it takes off the sites for a while; scenario values of the
// wrong shape are left out with a log line.
#include "TvprotoFixture.h"

#include "IProtocolAgent.h"
#include "LoginService.h"
#include "SessionService.h"
#include "engine/ServiceSite.h"

#include "AutoReplaySetting.h"
#include "CTabItemInfo.h"
#include "ConstructionData.h"
#include "DbUiCacheService.h"
#include "DbUiChatRecordService.h"
#include "DbUiChatService.h"
#include "DbUiChatSignal.h"
#include "DbUiConversationService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiTrackInfoService.h"
#include "DbUiVisitorService.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"
#include "UITrackInfo.h"
#include "UIVisitorInfo.h"

#include "TvTestTime.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <memory>

namespace {

// Account 8001 sets every switch and 8002 sets none, so a login of 8002 after 8001 shows whether
// old values linger. Some entries are incomplete on purpose: p3 has no customerId, the last
// earlier chat has no chatId, and one notice has no noticeId. The events do nothing until a test
// fires them by name.
QByteArray AccountDataScenario()
{
    // The addresses with port 0 are placeholders, since the system picks the real port when the
    // service starts to listen. visitorTracks is keyed by staticId (st1), while the tests read the
    // track store by vid (av1).
    return R"({"answerDelayMs": 1, "loginDelayMs": 1,
      "accounts": [
        {"id": "8001", "password": "right", "token": "tok-1", "agent": {"realName": "林晓", "companyId": "1001"},
         "companyConfig": {"clientApiURL": "http://127.0.0.1:0/api/client"},
         "autoReply": {"autoReplyAtConnected": "1", "replyMsgAtConnected": "您好，有什么可以帮您？",
                       "replyTimerOfVisitor": "2", "replyMsgOfVisitor": "您还在吗？",
                       "replyTimerOfCustomer": "1", "replyMsgOfCustomer": "请稍等"},
         "mobileHidden": "1", "mobileHiddenTime": 0,
         "tabs": [{"name": "客服工作台", "type": "vexil_ep"}, {"name": "帮助", "type": "webview", "url": "http://help.example/"}],
         "extendInitData": {"memberLevel": "普通"}},
        {"id": "8002", "password": "right", "token": "tok-2", "agent": {"realName": "周宁", "companyId": "1001"}}],
      "visitors": [{"vid": "av1", "staticId": "st1", "visitorName": "老访客", "chatUrl": "http://shop.example/item.html",
                    "keyword": "退货", "searchEngineName": "百度"}],
      "chats": [
        {"chatId": "c1", "vid": "av1", "staticId": "st1", "customerId": "8001", "chatUrl": "http://shop.example/item.html",
         "messages": [{"type": "message", "fromUserId": "av1", "msg": "还在吗", "time": "2026-12-12 09:00:00"},
                      {"type": "message", "fromUserId": "8001", "msg": "在的", "time": "2026-12-12 09:00:10"}]},
        {"chatId": "c2", "vid": "v2", "staticId": "st2", "customerId": "8002", "chatUrl": "http://shop.example/faq.html",
         "keyWord": "发票", "searching": "搜狗", "createTime": "2026-12-10 14:30:00"}],
      "pastChats": [
        {"chatId": "p1", "vid": "v8", "staticId": "st8", "customerId": "8001", "createTime": "2026-12-01 10:00:00"},
        {"chatId": "p2", "vid": "v9", "staticId": "st9", "customerId": "8002"},
        {"chatId": "p3", "vid": "v7", "staticId": "st7"},
        {"vid": "v6"}],
      "notices": [
        {"noticeId": "n1", "subject": "系统升级通知", "url": "http://127.0.0.1:0/notice/n1"},
        {"subject": "没有编号的公告"}],
      "webService": {"listen": "127.0.0.1:0", "pages": {"/notice/n1": "公告"}},
      "visitorTracks": {"st1": [{"time": "2026-12-12 08:58:00", "title": "首页", "url": "http://shop.example/"}]},
      "events": [
        {"name": "moves", "type": "visitorArrive", "data": {"vid": "av1", "staticId": "st1",
          "chatUrl": "http://shop.example/cart.html", "keyword": "退货"}},
        {"name": "leaves", "type": "visitorLeave", "data": {"vid": "av1"}},
        {"name": "away", "type": "visitorTempRemove", "data": {"vid": "av1, v5"}},
        {"name": "away-nobody", "type": "visitorTempRemove", "data": {"vid": " , "}}],
      "answers": {"default": {"code": "200", "reason": "ok", "body": ""}}})";
}

// The warnings of the stand-in while the object lives.
class Warnings
{
public:
    // Lines caught by an earlier object are dropped first, so a test sees only what was logged
    // during its own object's life. Two objects alive at once would share one list.
    Warnings()
    {
        Seen().clear();
        m_previous = qInstallMessageHandler(&Warnings::Handle);
    }
    // The former handler is put back even when a failed ASSERT leaves the test early. Objects must
    // therefore end in the reverse order of their creation.
    ~Warnings() { qInstallMessageHandler(m_previous); }
    QString Text() const { return Seen().join(QLatin1Char('\n')); }

private:
    static QStringList& Seen()
    {
        // Static because Qt takes a plain function as handler, which has no object to reach a
        // member through.
        static QStringList seen;
        return seen;
    }
    // Whatever is not kept here is swallowed, as nothing is passed on to the previous handler. Qt
    // may call this with a null category, which becomes an empty QByteArray and matches nothing.
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtWarningMsg && QByteArray(context.category).startsWith("tvproto"))
            Seen().append(text);
    }
    QtMessageHandler m_previous = nullptr;
};

DbUiService* AccountStores()
{
    return DbUiService::GetInstance();
}

// The agent's own pointers into the stores stay valid only under their rules:
// the tests read copies made by a factory.
std::unique_ptr<UITrackInfo> CurrentTrack(const QString& vid)
{
    // The name passed with the factory decides the type that is built, so it and the cast must be
    // changed together. The factory is gone when this returns, and the caller alone owns the copy
    // through the unique_ptr.
    ConstructionData factory;
    return std::unique_ptr<UITrackInfo>(static_cast<UITrackInfo*>(
        AccountStores()->TrackInfoService()->GetCurrentTrackByVid(vid, QStringLiteral("UITRACKINFO"), &factory)));
}

QStringList TrackUrls(const QString& vid)
{
    // The same factory and the same list name must serve both the filling and the Destroy below,
    // because the copies belong to that pair.
    ConstructionData factory;
    QList<UITrackInfo*> tracks;
    AccountStores()->TrackInfoService()->GetTrackInfoByVid(vid, QStringLiteral("UITRACKINFO-LIST"), &factory, &tracks);
    QStringList urls;
    for (const UITrackInfo* track : qAsConst(tracks))
        urls << track->Url();
    // The addresses are already in urls as QStrings, which live on without the tracks, so the
    // copies can go before the return.
    factory.Destroy(QStringLiteral("UITRACKINFO-LIST"), &tracks);
    return urls;
}

// Logging in is left to each test, because much of what is checked is announced during the login
// and the listeners have to be connected first.
class AccountDataTest : public StandInTest
{
protected:
    AccountDataTest()
        : StandInTest(AccountDataScenario())
    {
    }
    // Returns once the history signal has been seen, so a test can read the stores straight
    // afterwards. A failed ASSERT ends only this helper: the test is marked as failed but its body
    // goes on.
    void LogIn(const QString& user = QStringLiteral("8001"))
    {
        // The history is announced last but the notices.
        QSignalSpy history(IProtocolAgent::GetInstance(), &IProtocolAgent::S_GetChatHistoryRecordFinished);
        // The spy above already listens at this point; created after Login() it could miss the
        // signal, and the wait would run out.
        SessionService::GetInstance()->SetUserPass(user, QStringLiteral("right"));
        SessionService::GetInstance()->Login();
        ASSERT_TRUE(TvTestTime::WaitFor([&] { return history.count() > 0; }, 5000));
    }
};

TEST_F(AccountDataTest, TheAccountsServerSettingsReachThePersonalConfiguration)
{
    // The first login fills every setting; the second one, further down, must find none of them.
    LogIn();
    // This pointer is used again after the Reset and the second login, so the test relies on the
    // store being the same object throughout.
    DbUiPersonalConfigService* settings = AccountStores()->PersonalConfigService();
    const AutoReplaySetting* reply = settings->GetAutoReplaySetting();
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->AutoReplyAtConnected(), QStringLiteral("1"));
    EXPECT_EQ(reply->ReplyMsgAtConnected(), QStringLiteral("您好，有什么可以帮您？"));
    EXPECT_EQ(reply->ReplyTimerOfVisitor(), QStringLiteral("2"));
    EXPECT_EQ(reply->ReplyMsgOfVisitor(), QStringLiteral("您还在吗？"));
    EXPECT_EQ(reply->ReplyTimerOfCustomer(), QStringLiteral("1"));
    EXPECT_EQ(reply->ReplyMsgOfCustomer(), QStringLiteral("请稍等"));
    // Both values come back as text, whatever their JSON type: the scenario writes mobileHidden as
    // the string "1" and mobileHiddenTime as the number 0.
    EXPECT_EQ(settings->MobileHidden(), QStringLiteral("1"));
    EXPECT_EQ(settings->MobileHiddenTime(), QStringLiteral("0"));
    EXPECT_EQ(settings->GetExtendInitDataByKey(QStringLiteral("memberLevel")), QStringLiteral("普通"));

    ConstructionData factory;
    QList<CTabItemInfo*> tabs;
    settings->GetTabInfoList(QStringLiteral("CTABITEMINFO-LIST"), &factory, &tabs);
    // An ASSERT, because at() below must not be called beyond the end of the list. The tabs are
    // expected in the scenario's order.
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(tabs.at(0)->GetType(), QStringLiteral("vexil_ep"));
    EXPECT_EQ(tabs.at(0)->GetName(), QStringLiteral("客服工作台"));
    EXPECT_EQ(tabs.at(1)->GetUrl(), QStringLiteral("http://help.example/"));
    // The list is filled a second time below and must then be empty, so the two tabs of the first
    // account have to be gone from it.
    factory.Destroy(QStringLiteral("CTABITEMINFO-LIST"), &tabs);

    // The next account names no switches and no tabs: none of the first account's hold for it.
    TvprotoTesting::Reset();
    // The same scenario is loaded again, so only the account differs between the two logins. What
    // could carry over is what the data stores still hold.
    QString error;
    ASSERT_TRUE(TvprotoTesting::LoadScenario(AccountDataScenario(), &error)) << error.toStdString();
    LogIn(QStringLiteral("8002"));
    // With no mobileHidden in the account the setting reads "0", not an empty text and not the "1"
    // left by 8001.
    EXPECT_EQ(settings->MobileHidden(), QStringLiteral("0"));
    settings->GetTabInfoList(QStringLiteral("CTABITEMINFO-LIST"), &factory, &tabs);
    EXPECT_TRUE(tabs.isEmpty());
}

TEST_F(AccountDataTest, TheChatsOpenAtLoginComeAsTheParsedListThenTheirRecords)
{
    IProtocolAgent* agent = IProtocolAgent::GetInstance();
    QStringList heard;
    // Context object of the connections below: they end with it, so the agent, which outlives the
    // test, cannot call a lambda whose local variables are gone.
    QObject guard;
    QObject::connect(agent, &IProtocolAgent::S_ParseGetCurrentChatList, &guard, [&] { heard << "parsed"; });
    QObject::connect(agent, &IProtocolAgent::S_GetCurrentChatEnd, &guard, [&] { heard << "end"; });
    // The signal is heard twice: the spy keeps its arguments, and the lambda on the next line
    // marks its place among the other signals.
    QSignalSpy records(agent, &IProtocolAgent::S_GetCurrentChatRecordListResult);
    QObject::connect(agent, &IProtocolAgent::S_GetCurrentChatRecordListResult, &guard, [&] { heard << "records"; });
    // A held chat's row is named when it is announced: its visitor is known by then.
    QStringList visitorKnown;
    // The visitor is looked up inside the slot, at the moment of the announcement. A lookup after
    // the login would also pass if the visitor had been stored too late.
    QObject::connect(Stores()->ChatService()->Signal(), &DbUiChatSignal::S_AddChat, &guard, [&](UIChatInfo chat) {
        const UIChatUserInfo* visitor = chat.GetVisitorInfo();
        if (visitor && Stores()->VisitorService()->GetVisitorInfoById(visitor->UserId(), QString(), nullptr))
            visitorKnown << chat.ChatId() + ":" + Stores()->CacheService()->GetDisplayName(&chat);
    });
    LogIn();
    // The name is the visitorName of av1. Chat c2 adds no entry; its visitor v2 is not among the
    // scenario's visitors.
    EXPECT_EQ(visitorKnown, QStringList{"c1:老访客"});
    EXPECT_EQ(heard, (QStringList{"parsed", "end", "records"}));
    ASSERT_EQ(records.count(), 1);
    EXPECT_EQ(records.at(0).at(0).toString(), QStringLiteral("200"));
    // The arguments used here are 0 for the result code, 2 for a JSON text that maps each chat id
    // to its records, and 3 for the chat ids joined by commas.
    EXPECT_EQ(records.at(0).at(3).toString(), QStringLiteral("c1,c2"));
    const QJsonObject body = QJsonDocument::fromJson(records.at(0).at(2).toString().toUtf8()).object();
    const QJsonArray own = body.value(QStringLiteral("c1")).toArray();
    ASSERT_EQ(own.size(), 2);
    // The records use other keys than the scenario: msg arrives as body and fromUserId as sendId.
    EXPECT_EQ(own.at(0).toObject().value(QStringLiteral("body")).toString(), QStringLiteral("还在吗"));
    EXPECT_EQ(own.at(1).toObject().value(QStringLiteral("sendId")).toString(), QStringLiteral("8001"));
    // Chat c2 has no messages in the scenario. toArray() gives an empty array for a missing key
    // too, so both an empty list and no entry pass.
    EXPECT_TRUE(body.value(QStringLiteral("c2")).toArray().isEmpty());

    // The agent's own chat held at login began before: his client asks for its
    // records. A colleague's chat is the colleague's to tell.
    ConstructionData factory;
    QList<UIChatInfo*> listed;
    AccountStores()->ChatService()->GetChatListData(QStringLiteral("UICHATINFO-LIST"), &factory, &listed);
    // The flags are copied out by chat id, so the comparison can come after the copies are
    // destroyed and does not depend on the order of the store's list.
    QMap<QString, bool> isNew;
    for (const UIChatInfo* chat : qAsConst(listed))
        isNew.insert(chat->ChatId(), chat->NewChat());
    factory.Destroy(QStringLiteral("UICHATINFO-LIST"), &listed);
    // c1 belongs to 8001, who is logged in, and c2 to 8002.
    EXPECT_EQ(isNew, (QMap<QString, bool>{{"c1", false}, {"c2", true}}));
}

// The store is read inside the slot of the history signal, which proves that the records are there
// when it goes out and not merely some time later.
TEST_F(AccountDataTest, TheAgentsEarlierChatsAreInTheRecordStoreWhenTheHistoryIsAnnounced)
{
    // The fixture loaded the scenario before this object existed, so the expected log line has to
    // come from the login itself.
    Warnings warnings;
    QMap<QString, UIChatInfo*> seen;
    // Declared outside the slot because the copies made in it are read after the login and handed
    // back to the same factory at the end.
    ConstructionData factory;
    QObject guard;
    QObject::connect(IProtocolAgent::GetInstance(), &IProtocolAgent::S_GetChatHistoryRecordFinished, &guard, [&] {
        AccountStores()->ChatRecordService()->GetChatRecord(QStringLiteral("UICHATINFO-CHATMAP"), &factory, &seen);
    });
    LogIn();
    // Another agent's chat is not this agent's record; one without an agent is his.
    EXPECT_EQ(seen.keys(), (QStringList{"p1", "p3"}));
    for (UIChatInfo* chat : qAsConst(seen)) {
        // For p3 this is a value filled in: its scenario entry names no customerId, and it comes
        // out under the agent who logged in.
        EXPECT_EQ(chat->CustomerID(), QStringLiteral("8001"));
        EXPECT_FALSE(chat->NewChat());
        ASSERT_NE(chat->GetVisitorInfo(), nullptr);
    }
    EXPECT_EQ(seen.value(QStringLiteral("p1"))->GetVisitorInfo()->UserId(), QStringLiteral("v8"));
    EXPECT_TRUE(warnings.Text().contains(QStringLiteral("an earlier chat without chatId or vid"))) << warnings.Text().toStdString();
    factory.Destroy(QStringLiteral("UICHATINFO-CHATMAP"), &seen);
}

TEST_F(AccountDataTest, NoticesComeAsOneListWithTheirPagesOnTheServicesOwnAddress)
{
    Warnings warnings;
    // Holds one map per notice, gathered over all signals, not one per list. Size 1 thus means
    // that n1 came once and the notice without noticeId did not come.
    QList<QMap<QString, QString>> lists;
    QObject guard;
    QObject::connect(IProtocolAgent::GetInstance(), &IProtocolAgent::S_GetNoticeEnd, &guard,
                     [&](QList<CommInfo*> notices) {
                         // The contents are copied while the signal runs, so no CommInfo pointer
                         // is kept beyond it.
                         for (const CommInfo* notice : notices)
                             lists.append(notice ? notice->InfoMap() : QMap<QString, QString>());
                     });
    LogIn();
    ASSERT_EQ(lists.size(), 1);
    const QMap<QString, QString> notice = lists.first();
    EXPECT_EQ(notice.value(QStringLiteral("noticeId")), QStringLiteral("n1"));
    EXPECT_EQ(notice.value(QStringLiteral("subject")), QStringLiteral("系统升级通知"));
    EXPECT_EQ(notice.value(QStringLiteral("url")),
              ServiceSite::GetInstance()->Served(QStringLiteral("http://127.0.0.1:0/notice/n1")));
    // If Served() gave the address back unchanged, the comparison above would still hold; this one
    // makes sure that the placeholder port was really replaced.
    EXPECT_FALSE(notice.value(QStringLiteral("url")).contains(QStringLiteral(":0/")));
    EXPECT_TRUE(warnings.Text().contains(QStringLiteral("a notice without noticeId"))) << warnings.Text().toStdString();
}

// The data library keeps tracks for the life of the process, whatever the
// session; this suite's visitor has an id no other suite's visitor has.
TEST_F(AccountDataTest, TheTrackStoreFollowsTheVisitorFromPageToPage)
{
    LogIn();
    // The earlier pages, then the page the visitor is on, with the search that brought him.
    EXPECT_EQ(TrackUrls(QStringLiteral("av1")), (QStringList{"http://shop.example/", "http://shop.example/item.html"}));
    // A copy is a snapshot: it does not follow later events, so the current track is fetched anew
    // after each of them.
    std::unique_ptr<UITrackInfo> current = CurrentTrack(QStringLiteral("av1"));
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->KeyWord(), QStringLiteral("退货"));
    EXPECT_EQ(current->Searching(), QStringLiteral("百度"));
    EXPECT_EQ(current->StaticId(), QStringLiteral("st1"));
    // The scenario gives this visitor no time of his own, so only the presence of one can be
    // checked. For v2 below the exact value is known from the chat.
    EXPECT_GT(current->CreateTime().toLongLong(), 0);
    // A visitor known only from his chat: the chat's page and search.
    current = CurrentTrack(QStringLiteral("v2"));
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->Url(), QStringLiteral("http://shop.example/faq.html"));
    // A chat spells these two values keyWord and searching, a visitor entry keyword and
    // searchEngineName; both end up in the same fields of the track.
    EXPECT_EQ(current->KeyWord(), QStringLiteral("发票"));
    EXPECT_EQ(current->Searching(), QStringLiteral("搜狗"));
    // Held from before the login: the search is as old as the chat.
    EXPECT_EQ(current->CreateTime(),
              QString::number(QDateTime::fromString(QStringLiteral("2026-12-10 14:30:00"), QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                  .toMSecsSinceEpoch()));

    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("moves")));
    EXPECT_EQ(CurrentTrack(QStringLiteral("av1"))->Url(), QStringLiteral("http://shop.example/cart.html"));
    // The two pages from the login plus the cart page: a move adds a track and keeps the earlier
    // ones.
    EXPECT_EQ(TrackUrls(QStringLiteral("av1")).size(), 3);
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("leaves")));
    current = CurrentTrack(QStringLiteral("av1"));
    // Leaving marks the current track as ended and keeps its page, so the cart page can still be
    // read from it.
    EXPECT_TRUE(current->IsEndBrowser());
    EXPECT_EQ(current->Url(), QStringLiteral("http://shop.example/cart.html"));
}

TEST_F(AccountDataTest, AVisitorOffTheSitesForAWhileIsStillKnownAsLeftUntilHeIsBack)
{
    LogIn();
    DbUiVisitorService* visitors = AccountStores()->VisitorService();
    const int onTheSites = visitors->GetVisitorInfoCount();
    // Only av1 counts. Visitor v2, known from his chat alone, has a track but is not among the
    // visitors on the sites.
    ASSERT_EQ(onTheSites, 1);
    Warnings warnings;
    QSignalSpy away(IProtocolAgent::GetInstance(), &IProtocolAgent::S_VMVisitorTempRemove);
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("away")));
    ASSERT_EQ(away.count(), 1);
    // The event's text "av1, v5" is split at the comma and the blank is trimmed. v5 appears
    // nowhere else in the scenario and is still passed on and remembered.
    EXPECT_EQ(away.at(0).at(0).toStringList(), (QStringList{"av1", "v5"}));
    EXPECT_EQ(visitors->TempIdList(), (QStringList{"av1", "v5"}));
    EXPECT_EQ(visitors->GetVMStatus(QStringLiteral("av1")), E_VISITOR_STATUS_OTHER4);
    // The count falls from 1 to 0 although the lookup below still finds av1, so the count and the
    // lookup answer different questions.
    EXPECT_EQ(visitors->GetVisitorInfoCount(), onTheSites - 1);
    ConstructionData factory;
    std::unique_ptr<UIVisitorInfo> known(static_cast<UIVisitorInfo*>(
        visitors->GetVisitorInfoById(QStringLiteral("av1"), QStringLiteral("UIVISITORINFO"), &factory)));
    EXPECT_NE(known, nullptr);

    // An event that names no visitor says so and tells the agent nothing.
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("away-nobody")));
    // " , " holds nothing but blanks around its comma, so no id is left and the count stays at the
    // one signal from before. Firing the event still succeeds.
    EXPECT_EQ(away.count(), 1);
    EXPECT_TRUE(warnings.Text().contains(QStringLiteral("away-nobody"))) << warnings.Text().toStdString();

    // Back on a page of the sites.
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("moves")));
    // Only the visitor who arrives is taken off the list: "moves" names av1, so v5 stays away.
    EXPECT_EQ(visitors->TempIdList(), (QStringList{"v5"}));
    EXPECT_EQ(visitors->GetVisitorInfoCount(), onTheSites);
    EXPECT_EQ(visitors->GetVMStatus(QStringLiteral("av1")), E_VISITOR_STATUS_BROWSE);
}

// One wrongly shaped value, given as a piece of JSON text that is pasted into an otherwise valid
// scenario. Each row of the table fills either account or root and leaves the other empty.
struct MalformedCase
{
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits, as GoogleTest demands.
    const char* name;
    // Pasted directly after the agent object, so a piece that is not empty must begin with a
    // comma; the same holds for root after the accounts list.
    const char* account; // members added to the account
    const char* root;    // members added to the scenario
    const char* problem; // what the log line names
};

// GoogleTest finds this through the namespace of MalformedCase, so it must stay beside the struct.
// Without it a failure would show the parameter as raw bytes.
void PrintTo(const MalformedCase& c, std::ostream* out)
{
    *out << c.name;
}

// Does not derive from StandInTest, because each case builds its own scenario and must load it
// while a Warnings object is listening.
class MalformedValueTest : public ::testing::TestWithParam<MalformedCase>
{
protected:
    // The scenario was loaded by the test body, so it is cleared here, even after a failed ASSERT,
    // before another test starts.
    void TearDown() override { TvprotoTesting::Reset(); }
    TestSupport::ScopedHome m_home;
};

TEST_P(MalformedValueTest, IsLeftOutWithALogLineAndTheLoginStillWorks)
{
    const MalformedCase c = GetParam();
    // With TabsNoList, for example, the account ends in "tabs": {"name": "x"}}] and root adds
    // nothing before the last brace.
    const QByteArray scenario = QByteArray(R"({"answerDelayMs": 1, "loginDelayMs": 1,
      "accounts": [{"id": "8001", "password": "right", "agent": {"realName": "林晓"})")
        + c.account + "}]" + c.root + "}";
    TvprotoTesting::Reset();
    // Must exist before LoadScenario: the problem is expected in the log as soon as the scenario
    // is loaded, before any login.
    Warnings warnings;
    QString error;
    // A value of the wrong shape is no reason to refuse the scenario: loading reports success and
    // only logs.
    ASSERT_TRUE(TvprotoTesting::LoadScenario(scenario, &error)) << error.toStdString() << scenario.constData();
    EXPECT_TRUE(warnings.Text().contains(QString::fromUtf8(c.problem))) << warnings.Text().toStdString();

    QSignalSpy history(IProtocolAgent::GetInstance(), &IProtocolAgent::S_GetChatHistoryRecordFinished);
    QSignalSpy notices(IProtocolAgent::GetInstance(), &IProtocolAgent::S_GetNoticeEnd);
    SessionService::GetInstance()->SetUserPass(QStringLiteral("8001"), QStringLiteral("right"));
    SessionService::GetInstance()->Login();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return history.count() > 0; }, 5000));
    EXPECT_EQ(SessionService::GetInstance()->Status(), E_LOGIN_ONLINE);
    // Holds for the case with "yes" too: a word that is not understood leaves the setting at the
    // value it has when the account names none.
    EXPECT_EQ(AccountStores()->PersonalConfigService()->MobileHidden(), QStringLiteral("0"));
    // No signal at all is expected, not one with an empty list, both where notices is malformed
    // and where the scenario has none.
    EXPECT_EQ(notices.count(), 0);
}

// The expected texts are only parts of the log line, so its ending may change freely.
// mobileHiddenTime is refused as the number 2, while the number 0 in the scenario at the top is
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Values, MalformedValueTest,
    ::testing::Values(
        MalformedCase{"NoticesNoList", "", R"(, "notices": "系统升级")", "notices is not a list"},
        MalformedCase{"NoticeNoObject", "", R"(, "notices": [7])", "an entry of notices is not an object"},
        MalformedCase{"PastChatsNoList", "", R"(, "pastChats": {"chatId": "p1"})", "pastChats is not a list"},
        MalformedCase{"AutoReplyNoObject", R"(, "autoReply": "on")", "", "autoReply of account 8001 is not an object"},
        MalformedCase{"MobileHiddenOddWord", R"(, "mobileHidden": "yes")", "",
                      "mobileHidden of account 8001 is neither"},
        MalformedCase{"MobileHiddenTimeNumber", R"(, "mobileHiddenTime": 2)", "",
                      "mobileHiddenTime of account 8001 is neither"},
        MalformedCase{"TabsNoList", R"(, "tabs": {"name": "x"})", "", "tabs of account 8001 is not a list"},
        MalformedCase{"ExtendInitDataNoObject", R"(, "extendInitData": ["a"])", "",
                      "extendInitData of account 8001 is not an object"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

} // namespace
