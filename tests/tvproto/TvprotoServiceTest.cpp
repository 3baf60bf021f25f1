// The service's web side as the stand-in plays it (pages, client API) and
// what it tells of visitors and phrases beyond the live events.
#include "TvprotoFixture.h"

#include "IProtocolAgent.h"
#include "SessionService.h"
#include "engine/ServiceSite.h"

#include "DbUiCacheService.h"
#include "DbUiCommonWordService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiVisitorService.h"
#include "GlobalConfig.h"
#include "UICardInfo.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"
#include "UICommonWordInfo.h"

#include "TestSupport.h"
#include "TvTestTime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <memory>

namespace {

// The demo's web side in small, on a free loopback port.
QByteArray ServiceScenario(const QByteArray& listen)
{
    return R"({"answerDelayMs": 1, "loginDelayMs": 1,
      "accounts": [{"id": "8001", "password": "right", "token": "tok-secret-1",
        "agent": {"realName": "林晓", "companyId": "1001", "departmentId": "g1"},
        "companyConfig": {"companyName": "示例科技",
          "clientApiURL": "http://)" + listen + R"(/api/client",
          "crmLoginURL": "http://)" + listen + R"(/crm/login",
          "fileUploadURL": "http://files.example/upload"}}],
      "departments": [{"departmentId": "g1", "departmentName": "售前组"}],
      "colleagues": [{"userId": "8002", "realName": "周宁", "departmentId": "g1", "status": "1"},
                     {"userId": "8003", "realName": "吴迪", "departmentId": "g1", "status": "4"}],
      "companyPhrases": [{"id": "cp1", "isdir": "1", "title": "问候",
                          "children": [{"id": "cp11", "isdir": "0", "title": "欢迎", "content": "您好"}]}],
      "webService": {"listen": ")" + listen + R"(", "clientApi": "/api/client",
                     "clientPages": "/api/html/Investment/",
                     "pages": {"/crm/login": "CRM"}, "pageParts": {"leaveMsgMan": "留言管理"}},
      "cards": {"st1": {"name": "王先生", "mobile": "13800000000", "createUserId": "8004"}},
      "visitorHistory": {"st1": [{"chatId": "c0", "from": "customer", "name": "陈梅",
                                  "time": "2026-12-05 16:31:02", "msg": "上次的回答"}],
                         "st3": [{"chatId": "p4", "from": "visitor", "name": "刘先生",
                                  "time": "2026-12-01 09:00:00", "msg": "另一次"},
                                 {"chatId": "p5", "from": "visitor", "name": "刘先生",
                                  "time": "2026-12-08 11:20:30", "msg": "退款多久能到账？"},
                                 {"chatId": "p5", "from": "customer", "name": "林晓",
                                  "time": "2026-12-08 11:21:10", "msg": "原路退回。"}]},
      "pastChats": [{"chatId": "p5", "vid": "v3", "staticId": "st3", "customerId": "8001",
                     "createTime": "2026-12-08 11:20:00"}],
      "visitorTracks": {"st1": [{"time": "2026-12-12 09:58:01", "title": "产品列表",
                                 "url": "http://www.example.com/list.html"}]},
      "events": [
        {"name": "arrives", "type": "visitorArrive", "data": {"vid": "v1", "staticId": "st1",
                                                              "chatUrl": "http://www.example.com/item.html"}},
        {"name": "opens", "type": "chatOpen",
         "data": {"chatId": "c1", "vid": "v1", "staticId": "st1", "customerId": "8001"}},
        {"name": "colleague-chat", "type": "chatOpen",
         "data": {"chatId": "c2", "vid": "v2", "staticId": "st2", "customerId": "8002"}},
        {"name": "writes", "type": "message",
         "data": {"type": "message", "chatId": "c1", "fromUserId": "v1", "msg": "你好"}},
        {"name": "away", "type": "presence", "data": {"userId": "8002", "newStatus": "3", "oldStatus": "1"}}],
      "answers": {"default": {"code": "200", "reason": "ok", "body": ""}}})";
}

