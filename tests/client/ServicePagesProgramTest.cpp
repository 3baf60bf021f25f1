// The real client with a hand in it (tv_client_pages_probe) on a scenario
// whose service plays its web side: the agent opens a chat's history, track
// and card, the phrase tree, edition 4's colleague-monitor page, every button
// that opens a web page of the service and a notice's web window. Each window
// style runs once on the test X display, where the page windows the buttons
// ask for are opened too, and once off-screen with the other page source
// ("isLoc"). Pictures stay in "shots/pages-<case>" beside the test program.
#include "ClientProgramSupport.h"
#include "ScreenshotSupport.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#ifdef TV_TEST_HAVE_X11
#include "X11WindowSearch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace {

using namespace ClientProgram;

// Used twice in Run: as a program to put into the folder and as the one that is started.
const QString kPagesProbe = QStringLiteral("tv_client_pages_probe");
// Must equal the "token" of account 8001 in PagesScenario. CheckPages looks for its absence, and
// with another text here that check would pass whatever the window showed.
const QByteArray kToken = "t-pages-secret-8001";

// The service's web side on a free loopback port ("127.0.0.1:0"): the
// company's addresses point at the port it gets.
QByteArray PagesScenario()
{
    // The checks below quote this text, so a change here needs one there. v1001 and v1003 have a
    // card and a search engine while v1005 has neither, which forces another source for its name.
    // Each visitor arrives before the chat that refers to it opens, for example v1001 at 200 and
    // c1001 at 500. Chat c2001 belongs to colleague 8002 and gives him the single chat that the
    // monitor page is expected to count.
    return R"({"loginDelayMs": 20, "answerDelayMs": 50,
  "accounts": [{"id": "8001", "password": "demo8001", "token": "t-pages-secret-8001",
    "agent": {"nickName": "小林", "realName": "林晓", "companyId": "1001", "departmentId": "g1"},
    "permissions": ["AcceptChat", "TransChat", "InviteChat", "MonitorVisitorChat", "visitorCard", "leaveMessage",
                    "registryForm", "chatMonitor"],
    "mobileHidden": "1", "mobileHiddenTime": "0",
    "companyConfig": {"companyName": "示例科技",
      "clientApiURL": "http://127.0.0.1:0/api/client",
      "consoleLoginURL": "http://127.0.0.1:0/console/login",
      "crmLoginURL": "http://127.0.0.1:0/crm/login",
      "recordLoginURL": "http://127.0.0.1:0/record/login",
      "reportLoginURL": "http://127.0.0.1:0/report/login",
      "visitorLoginURL": "http://127.0.0.1:0/visitor/login"}}],
  "departments": [{"departmentId": "g1", "departmentName": "售前组"}],
  "chats": [{"chatId": "c2001", "vid": "v2001", "staticId": "st2001", "customerId": "8002", "customerName": "周宁"}],
  "colleagues": [
    {"userId": "8002", "realName": "周宁", "departmentId": "g1", "departmentName": "售前组", "status": "1"},
    {"userId": "8005", "realName": "郑凯", "departmentId": "g1", "departmentName": "售前组", "status": "3"}],
  "visitorColumns": [
    {"id": "c1", "colName": "name", "selfText": "姓名", "colType": "0", "hidden": "1", "sortIndex": 1},
    {"id": "c2", "colName": "mobile", "selfText": "手机", "colType": "0", "hidden": "1", "sortIndex": 2},
    {"id": "c3", "colName": "note", "selfText": "备注", "colType": "2", "hidden": "1", "sortIndex": 3}],
  "companyPhrases": [{"id": "cp1", "isdir": "1", "title": "问候",
                      "children": [{"id": "cp11", "isdir": "0", "title": "欢迎", "content": "您好"}]}],
  "webService": {"listen": "127.0.0.1:0", "clientApi": "/api/client", "clientPages": "/api/html/Investment/",
    "pages": {"/console/login": "管理中心", "/crm/login": "CRM", "/record/login": "对话记录",
              "/report/login": "数据分析", "/visitor/login": "过程诊断"},
    "pageParts": {"/ChatInfo/ChatInfo": "对话记录查询", "formManage": "表单管理", "leaveMsgMan": "留言管理",
                  "cardsMan": "访客名片", "/Visitor/VisitorFilter": "访客屏蔽", "/Console/Index": "控制台首页",
                  "home": "客户管理首页"}},
  "cards": {"st1001": {"name": "王先生", "mobile": "13800000000", "note": "老客户"},
            "st1003": {"name": "李女士", "mobile": "13911112222"}},
  "visitorHistory": {"st1001": [{"chatId": "c4801", "from": "visitor", "name": "王先生",
                                 "time": "2026-12-05 16:30:12", "msg": "上次的退货运费谁承担？"},
                                {"chatId": "c4801", "from": "visitor", "name": "王先生",
                                 "time": "2026-12-05 16:30:40", "msg": "我手机 13912345678，打不通就打 15800001111。"}]},
  "visitorTracks": {"st1001": [{"time": "2026-12-12 09:58:01", "title": "产品列表",
                                "url": "http://www.example.com/products.html"}]},
  "events": [
    {"name": "v1001", "type": "visitorArrive", "at": 200, "data": {"vid": "v1001", "staticId": "st1001",
      "visitor_location_city": "杭州", "chatUrl": "http://www.example.com/product.html", "searchEngineId": "1"}},
    {"name": "v1003", "type": "visitorArrive", "at": 250, "data": {"vid": "v1003", "staticId": "st1003",
      "visitor_location_city": "北京", "chatUrl": "http://shop.example.com/item.html", "searchEngineId": "3"}},
    {"name": "v1005", "type": "visitorArrive", "at": 300, "data": {"vid": "v1005", "staticId": "st1005",
      "visitor_location_city": "广州", "chatUrl": "http://shop.example.com/sale.html"}},
    {"name": "c1001", "type": "chatOpen", "at": 500, "data": {"chatId": "c1001", "vid": "v1001",
      "staticId": "st1001", "customerId": "8001", "customerName": "林晓", "visitor_location_city": "杭州",
      "searchEngineId": "1", "searching": "百度", "chat_type": "1"}},
    {"name": "c1003", "type": "chatOpen", "at": 700, "data": {"chatId": "c1003", "vid": "v1003",
      "staticId": "st1003", "customerId": "8001", "customerName": "林晓", "visitor_location_city": "北京",
      "searchEngineId": "3", "chat_type": "1"}},
    {"name": "c1005", "type": "chatOpen", "at": 900, "data": {"chatId": "c1005", "vid": "v1005",
      "staticId": "st1005", "customerId": "8001", "customerName": "林晓", "visitor_location_city": "广州",
      "chat_type": "1"}},
    {"name": "writes", "type": "message", "at": 1100, "data": {"type": "message", "chatId": "c1001",
      "fromUserId": "v1001", "toUserId": "8001", "msg": "这款支持七天退货吗？"}},
    {"name": "leave-word", "type": "leaveMessage", "data": {}}],
  "answers": {"default": {"code": "200", "reason": "ok", "body": ""}}
})";
}