// Holds copies of what the reply gave, so it stays valid after Fetch has destroyed the reply and
// its manager.
struct Answer
{
    // Stays 0 when no HTTP status arrived, for instance when the connection failed, so it cannot
    // be mistaken for a real code.
    int status = 0;
    QByteArray body;
    // Keys are in lower case, so look them up that way, as in "location". Of a header sent more
    // than once, the last value is kept.
    QMap<QByteArray, QByteArray> headers;
};

// Sends one request and blocks until it is finished or the wait runs out. The verb goes through
// sendCustomRequest, so the same path serves GET, POST and the OPTIONS of a preflight. Headers are
// sent just as given; the token is not added here, so a test decides for itself whether it asks as
// the agent.
Answer Fetch(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers = {},
             const QByteArray& verb = QByteArrayLiteral("GET"))
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Redirects are not followed, so that a test sees the 302 and its location itself and not the
    // page behind it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& header : headers)
        request.setRawHeader(header.first, header.second);
    // Declared after the manager and therefore destroyed before it. The manager is the reply's
    // parent and would otherwise delete it first, leaving this pointer to delete it again.
    std::unique_ptr<QNetworkReply> reply(manager.sendCustomRequest(request, verb));
    TvTestTime::WaitFor([&] { return reply->isFinished(); }, 10000);
    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    // Header names are case-insensitive in HTTP; lowering them here makes the lookups independent
    // of how the server spells them.
    for (const auto& pair : reply->rawHeaderPairs())
        answer.headers.insert(pair.first.toLower(), pair.second);
    return answer;
}

// Reads an address from the client's own configuration, not from the scenario text, so a test uses
// what the client was told. Its callers log in first. Without a configuration it returns an empty
// string, which makes an empty URL.
QString CompanyAddress(const char* key)
{
    GlobalConfig* config = DbUiService::GetInstance()->PersonalConfigService()->GetGlobalConfig();
    return config ? config->GetValueByKey(QLatin1String(key)) : QString();
}

// Builds a client API request for agent 8001. ApiUrl("getVisitorTrack", {{"staticid", "st1"}})
// gives the API address with ?cmd=getVisitorTrack&userid=8001&staticid=st1. The token is not part
// of it; it travels as a header through Fetch.
QUrl ApiUrl(const QString& command, const QList<QPair<QString, QString>>& values = {})
{
    QUrl url(CompanyAddress("clientApiURL"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("cmd"), command);
    query.addQueryItem(QStringLiteral("userid"), QStringLiteral("8001"));
    for (const auto& value : values)
        query.addQueryItem(value.first, value.second);
    // Replaces the whole query, so nothing the configured address might carry after its question
    // mark is kept.
    url.setQuery(query);
    return url;
}

// Takes the "list" array out of an API answer. A body that is not JSON, or has no such array,
// gives an empty array and no error, so the tests check the status or the size before they rely on
// entries.
QJsonArray List(const Answer& answer)
{
    return QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("list")).toArray();
}

// Base of the tests that need the scenario's web side. GoogleTest builds a new fixture for each
// test, and each hands over the scenario with port 0, so the system picks a free port. Tests must
// therefore take the port from ServiceSite or from the company addresses and never assume a
// number.
class ServiceTest : public StandInTest
{
protected:
    ServiceTest()
        : StandInTest(ServiceScenario("127.0.0.1:0"))
    {
    }
    // Logged in, with what the service holds at login announced.
    void LogIn()
    {
        // The spy is in place before Login, so the announcement cannot slip by unseen. Waiting for
        // it, and not just for the login, means that a test fires its events after the initial
        // lists have gone out.
        QSignalSpy announced(IProtocolAgent::GetInstance(), &IProtocolAgent::S_AddMonitorVisitorList);
        SessionService::GetInstance()->SetUserPass(QStringLiteral("8001"), QStringLiteral("right"));
        SessionService::GetInstance()->Login();
        // ASSERT_TRUE can only stand in a function returning void, and a failure leaves LogIn
        // alone, not the test that called it.
        ASSERT_TRUE(TvTestTime::WaitFor([&] { return announced.count() > 0; }, 5000));
    }
    // Must equal the token of account 8001 in the scenario, the same agent that ApiUrl names as
    // userid.
    const QList<QPair<QByteArray, QByteArray>> m_token = {{"token", "tok-secret-1"}};
};

TEST_F(ServiceTest, CompanyAddressesPointAtThePortTheServiceListensOn)
{
    // Checked before the login: the site serves from the loading of the scenario on and does not
    // wait for an agent.
    ASSERT_TRUE(ServiceSite::GetInstance()->IsServing());
    LogIn();
    const QUrl api(CompanyAddress("clientApiURL"));
    EXPECT_EQ(api.host(), QStringLiteral("127.0.0.1"));
    // The scenario wrote port 0 into the address, so equality here shows that the port was
    // replaced by the one really bound.
    EXPECT_EQ(api.port(), ServiceSite::GetInstance()->Port());
    EXPECT_EQ(QUrl(CompanyAddress("crmLoginURL")).port(), ServiceSite::GetInstance()->Port());
    // Addresses of other hosts stay as they are.
    EXPECT_EQ(CompanyAddress("fileUploadURL"), QStringLiteral("http://files.example/upload"));
}

TEST_F(ServiceTest, APageOfTheCompanyIsTheStandInsOwnAndNeverShowsTheToken)
{
    LogIn();
    QUrl crm(CompanyAddress("crmLoginURL"));
    // The query carries the token as "check" and a page part as "url". The title expected below is
    // put together from the scenario: "CRM" is the name of /crm/login, and leaveMsgMan stands for
    // 留言管理 in pageParts.
    crm.setQuery(QStringLiteral("c=1001&userName=8001&check=tok-secret-1&url=leaveMsgMan"));
    const Answer page = Fetch(crm);
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("<title>CRM - 留言管理</title>")) << page.body.constData();
    EXPECT_TRUE(page.body.contains("客服 8001")) << page.body.constData();
    EXPECT_FALSE(page.body.contains("tok-secret-1")) << page.body.constData();
    // The name of the parameter must be absent too, not just its value, so the page may not echo
    // the query as a whole.
    EXPECT_FALSE(page.body.contains("check")) << page.body.constData();

    // A user name is outside text: it is shown, never run.
    crm.setQuery(QStringLiteral("userName=%3Cscript%3Ex%3C/script%3E"));
    EXPECT_FALSE(Fetch(crm).body.contains("<script>"));

    // An address the scenario does not name is not the service's.
    QUrl other = crm;
    other.setPath(QStringLiteral("/etc/passwd"));
    const Answer missing = Fetch(other);
    EXPECT_EQ(missing.status, 404);
    // The refusal must not repeat the requested path either.
    EXPECT_FALSE(missing.body.contains("passwd"));
    // Only reading.
    EXPECT_EQ(Fetch(crm, {}, "POST").status, 405);
}

TEST_F(ServiceTest, ClientApiAnswersOnlyTheLoggedInAgentsToken)
{
    LogIn();
    // The first three requests differ only in the token: none, a wrong one, the right one. The
    // command stays the same and is a known one, so the change from 401 to 200 is due to the token
    // alone.
    EXPECT_EQ(Fetch(ApiUrl(QStringLiteral("getCustomerMonitor"))).status, 401);
    EXPECT_EQ(Fetch(ApiUrl(QStringLiteral("getCustomerMonitor")), {{"token", "tok-other"}}).status, 401);
    EXPECT_EQ(Fetch(ApiUrl(QStringLiteral("getCustomerMonitor")), m_token).status, 200);
    // With the right token an unknown command gives 404, which keeps "not allowed" apart from "no
    // such command".
    EXPECT_EQ(Fetch(ApiUrl(QStringLiteral("dropTables")), m_token).status, 404);
}