// One run of the client: "merchants" picks the edition and with it the expected rows, monitor page
// and button order, and "isLoc" picks where the history and track pages come from.
struct PagesCase
{
    // Also the test's name suffix and part of the picture folder and file names, so it keeps to
    // letters, digits and underscores and has to be unique within its suite.
    const char* name;
    bool merchants;
    // Written as it stands into system.conf. With "1" the page addresses must start with "file:",
    // otherwise with "http:".
    const char* isLoc;
    bool onDisplay;
};

// Lets GoogleTest print the case by its name in a failure, where it would otherwise dump the bytes
// of the struct.
std::ostream& operator<<(std::ostream& out, const PagesCase& c)
{
    return out << c.name;
}

// What the probe told of one thing: the text after "pages probe: <what>: ".
QString PagesTold(const QByteArray& errors, const QString& what)
{
    // The colon after the name keeps similar names apart: asking for "monitor" looks for "pages
    // probe: monitor: ", which a line that begins "pages probe: monitor count: " does not contain.
    return LastTold(errors, QStringLiteral("pages probe: %1: ").arg(what));
}

// One output line taken apart by PageRequests. ExpectedTitle works from the address, while the
// page window is given the line itself.
struct PageRequest
{
    // Kept byte for byte, because the display test sends it on to the page window program
    // unchanged.
    QByteArray line;
    QString receiver;
    QUrl url;
};