TEST_F(ServiceTest, VisitorRecordsAreTheEarlierChatsThenTheMessagesPlayedSince)
{
    LogIn();
    // The chat has to be opened first, because the message that follows belongs to c1.
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("opens")));
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("writes")));
    const Answer answer = Fetch(ApiUrl(QStringLiteral("getVisitorRecord"),
                                       {{"staticid", "st1"}, {"vid", "v1"}, {"chatid", "c1"}}), m_token);
    ASSERT_EQ(answer.status, 200) << answer.body.constData();
    const QJsonArray list = List(answer);
    // One line comes from visitorHistory of st1 and one from the "writes" event.
    ASSERT_EQ(list.size(), 2) << answer.body.constData();
    EXPECT_EQ(list.at(0).toObject().value("msg").toString(), QStringLiteral("上次的回答"));
    // In these records "customer" is the agent's side: the scenario's line by 林晓, agent 8001, is
    // marked this way, while the visitor's lines say "visitor".
    EXPECT_EQ(list.at(0).toObject().value("from").toString(), QStringLiteral("customer"));
    EXPECT_EQ(list.at(1).toObject().value("msg").toString(), QStringLiteral("你好"));
    // The event gives only the sender v1 and no name. The name comes from the card of st1, the
    // static id under which v1 opened the chat.
    EXPECT_EQ(list.at(1).toObject().value("name").toString(), QStringLiteral("王先生"));
    EXPECT_EQ(list.at(1).toObject().value("chatId").toString(), QStringLiteral("c1"));

    // The answer names the visitor as the client does, for the page's heading.
    EXPECT_EQ(QJsonDocument::fromJson(answer.body).object().value("visitorName").toString(), QStringLiteral("王先生"));

    // A visitor the service knows nothing of has an empty history.
    EXPECT_TRUE(List(Fetch(ApiUrl(QStringLiteral("getVisitorRecord"), {{"staticid", "st9"}, {"vid", "v9"}}),
                           m_token)).isEmpty());
}

// An earlier chat of the agent: its lines are among the visitor's earlier
// chats and are its record as well; the history answers each once, the
// visitor's other chats before it.
TEST_F(ServiceTest, AnEarlierChatsRecordTellsEachLineOnce)
{
    LogIn();
    // Asked twice, so that an answer which added lines to what the service keeps would show up as
    // a longer list the second time.
    for (int asked = 0; asked < 2; ++asked) {
        const Answer answer = Fetch(ApiUrl(QStringLiteral("getVisitorRecord"),
                                           {{"staticid", "st3"}, {"vid", "v3"}, {"chatid", "p5"}}), m_token);
        ASSERT_EQ(answer.status, 200) << answer.body.constData();
        QStringList lines;
        for (const QJsonValue& entry : List(answer)) {
            const QJsonObject line = entry.toObject();
            // Speaker and text are joined into one string, so a single list comparison checks
            // order, number, speaker and wording.
            lines << line.value("from").toString() + ":" + line.value("msg").toString();
        }
        // Three lines are expected: one of p4 and two of p5. Chat p5 is in pastChats as well as in
        // the visitor's history; counting its two lines from both sources would give five.
        EXPECT_EQ(lines, (QStringList{QStringLiteral("visitor:另一次"), QStringLiteral("visitor:退款多久能到账？"),
                                      QStringLiteral("customer:原路退回。")}))
            << lines.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(ServiceTest, VisitorTrackIsTheEarlierPagesThenThePageTheVisitorIsOn)
{
    LogIn();
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("arrives")));
    const Answer answer = Fetch(ApiUrl(QStringLiteral("getVisitorTrack"), {{"staticid", "st1"}, {"vid", "v1"}}), m_token);
    const QJsonArray list = List(answer);
    // One page is from visitorTracks, the other is the chatUrl of the "arrives" event, which comes
    // last as the current page.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(QJsonDocument::fromJson(answer.body).object().value("visitorName").toString(), QStringLiteral("王先生"));
    // A visitor without a card: the display name his chat row and visitor row show, not his id.
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("colleague-chat")));
    // The expected name is read from the client's cache and not written out, so the test demands
    // that both sides agree, whatever form the name takes.
    const QString shown = DbUiService::GetInstance()->CacheService()->GetDisplayName(QStringLiteral("v2"));
    // Without this check two empty names would count as agreement in the comparison below.
    ASSERT_FALSE(shown.isEmpty());
    const Answer other = Fetch(ApiUrl(QStringLiteral("getVisitorTrack"), {{"staticid", "st2"}, {"vid", "v2"}}), m_token);
    EXPECT_EQ(QJsonDocument::fromJson(other.body).object().value("visitorName").toString(), shown) << other.body.constData();
    EXPECT_EQ(list.at(0).toObject().value("title").toString(), QStringLiteral("产品列表"));
    EXPECT_EQ(list.at(1).toObject().value("url").toString(), QStringLiteral("http://www.example.com/item.html"));
}