// The page requests the client wrote for the page windows.
QList<PageRequest> PageRequests(const QByteArray& output)
{
    QList<PageRequest> requests;
    // Both ends are anchored, so a line with anything before "TV: " or after the last semicolon is
    // passed over. Group 1 is the receiver, whose name must end in "webprocess", and group 2 is
    // the Base64 body.
    static const QRegularExpression pattern(QStringLiteral("^TV: Sender:Tovira;Receiver:(\\w*webprocess);Body:(.*);$"));
    for (const QByteArray& line : output.split('\n')) {
        const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(line));
        if (!match.hasMatch())
            continue;
        // The body decodes to XML with the address in a "url" element below the root. If it does
        // not parse, the address stays empty and the request is still listed, so CheckPageRequests
        // fails on its host instead of losing the request.
        QDomDocument xml;
        xml.setContent(QByteArray::fromBase64(match.captured(2).toLatin1()));
        const QString address = xml.documentElement().firstChildElement(QStringLiteral("url")).text();
        requests.append({line, match.captured(1), QUrl(address)});
    }
    return requests;
}

// The title of the stand-in's page for an address: its kind, then the part.
QString ExpectedTitle(const QUrl& url)
{
    // Keys and titles repeat "pages" of the scenario's web service, and the next table repeats its
    // "pageParts". A title changed there has to be changed here too.
    static const QMap<QString, QString> kinds = {
        {QStringLiteral("/console/login"), QStringLiteral("管理中心")}, {QStringLiteral("/crm/login"), QStringLiteral("CRM")},
        {QStringLiteral("/record/login"), QStringLiteral("对话记录")},  {QStringLiteral("/report/login"), QStringLiteral("数据分析")},
        {QStringLiteral("/visitor/login"), QStringLiteral("过程诊断")}};
    static const QMap<QString, QString> parts = {
        {QStringLiteral("/ChatInfo/ChatInfo"), QStringLiteral("对话记录查询")}, {QStringLiteral("formManage"), QStringLiteral("表单管理")},
        {QStringLiteral("leaveMsgMan"), QStringLiteral("留言管理")},             {QStringLiteral("cardsMan"), QStringLiteral("访客名片")},
        {QStringLiteral("/Visitor/VisitorFilter"), QStringLiteral("访客屏蔽")},  {QStringLiteral("/Console/Index"), QStringLiteral("控制台首页")},
        {QStringLiteral("home"), QStringLiteral("客户管理首页")}};
    // Decoded fully because some keys contain slashes, which may arrive percent-encoded in the
    // query. A "url" value that is missing or not in the table gives an empty part.
    const QString part = parts.value(QUrlQuery(url).queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded));
    const QString kind = kinds.value(url.path());
    // For example, the path "/crm/login" with url=leaveMsgMan gives "CRM - 留言管理", while
    // "/report/login" without a known part gives just "数据分析".
    return part.isEmpty() ? kind : QStringLiteral("%1 - %2").arg(kind, part);
}

// Changes one value in the folder's system.conf by text replacement and reports whether the file
// now holds it. It can change a key that is there but cannot add one.
bool SetSystemValue(const QString& folder, const QByteArray& key, const QByteArray& value)
{
    const QString file = folder + QStringLiteral("/system.conf");
    QByteArray text = TestSupport::ReadAll(file);
    // Expects exactly one space on both sides of the colon. A file written with other spacing does
    // not match.
    const QRegularExpression pattern(QStringLiteral("\"%1\" : \"[^\"]*\"").arg(QString::fromLatin1(key)));
    QString updated = QString::fromUtf8(text);
    updated.replace(pattern, QStringLiteral("\"%1\" : \"%2\"").arg(QString::fromLatin1(key), QString::fromLatin1(value)));
    // Looks for the finished pair instead of counting replacements, so a value that was right
    // already counts as success. If the key is missing the pair is not found, the result is false
    // and the file is left unwritten.
    return updated.contains(QStringLiteral("\"%1\" : \"%2\"").arg(QString::fromLatin1(key), QString::fromLatin1(value)))
        && TestSupport::WriteAll(file, updated.toUtf8());
}