TEST_F(ServiceTest, ColleagueMonitorHoldsEveryAgentWithPresenceAndOpenChats)
{
    LogIn();
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("opens")));
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("colleague-chat")));
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("away")));
    const QJsonArray list = List(Fetch(ApiUrl(QStringLiteral("getCustomerMonitor")), m_token));
    // The logged-in agent 8001 and the colleagues 8002 and 8003. Counting the list before it goes
    // into the map matters, since the map would hide a repeated userid.
    ASSERT_EQ(list.size(), 3);
    // Keyed by userid because the order of the agents is not part of what is tested.
    QMap<QString, QJsonObject> agents;
    for (const QJsonValue& agent : list)
        agents.insert(agent.toObject().value("userid").toString(), agent.toObject());
    EXPECT_EQ(agents.value("8001").value("name").toString(), QStringLiteral("林晓"));
    EXPECT_EQ(agents.value("8001").value("departmentName").toString(), QStringLiteral("售前组"));
    // Numbers come as strings. Chat c1 belongs to 8001 and c2 to 8002, so each has one.
    EXPECT_EQ(agents.value("8001").value("chats").toString(), QStringLiteral("1"));
    // The "away" event moved 8002 from 1 to 3; the colleague list of the scenario still says 1, so
    // the live value must win.
    EXPECT_EQ(agents.value("8002").value("state").toString(), QStringLiteral("3"));
    EXPECT_EQ(agents.value("8002").value("chats").toString(), QStringLiteral("1"));
    EXPECT_EQ(agents.value("8003").value("state").toString(), QStringLiteral("4"));
    // The scenario gives 8001 no status; "1" follows from being logged in.
    EXPECT_EQ(agents.value("8001").value("state").toString(), QStringLiteral("1"));

    // The agent's own presence as he set it; a colleague forced offline is offline.
    QSignalSpy presence(IProtocolAgent::GetInstance(), &IProtocolAgent::S_CustomerPresenceChanged);
    IProtocolAgent::GetInstance()->SetUserState(E_PRESENCE_BUSY);
    IProtocolAgent::GetInstance()->DoLogoutSystem(QStringLiteral("8002"));
    // Answered in the order asked: the presence comes last.
    ASSERT_TRUE(presence.wait(TvTestTime::Scaled(5000)));
    // Emptied so that a state from the first answer cannot pass for one in the second.
    agents.clear();
    for (const QJsonValue& agent : List(Fetch(ApiUrl(QStringLiteral("getCustomerMonitor")), m_token)))
        agents.insert(agent.toObject().value("userid").toString(), agent.toObject());
    // E_PRESENCE_BUSY reaches the monitor as "2". The colleague logged out by force gets "4", the
    // value 8003 has had from the start.
    EXPECT_EQ(agents.value("8001").value("state").toString(), QStringLiteral("2"));
    EXPECT_EQ(agents.value("8002").value("state").toString(), QStringLiteral("4"));
}

TEST_F(ServiceTest, PagesOfTheClientsOwnFilesAskTheApiAcrossOriginsOnlyFromThem)
{
    LogIn();
    // Asks as a browser does before a cross-origin request with a custom header: OPTIONS, naming
    // the "token" header without sending one. The service must therefore answer it without a
    // token. "null" is the origin browsers send for pages opened from local files.
    const Answer preflight =
        Fetch(ApiUrl(QStringLiteral("getVisitorTrack")),
              {{"Origin", "null"}, {"Access-Control-Request-Method", "GET"}, {"Access-Control-Request-Headers", "token"}},
              "OPTIONS");
    EXPECT_EQ(preflight.status, 204);
    EXPECT_EQ(preflight.headers.value("access-control-allow-origin"), QByteArray("null"));
    EXPECT_TRUE(preflight.headers.value("access-control-allow-headers").contains("token"));
    // An http origin gets no allow header, and without it a browser does not let the asking page
    // read the answer.
    const Answer foreign = Fetch(ApiUrl(QStringLiteral("getVisitorTrack")), {{"Origin", "http://evil.example"}});
    EXPECT_FALSE(foreign.headers.contains("access-control-allow-origin"));
}