// Run starts the client and waits for the probe to finish. CheckPages and CheckPageRequests then
// read what it left in the error and standard output, so they make sense only after a Run without
// a fatal failure.
class ServicePagesTest : public ::testing::TestWithParam<PagesCase>
{
protected:
    // The probe in a program folder of its own, with the edition and page source of the case.
    void Run(const QByteArray& display)
    {
        const PagesCase& c = GetParam();
        // Made afresh for each case, because the next steps rewrite system.conf in this folder.
        m_program = std::make_unique<Edition4ProgramDir>(QStringList{QStringLiteral("ToviraClient_EP"), kPagesProbe});
        ASSERT_TRUE(m_program->IsValid());
        const QString folder = QFileInfo(m_program->Program()).absolutePath();
        // Both values have to be in the file before Start, since the client is launched with this
        // configuration and is not told of later changes.
        ASSERT_TRUE(SetSystemValue(folder, "ismedical", c.merchants ? "4" : "0"));
        ASSERT_TRUE(SetSystemValue(folder, "isLoc", c.isLoc));
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("TV_PAGES_PROBE_SHOTS"),
                     TestSupport::BinDir() + QStringLiteral("/../tests/shots/pages-") + QLatin1String(c.name));
        // An empty display name is how the off-screen suite calls this; the other suite passes the
        // name of its X display.
        ASSERT_TRUE(m_running.Start(display, PagesScenario(), m_program->Program(kPagesProbe), extra));
        RunningClient& client = m_running.Client();
        // Waits up to 120000 ms for the probe's last line. The whole error text goes into the
        // failure message, because it tells how far the probe came.
        ASSERT_TRUE(TvTestTime::WaitFor([&] { return client.Errors().contains("pages probe: done"); }, 120000))
            << client.Errors().constData();
        // The probe can reach "done" after giving up on a step, so this is checked apart. It is
        // not fatal: the checks that follow then show what is missing.
        EXPECT_FALSE(client.Errors().contains("pages probe: gave up")) << client.Errors().constData();
    }

    // Compares what the probe read from the windows with the scenario's data. All of it comes from
    // the error output, so the client is not asked again here.
    void CheckPages()
    {
        const PagesCase& c = GetParam();
        const QByteArray errors = m_running.Client().Errors();
        const QString history = PagesTold(errors, QStringLiteral("history"));
        // The visitor's earlier chat from the scenario, then the message of this session.
        EXPECT_TRUE(history.contains(QStringLiteral("上次的退货运费谁承担？"))) << history.toStdString();
        EXPECT_TRUE(history.contains(QStringLiteral("这款支持七天退货吗？"))) << history.toStdString();
        // The earlier texts could be there with one part of the page failed, so the page's own
        // "加载失败" notice is ruled out as well.
        EXPECT_FALSE(history.contains(QStringLiteral("加载失败"))) << history.toStdString();
        // The company hides mobile numbers: the history shows them as the chat does.
        EXPECT_TRUE(history.contains(QStringLiteral("我手机 139****5678，打不通就打 158****1111。"))) << history.toStdString();
        // 13912345678 has to appear as 139****5678: the first three and last four digits stay and
        // the middle four become stars. This line catches a second copy of the number left in full
        // beside the masked one.
        EXPECT_FALSE(history.contains(QStringLiteral("13912345678"))) << history.toStdString();
        // The product list is the earlier visit under "visitorTracks"; the second address is the
        // page v1001 was on when it arrived in this session.
        const QString track = PagesTold(errors, QStringLiteral("track"));
        EXPECT_TRUE(track.contains(QStringLiteral("产品列表"))) << track.toStdString();
        EXPECT_TRUE(track.contains(QStringLiteral("http://www.example.com/product.html"))) << track.toStdString();
        // The page came from where "isLoc" says: the client's own file or the service.
        const QString source = QLatin1String(c.isLoc) == QLatin1String("1") ? QStringLiteral("file:") : QStringLiteral("http:");
        EXPECT_TRUE(PagesTold(errors, QStringLiteral("history address")).startsWith(source)) << errors.constData();
        EXPECT_TRUE(PagesTold(errors, QStringLiteral("track address")).startsWith(source)) << errors.constData();

        // One "column=value" pair per visitor column of the scenario. Unlike in the history, the
        // mobile number is expected here in full.
        const QString card = PagesTold(errors, QStringLiteral("card"));
        for (const char* value : {"name=王先生", "mobile=13800000000", "note=老客户"})
            EXPECT_TRUE(card.contains(QString::fromUtf8(value))) << card.toStdString();

        // Brackets show the nesting: the root holds the folder 问候, which holds the phrase 欢迎.
        // After a reload the tree must read the same, which rules out entries lost or added twice.
        const QString phrases = PagesTold(errors, QStringLiteral("phrases"));
        EXPECT_TRUE(phrases.contains(QStringLiteral("公司常用语[问候[欢迎]]"))) << phrases.toStdString();
        EXPECT_EQ(Printable(PagesTold(errors, QStringLiteral("phrases reloaded"))), Printable(phrases));
        EXPECT_EQ(Printable(PagesTold(errors, QStringLiteral("phrase items reloaded"))), Printable(PagesTold(errors, QStringLiteral("phrase items"))));

        // The notice's web window shows the stand-in's page, not its address with the token.
        EXPECT_EQ(Printable(PagesTold(errors, QStringLiteral("web window title"))), "CRM - 留言管理") << errors.constData();
        const QString window = PagesTold(errors, QStringLiteral("web window"));
        // The part's name proves that the page itself arrived. The token is then looked for in the
        // same text, which would hold it if the address were shown.
        EXPECT_TRUE(window.contains(QStringLiteral("留言管理"))) << window.toStdString();
        EXPECT_FALSE(window.contains(QString::fromLatin1(kToken))) << window.toStdString();

        if (c.merchants)
            CheckMerchantsPages(errors);
    }

    // Checks that hold for the merchants edition alone: visitor names in the list, header and
    // transcript, then the colleague-monitor page before and after one agent is forced offline.
    void CheckMerchantsPages(const QByteArray& errors)
    {
        // Each visitor under the name of the service's card, with the search engine's picture.
        const QString rows = PagesTold(errors, QStringLiteral("rows"));
        // A row reads "visitor=name picture". The picture is compared up to its last underscore,
        // so the ending of the file name is left open. The searchEngineId values "1" and "3" must
        // lead to different pictures.
        EXPECT_TRUE(rows.contains(QStringLiteral("v1001=王先生 :/Resources/Ws/a_source_baidu_")))
            << rows.toStdString();
        EXPECT_TRUE(rows.contains(QStringLiteral("v1003=李女士 :/Resources/Ws/a_source_sogou_")))
            << rows.toStdString();
        // v1005 has no card, so its name has to begin with the city it arrived from. The group
        // takes everything up to the next space; if the row is missing the capture is empty and
        // the check below fails.
        const QRegularExpression third(QStringLiteral("v1005=(\\S+) "));
        const QString thirdName = third.match(rows).captured(1);
        EXPECT_TRUE(thirdName.startsWith(QStringLiteral("广州"))) << rows.toStdString();
        EXPECT_EQ(Printable(PagesTold(errors, QStringLiteral("header"))), "王先生");
        EXPECT_TRUE(PagesTold(errors, QStringLiteral("transcript")).contains(QStringLiteral("访客名称：王先生")))
            << errors.constData();

        const QString monitor = PagesTold(errors, QStringLiteral("monitor"));
        EXPECT_FALSE(monitor.contains(QStringLiteral("加载失败"))) << monitor.toStdString();
        // Each agent with the department, the presence and the chats the service held when the page loaded.
        for (const char* row : {"林晓\\s+售前组\\s+在线\\s+\\d\\s", "周宁\\s+售前组\\s+在线\\s+1\\s",
                                "郑凯\\s+售前组\\s+离开\\s+0\\s"})
            EXPECT_TRUE(monitor.contains(QRegularExpression(QString::fromUtf8(row)))) << row << "\n"
                                                                                        << monitor.toStdString();
        // Colleagues may be forced offline, the agent himself not.
        EXPECT_EQ(Printable(PagesTold(errors, QStringLiteral("monitor logout buttons"))), "8001=0 8002=1 8005=1");
        // 登录客服人数 counts the agents logged in; one forced offline leaves
        // the count, and his button no longer offers what is done.
        EXPECT_EQ(Printable(PagesTold(errors, QStringLiteral("monitor count"))), "3/3");
        // The probe answers this question for colleague 8002, whose button is the one that changes
        // below.
        EXPECT_EQ(Printable(PagesTold(errors, QStringLiteral("monitor logout asked"))), "确认强制该客服下线？");
        // Before the logout 8002 had a button to press and now he has none, while 8005 keeps his.
        // That shows that the right agent was taken offline.
        EXPECT_EQ(Printable(PagesTold(errors, QStringLiteral("monitor after logout buttons"))), "8002=0 8005=1");
        // Only the first number falls, from 3 to 2. The second counts all three agents, 8001, 8002
        // and 8005, whether logged in or not.
        EXPECT_EQ(Printable(PagesTold(errors, QStringLiteral("monitor after logout count"))), "2/3");
    }

    // Compares the whole sequence of page requests with the edition's buttons and returns it, so
    // that the display test can open the same pages.
    QList<PageRequest> CheckPageRequests()
    {
        const PagesCase& c = GetParam();
        const QList<PageRequest> requests = PageRequests(m_running.Client().Output());
        QStringList titles;
        for (const PageRequest& request : requests) {
            // The scenario's addresses carry port 0, which the service replaces with the one it
            // gets. A port of 0 would mean an address that was not replaced, and QUrl gives -1
            // when there is none; both fail the next check.
            EXPECT_EQ(request.url.host(), QStringLiteral("127.0.0.1")) << request.url.toString().toStdString();
            EXPECT_GT(request.url.port(), 0);
            titles << ExpectedTitle(request.url);
        }
        // Order and repeats count. The merchants edition asks for seven pages and the standard one
        // for nine, among them the console's home page twice, because two buttons lead to it.
        const QStringList expected = c.merchants
            ? QStringList{QStringLiteral("管理中心 - 控制台首页"), QStringLiteral("CRM - 访客名片"),
                          QStringLiteral("CRM - 留言管理"), QStringLiteral("对话记录 - 对话记录查询"),
                          QStringLiteral("CRM - 表单管理"), QStringLiteral("数据分析"), QStringLiteral("过程诊断")}
            : QStringList{QStringLiteral("CRM - 访客名片"), QStringLiteral("CRM - 留言管理"),
                          QStringLiteral("对话记录 - 对话记录查询"), QStringLiteral("CRM - 客户管理首页"),
                          QStringLiteral("管理中心 - 控制台首页"), QStringLiteral("过程诊断"), QStringLiteral("数据分析"),
                          QStringLiteral("管理中心 - 控制台首页"), QStringLiteral("管理中心 - 访客屏蔽")};
        EXPECT_EQ(Printable(titles), Printable(expected));
        return requests;
    }

    // Declared before m_running and therefore destroyed after it: the client goes before the
    // folder it was started from.
    std::unique_ptr<Edition4ProgramDir> m_program;
    ClientOnDisplay m_running;
};

// Together with kOffscreen this covers all four pairs of edition and page source, each once: what
// one list runs with "0" the other runs with "1".
const PagesCase kOnDisplay[] = {
    {"standard", false, "1", true},
    {"merchants", true, "0", true},
};

const PagesCase kOffscreen[] = {
    {"standard_service_pages", false, "0", false},
    {"merchants_local_pages", true, "1", false},
};

using ServicePagesProgram = ServicePagesTest;
using ServicePagesOffscreen = ServicePagesTest;

// Leaves out the page windows: the requests are compared by address, and none of the pages is
// opened.
TEST_P(ServicePagesOffscreen, PagesAreFilledFromTheScenarioAndEveryPageButtonAsksForAServicePage)
{
    // An ASSERT inside Run only returns from Run. The macro stops the test here as well, so the
    // checks do not work on a client that did not start.
    ASSERT_NO_FATAL_FAILURE(Run(QByteArray()));
    CheckPages();
    CheckPageRequests();
}

// Both suite names are aliases of one fixture class; the separate names let each suite have its
// own list of cases.
INSTANTIATE_TEST_SUITE_P(Sources, ServicePagesOffscreen, ::testing::ValuesIn(kOffscreen),
                         [](const ::testing::TestParamInfo<PagesCase>& info) { return std::string(info.param.name); });