TEST_F(ServiceTest, ThePageAddressOfTheApiLeadsToTheServicesPage)
{
    LogIn();
    // Unlike the addresses from ApiUrl, this one has a command but no userid, and it is fetched
    // without a token. It leads to a page and not to data.
    QUrl page(CompanyAddress("clientApiURL"));
    page.setQuery(QStringLiteral("cmd=getVisitorTrack"));
    const Answer answer = Fetch(page);
    EXPECT_EQ(answer.status, 302);
    // The folder is clientPages of the scenario. The spelling "vistorTrack" is the file's real
    // address and is used again below, so correcting it in one place breaks the test.
    EXPECT_EQ(answer.headers.value("location"), QByteArray("/api/html/Investment/vistorTrack.html"));
    QUrl file = page;
    file.setQuery(QString());
    file.setPath(QStringLiteral("/api/html/Investment/vistorTrack.html"));
    const Answer served = Fetch(file);
    EXPECT_EQ(served.status, 200);
    // Any page could answer 200; "trackObj" ties the body to the track page. The failure text is
    // cut to the first 200 bytes.
    EXPECT_TRUE(served.body.contains("trackObj")) << served.body.left(200).constData();
    // The three ".." steps climb out of the page folder towards the scenario file, which must not
    // be handed out.
    file.setPath(QStringLiteral("/api/html/Investment/../../../scenario/demo.json"));
    EXPECT_EQ(Fetch(file).status, 404);
}

TEST_F(ServiceTest, ARequestForAnotherHostNameIsRefused)
{
    // A page elsewhere that points its own name at the loopback address gets nothing.
    QTcpSocket socket;
    // A plain socket is used because the connection goes to loopback while the Host header names
    // another machine; Fetch would take both from one URL. The path is one the site serves, so the
    // 403 is about the host.
    socket.connectToHost(QHostAddress::LocalHost, ServiceSite::GetInstance()->Port());
    ASSERT_TRUE(socket.waitForConnected(TvTestTime::Scaled(5000)));
    socket.write("GET /crm/login HTTP/1.1\r\nHost: evil.example\r\n\r\n");
    QByteArray answer;
    // Reads in slices of 10 ms so that control keeps returning to WaitFor. It ends with the blank
    // line after the headers or with the disconnect. The data is read before the state is looked
    // at, so the last bytes before a close are still collected.
    TvTestTime::WaitFor([&] {
        socket.waitForReadyRead(10);
        answer += socket.readAll();
        return answer.contains("\r\n\r\n") || socket.state() == QAbstractSocket::UnconnectedState;
    }, 5000);
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 403")) << answer.constData();
}

// Does not use the fixture, because the listen address has to name a port that is already taken
// when the scenario loads. It therefore sets up its own home and resets the shared state before
// and after.
TEST(ServiceSiteTest, ABusyPortGivesAFreeOneAndTheAddressesFollow)
{
    TestSupport::ScopedHome home;
    TvprotoTesting::Reset();
    // Stays in scope and keeps its port for the whole test; closing it early would let the site
    // have the port the scenario names.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    const QByteArray listen = "127.0.0.1:" + QByteArray::number(taken.serverPort());
    ASSERT_TRUE(TvprotoTesting::LoadScenario(ServiceScenario(listen)));
    ServiceSite* site = ServiceSite::GetInstance();
    ASSERT_TRUE(site->IsServing());
    EXPECT_NE(site->Port(), taken.serverPort());
    // The address still carries the taken port as the scenario wrote it. Served must return it
    // with the port the site really got, or links from the scenario would lead to the other
    // listener.
    EXPECT_EQ(QUrl(site->Served(QStringLiteral("http://") + QString::fromLatin1(listen) + QStringLiteral("/crm/login")))
                  .port(),
              site->Port());
    // A scenario without a web side serves nothing, and the port is free again.
    const quint16 port = site->Port();
    ASSERT_TRUE(TvprotoTesting::LoadScenario(TvprotoTestScenario()));
    EXPECT_FALSE(site->IsServing());
    QTcpServer again;
    // Binding succeeds only if the site has really closed its listener, not merely reported that
    // it stopped.
    EXPECT_TRUE(again.listen(QHostAddress::LocalHost, port));
    TvprotoTesting::Reset();
}