#ifdef TV_TEST_HAVE_X11
TEST_P(ServicePagesProgram, PagesAreFilledAndEveryPageButtonOpensTheServicesPageInItsWindow)
{
    // Without the variable the test counts as skipped and not as failed, so the program can also
    // run on a machine without an X server.
    const QByteArray displayName = qgetenv("TV_XVFB_DISPLAY");
    if (displayName.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    ASSERT_NO_FATAL_FAILURE(Run(displayName));
    CheckPages();
    const QList<PageRequest> requests = CheckPageRequests();
    // With no requests the loop below would check nothing, so an empty list ends the test here.
    ASSERT_FALSE(requests.isEmpty());

    // Each request in the page window as the supervisor would route it: the
    // stand-in's page of that kind, no error, no token in what it shows.
    PageWindowProgram pages(QStringLiteral("TVWeb"), displayName);
    // One page window program takes all the requests in turn, on the same display the client ran
    // on.
    ASSERT_TRUE(pages.Started());
    TestDisplay screen(displayName);
    Display* display = screen.Get();
    ASSERT_NE(display, nullptr);
    QImage picture;
    for (const PageRequest& request : requests) {
        const QString title = ExpectedTitle(request.url);
        pages.Send(request.line);
        // Finds the window by its title, for up to 30000 ms, and gives 0 if none came. That is not
        // fatal; the "window &&" below then keeps the program from taking a picture of window 0.
        const unsigned long window = WaitForShownWindow(display, title.toUtf8(), 30000);
        EXPECT_NE(window, 0ul) << title.toStdString();
        // The title comes with the page; its paint a moment later.
        EXPECT_TRUE(window && TvTestTime::WaitFor([&] {
            // A new picture is taken on each try until it shows more than three colours, which a
            // window not painted yet does not. The last one stays in the outer variable for the
            // failure message and the kept shot.
            picture = WindowPicture(display, window);
            return ScreenshotSupport::SampledColours(picture, 4) > 3;
        }, 10000)) << title.toStdString() << ": the page window looks blank ("
                    << ScreenshotSupport::SampledColours(picture, 4) << " colours, " << picture.width() << "x"
                    << picture.height() << ")";
    }
    screen.Close();
    ASSERT_FALSE(picture.isNull());
    // The kept picture is that of the last request in the list: the visitor filter for the
    // standard edition, or the process diagnosis page for merchants.
    EXPECT_TRUE(ScreenshotSupport::KeepShot(
        picture, QStringLiteral("pages-%1-page-window.png").arg(QLatin1String(GetParam().name))));
}

INSTANTIATE_TEST_SUITE_P(Styles, ServicePagesProgram, ::testing::ValuesIn(kOnDisplay),
                         [](const ::testing::TestParamInfo<PagesCase>& info) { return std::string(info.param.name); });
#endif

} // namespace