TEST(ServiceSiteTest, NothingIsServedOutsideTheLoopbackInterface)
{
    TestSupport::ScopedHome home;
    TvprotoTesting::Reset();
    // The first means all interfaces and the second is an address outside loopback. The third is
    // loopback but names no port, and is not served either.
    for (const QByteArray& listen : {QByteArray("0.0.0.0:0"), QByteArray("192.0.2.10:8080"), QByteArray("127.0.0.1")}) {
        SCOPED_TRACE(listen.constData());
        // The scenario itself still has to load; only its web side stays off.
        ASSERT_TRUE(TvprotoTesting::LoadScenario(ServiceScenario(listen)));
        EXPECT_FALSE(ServiceSite::GetInstance()->IsServing());
    }
    TvprotoTesting::Reset();
}

TEST_F(ServiceTest, AVisitorsCardNamesTheVisitorAndReachesTheStoresBeforeTheAgent)
{
    LogIn();
    QSignalSpy cards(IProtocolAgent::GetInstance(), &IProtocolAgent::S_GetVisitorInfoResult);
    IProtocolAgent::GetInstance()->GetVisitorInfo(QStringLiteral("st1"));
    ASSERT_TRUE(cards.wait(TvTestTime::Scaled(5000)));
    // The signal carries the static id first and the card second.
    const UICardInfo card = cards.at(0).at(1).value<UICardInfo>();
    EXPECT_EQ(card.VisitorStaticId(), QStringLiteral("st1"));
    EXPECT_EQ(card.Name(), QStringLiteral("王先生"));
    EXPECT_EQ(card.Mobile(), QStringLiteral("13800000000"));
    EXPECT_EQ(card.CreateUserId(), QStringLiteral("8004"));
    // A card the service keeps has its id.
    EXPECT_FALSE(card.Id().isEmpty());
    // Looked up straight after the signal was caught: by then the card must already be in the
    // client's store. The cast relies on the key "UICARDINFO" yielding a UICardInfo.
    auto* stored = static_cast<UICardInfo*>(DbUiService::GetInstance()->VisitorService()->GetVisitorCardByUserId(
        QStringLiteral("st1"), QStringLiteral("UICARDINFO"), nullptr));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Name(), QStringLiteral("王先生"));

    // A visitor without a card: an empty card of that visitor.
    cards.clear();
    IProtocolAgent::GetInstance()->GetVisitorInfo(QStringLiteral("st2"));
    ASSERT_TRUE(cards.wait(TvTestTime::Scaled(5000)));
    const UICardInfo none = cards.at(0).at(1).value<UICardInfo>();
    EXPECT_EQ(none.VisitorStaticId(), QStringLiteral("st2"));
    EXPECT_TRUE(none.Name().isEmpty());
    // The empty id tells a placeholder for an unknown visitor from a kept card, which has one as
    // checked above.
    EXPECT_TRUE(none.Id().isEmpty());
}

TEST_F(ServiceTest, AChatOpensWithTheVisitorsCardAndTheCardFollows)
{
    LogIn();
    QSignalSpy chats(IProtocolAgent::GetInstance(), &IProtocolAgent::S_CreateTempChat);
    QSignalSpy cards(IProtocolAgent::GetInstance(), &IProtocolAgent::S_GetVisitorInfoResult);
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("opens")));
    // Checked without waiting: the chat must have been announced by the time FireEvent returns,
    // with the card already inside it.
    ASSERT_EQ(chats.count(), 1);
    const UIChatInfo chat = chats.at(0).at(0).value<UIChatInfo>();
    ASSERT_NE(chat.GetVisitorInfo(), nullptr);
    ASSERT_NE(chat.GetVisitorInfo()->CardInfo(), nullptr);
    EXPECT_EQ(chat.GetVisitorInfo()->CardInfo()->Name(), QStringLiteral("王先生"));
    EXPECT_EQ(DbUiService::GetInstance()->CacheService()->GetDisplayName(chat.GetVisitorInfo()), QStringLiteral("王先生"));
    // QSignalSpy::wait counts only signals that arrive while it waits, so the card must come as a
    // separate step after the chat.
    ASSERT_TRUE(cards.wait(TvTestTime::Scaled(5000)));
    EXPECT_EQ(cards.at(0).at(0).toString(), QStringLiteral("st1"));
    // A visitor the service has no card of gets none pushed.
    cards.clear();
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("colleague-chat")));
    // The answer delay of the scenario is 1 ms, so 100 ms leaves ample time for an unwanted card
    // to turn up.
    EXPECT_FALSE(cards.wait(TvTestTime::Scaled(100)));
}

TEST_F(ServiceTest, CompanyPhrasesHangBelowTheCompanyRootAndAReloadReplacesThem)
{
    // Created before the login, since the phrases may be announced while LogIn is still waiting.
    // For the same reason the count is polled below; QSignalSpy::wait would miss a signal already
    // received.
    QSignalSpy loaded(IProtocolAgent::GetInstance(), &IProtocolAgent::S_SetCommonWordinfo);
    LogIn();
    // After the login the client hears that the company's phrases are there.
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return loaded.count() == 1; }, 5000));
    EXPECT_EQ(loaded.at(0).at(0).toString(), QStringLiteral("-1"));
    DbUiCommonWordService* phrases = DbUiService::GetInstance()->CommonWordService();
    UICommonWordInfo* root = phrases->CompanyCommonWordInfo();
    ASSERT_NE(root, nullptr);
    // The scenario has no entry of this id. The root is added above its phrases, so cp1 has
    // "company" as parent and cp11 has cp1.
    EXPECT_EQ(root->Id(), QStringLiteral("company"));
    EXPECT_FALSE(root->Title().isEmpty());
    ASSERT_EQ(root->ChildList().size(), 1);
    EXPECT_EQ(root->ChildList().at(0)->Pid(), QStringLiteral("company"));
    EXPECT_EQ(root->ChildList().at(0)->ChildList().at(0)->Pid(), QStringLiteral("cp1"));

    IProtocolAgent::GetInstance()->GetCommonWord(QStringLiteral("-1"));
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return loaded.count() == 2; }, 5000));
    // The root is fetched again and the earlier pointer is left alone, because the reload replaces
    // the phrases.
    UICommonWordInfo* reloaded = phrases->CompanyCommonWordInfo();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->Id(), QStringLiteral("company"));
    // Still one child: had the reload appended, cp1 would be there twice.
    EXPECT_EQ(reloaded->ChildList().size(), 1);
}

// Runs against the demo scenario as it lies beside the binaries, so an address added to the demo
// without a page for it fails here.
TEST(DemoServiceTest, EveryPageAddressOfTheDemoIsAPageOfTheStandIn)
{
    TestSupport::ScopedHome home;
    TvprotoTesting::Reset();
    const QByteArray demo = TestSupport::ReadAll(TestSupport::BinDir() + QStringLiteral("/scenario/demo.json"));
    ASSERT_TRUE(TvprotoTesting::LoadScenario(demo));
    ASSERT_TRUE(ServiceSite::GetInstance()->IsServing());
    for (const char* user : {"8001", "8002"}) {
        SCOPED_TRACE(user);
        // The demo's passwords are "demo" followed by the user id, for example demo8001.
        SessionService::GetInstance()->SetUserPass(QLatin1String(user), QStringLiteral("demo") + QLatin1String(user));
        SessionService::GetInstance()->Login();
        ASSERT_TRUE(TvTestTime::WaitFor([] { return SessionService::GetInstance()->Status() == E_LOGIN_ONLINE; },
                                        5000));
        // Each of the five addresses is tried for both users, ten pages in all, since the company
        // addresses are read anew after each login.
        for (const char* key : {"consoleLoginURL", "crmLoginURL", "recordLoginURL", "reportLoginURL",
                                "visitorLoginURL"}) {
            const Answer page = Fetch(QUrl(CompanyAddress(key)));
            EXPECT_EQ(page.status, 200) << key;
            // A status of 200 alone would accept a page without a name; the title must not be
            // empty.
            EXPECT_FALSE(page.body.contains("<title></title>")) << key;
        }
    }
    TvprotoTesting::Reset();
}

} // namespace
