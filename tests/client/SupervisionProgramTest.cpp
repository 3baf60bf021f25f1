// The real client in both window styles, with a hand in it that goes through
// every right-gated supervision action (edition 4 also forcing a colleague
// offline from the colleague-monitor page): an agent without the right is refused
// with the tip and sends nothing; an agent with it gets the action done, sees
// a colleague's chat with its earlier messages (lines of 5,000 characters
// among them, inside the view) and a new one as it arrives,
// after a take-over (edition 4) has it as his own chat with the lines he saw,
// each once, watches the right-clicked row of the chat monitor once its copy
// menu closes though a chat above it ended meanwhile (edition 4), and
// (editions 1 to 3) opens the lock and phrase windows from the menu.
#include "ClientProgramSupport.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace ClientProgram;

const QString kSupervisionProbe = QStringLiteral("tv_client_supervision_probe");
const QString kRefused = QStringLiteral("您没有该操作的权限！");

QByteArray SupervisionScenario(const QStringList& permissions)
{
    QByteArray scenario = R"({"loginDelayMs": 20, "answerDelayMs": 1,
  "accounts": [{"id": "8001", "password": "demo8001", "token": "t-8001",
                "agent": {"nickName": "小林", "realName": "林晓", "companyId": "1001"},
                "permissions": [PERMISSIONS]}],
  "departments": [{"departmentId": "g1", "departmentName": "售前组"}],
  "colleagues": [{"userId": "8002", "realName": "周宁", "nickName": "阿周", "departmentId": "g1",
                  "departmentName": "售前组", "status": "1"}],
  "sites": [{"siteId": "s1", "siteName": "官网"}],
  "visitors": [
    {"vid": "v7001", "staticId": "st7001", "siteId": "s1", "status": "2", "customerId": "8002"},
    {"vid": "v7003", "staticId": "st7003", "siteId": "s1", "status": "1", "visitor_ip": "192.0.2.3",
     "chatUrl": "http://shop.example/a"}],
  "chats": [
    {"chatId": "c7001", "vid": "v7001", "staticId": "st7001", "customerId": "8002", "customerName": "周宁",
     "siteId": "s1", "chat_type": "1", "visitorMsgCount": "2", "userMsgCount": "1",
     "messages": [
       {"type": "message", "fromUserId": "v7001", "msg": "这款有现货吗", "time": "2026-12-12 09:00:01"},
       {"type": "message", "fromUserId": "8002", "msg": "有的，今天能发", "time": "2026-12-12 09:00:09"},
       {"type": "message", "fromUserId": "v7001", "msg": "还有白色的吗", "time": "2026-12-12 09:00:30"},
       {"type": "message", "fromUserId": "v7001", "msg": "LONG_A", "time": "2026-12-12 09:00:41"},
       {"type": "message", "fromUserId": "8002", "msg": "LONG_B", "time": "2026-12-12 09:00:52"}]}],
  "events": [
    {"name": "c7001-later", "type": "message",
     "data": {"type": "message", "chatId": "c7001", "fromUserId": "v7001", "toUserId": "8002",
              "msg": "周末能到吗", "colleagueMessage": "0"}},
    {"name": "c7004-opens", "type": "chatOpen",
     "data": {"chatId": "c7004", "vid": "v7004", "staticId": "st7004", "customerId": "8002",
              "customerName": "周宁", "siteId": "s1", "chat_type": "1", "visitorMsgCount": "1"}},
    {"name": "c7004-writes", "type": "message",
     "data": {"type": "message", "chatId": "c7004", "fromUserId": "v7004", "toUserId": "8002",
              "msg": "c7004-visitor-line", "colleagueMessage": "0"}},
    MENU_ROW_EVENTS],
  "answers": {"default": {"code": "200", "reason": "ok", "body": ""}}
})";
    QStringList quoted;
    for (const QString& key : permissions)
        quoted << QLatin1Char('"') + key + QLatin1Char('"');
    scenario.replace("PERMISSIONS", quoted.join(QStringLiteral(", ")).toUtf8());
    // Three more of the colleague's chats, each of which can end on its own.
    QStringList menuRowEvents;
    for (const char* n : {"7005", "7006", "7007"}) {
        const QString id = QString::fromLatin1(n);
        menuRowEvents << QStringLiteral(R"({"name": "c%1-opens", "type": "chatOpen",
     "data": {"chatId": "c%1", "vid": "v%1", "staticId": "st%1", "customerId": "8002",
              "customerName": "周宁", "siteId": "s1", "chat_type": "1", "visitorMsgCount": "1"}},
    {"name": "c%1-ends", "type": "chatClose", "data": {"chatId": "c%1", "vid": "v%1", "closeType": "close"}})")
                             .arg(id);
    }
    scenario.replace("MENU_ROW_EVENTS", menuRowEvents.join(QStringLiteral(",\n    ")).toUtf8());
    // Two lines of 5,000 characters without a blank, as a pasted address or code.
    scenario.replace("LONG_A", QByteArray(5000, 'a'));
    scenario.replace("LONG_B", QByteArray(5000, 'b'));
    return scenario;
}

// The probe in the client on the scenario with these rights; the probe's
// line of each case: "tips=[...] sent=[...] <what it read>".
class ProbeRun
{
public:
    ProbeRun(const QString& program, const QStringList& permissions)
        : ProbeRun(program, SupervisionScenario(permissions), QProcessEnvironment())
    {
    }

    ProbeRun(const QString& program, const QByteArray& scenario, const QProcessEnvironment& extra)
    {
        const QString scenarioFile = m_data.path() + "/scenario.json";
        TestSupport::WriteAll(scenarioFile, scenario);
        QDir().mkpath(m_data.path() + "/TOVIRAIM");
        TestSupport::WriteAll(m_data.path() + "/TOVIRAIM/locSetting.conf",
                              "{\"currentaccount\": {\"username\": \"8001\", \"password\": \""
                                  + QByteArray("demo8001").toBase64()
                                  + "\", \"autologin\": \"1\", \"rememberpassword\": \"1\", \"state\": \"0\"}, "
                                    "\"accountlist\": []}");
        QProcessEnvironment env = extra;
        env.insert("TVPROTO_SCENARIO", scenarioFile);
        env.insert("APPDATA", m_data.path());
        m_client = std::make_unique<RunningClient>(env, program);
    }

    bool Started() { return m_client->Started(); }
    bool Done() const { return m_client->Errors().contains("supervision probe: done"); }

    QMap<QString, QString> Cases(QString* errors) const
    {
        *errors = QString::fromUtf8(m_client->Errors());
        QMap<QString, QString> cases;
        const QRegularExpression line(QStringLiteral("supervision probe: case (\\w+) (.*)"));
        for (const QString& text : errors->split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = line.match(text);
            if (match.hasMatch())
                cases.insert(match.captured(1), match.captured(2));
        }
        return cases;
    }

private:
    QTemporaryDir m_data;
    std::unique_ptr<RunningClient> m_client;
};

struct SupervisionRow
{
    const char* action;
    const char* command; // what the action sends when done; "" for none
    const char* withRight;    // what the probe reads with the right ("" to skip)
    const char* withoutRight; // and without it
    bool tipWithout;          // the refusal's tip is shown without the right
};

// One client start serves every row of a style and rights.
void CheckStyle(const QString& program, const QList<SupervisionRow>& rows)
{
    const QStringList all = {"AcceptChat", "TransChat", "InviteChat", "ShieldVisitor", "MonitorVisitorChat",
                             "chatMonitor"};
    const QStringList few = {"AcceptChat"};
    // The two clients run side by side: most of each run is the probe
    // waiting for what its actions bring.
    ProbeRun runWith(program, all);
    ProbeRun runWithout(program, few);
    ASSERT_TRUE(runWith.Started());
    ASSERT_TRUE(runWithout.Started());
    TvTestTime::WaitFor([&] { return runWith.Done() && runWithout.Done(); }, 120000);
    QString errorsWith;
    QString errorsWithout;
    const QMap<QString, QString> with = runWith.Cases(&errorsWith);
    const QMap<QString, QString> without = runWithout.Cases(&errorsWithout);
    ASSERT_TRUE(errorsWith.contains(QStringLiteral("supervision probe: done"))) << errorsWith.toStdString();
    ASSERT_TRUE(errorsWithout.contains(QStringLiteral("supervision probe: done"))) << errorsWithout.toStdString();
    for (const SupervisionRow& row : rows) {
        const QString action = QLatin1String(row.action);
        const QString done = with.value(action);
        const QString refused = without.value(action);
        const QString command = QLatin1String(row.command);
        SCOPED_TRACE(action.toStdString() + "\n with: " + done.toStdString() + "\n without: " + refused.toStdString());
        // With the right: done, and no refusal.
        EXPECT_FALSE(done.contains(kRefused));
        if (!command.isEmpty()) {
            EXPECT_TRUE(done.contains(QStringLiteral("sent=[") + command) || done.contains(QLatin1Char(',') + command));
        }
        EXPECT_TRUE(done.contains(QLatin1String(row.withRight)));
        // Without it: the tip (where the agent could start the action), nothing sent.
        EXPECT_TRUE(refused.contains(QStringLiteral("sent=[]")));
        if (row.tipWithout) {
            EXPECT_TRUE(refused.contains(QStringLiteral("tips=[") + kRefused + QLatin1Char(']')));
        }
        EXPECT_TRUE(refused.contains(QLatin1String(row.withoutRight)));
    }
}

TEST(SupervisionProgram, StandardWindowRefusesEveryGatedActionWithoutItsRightAndDoesItWithIt)
{
    CheckStyle(TestSupport::BinDir() + QLatin1Char('/') + kSupervisionProbe,
               {
                   {"watch", "DoExecSendMonitorChatCmd", "item=1", "item=0", true},
                   {"history", "", "earlier=1", "earlier=0", false},
                   // A watched chat's lines of 5,000 characters show, inside the view.
                   {"longline", "", "lines=2 wide=0", "lines=0 wide=0", false},
                   {"arriving", "", "new=1", "new=0", false},
                   // Without the right no watched chat is there to write into.
                   {"write", "DoExecSendMsgCmd", "", "", false},
                   {"invite", "DoExecConversationCmd", "", "", true},
                   {"block", "DoShieldVisitor", "", "", true},
                   // A colleague's new chat stays out of the supervisor's own list.
                   {"pushed", "", "item=0 page=0", "item=0 page=0", false},
                   {"lock", "", "shown=1 unlocked=1", "shown=1 unlocked=1", false},
                   {"phrases", "", "shown=1", "shown=1", false},
               });
}

TEST(SupervisionProgram, MerchantsWindowRefusesEveryGatedActionWithoutItsRightAndDoesItWithIt)
{
    Edition4ProgramDir program({QStringLiteral("ToviraClient_EP"), kSupervisionProbe});
    ASSERT_TRUE(program.IsValid());
    CheckStyle(program.Program(kSupervisionProbe),
               {
                   {"watch", "DoExecSendMonitorChatCmd", "item=1", "item=0", true},
                   {"history", "", "earlier=1", "earlier=0", false},
                   // A watched chat's lines of 5,000 characters show, inside the view.
                   {"longline", "", "lines=2 wide=0", "lines=0 wide=0", false},
                   {"arriving", "", "new=1", "new=0", false},
                   {"write", "DoExecSendMsgCmd", "", "", true},
                   {"takeover", "DoTransChat", "", "", true},
                   {"takenover", "", "own=1 watched=0 lines=1 twice=[]", "own=0 watched=1 lines=0 twice=[]", false},
                   {"invite", "DoExecConversationCmd", "", "", true},
                   {"block", "DoShieldVisitor", "", "", true},
                   // A pushed colleague's chat is listed in the chat monitor either
                   // way; only with the right does its row show the chat.
                   {"pushed", "", "item=0", "item=0 page=0", false},
                   {"pushedwatch", "DoExecSendMonitorChatCmd", "listed=1 page=1", "listed=1 page=0", true},
                   // A chat above the right-clicked row ends while the copy menu
                   // is open: the menu's row is the one watched once it closes.
                   {"menurows", "", "rows=3", "rows=3", false},
                   {"menurow", "DoExecSendMonitorChatCmd", "menu=1 gone=1 watched=clicked",
                    "menu=1 gone=1 watched=none", true},
                   {"offline", "DoLogoutSystem", "asked=1", "asked=0", true},
               });
}

// A visitor and the colleague named by a million characters each (the
// probe's letter U+946B), the visitor also known by a card, his chat among
// the colleague's.
QByteArray HugeNameScenario()
{
    QByteArray scenario = R"({"loginDelayMs": 20, "answerDelayMs": 1,
  "accounts": [{"id": "8001", "password": "demo8001", "token": "t-8001",
                "agent": {"nickName": "小林", "realName": "林晓", "companyId": "1001"},
                "permissions": ["AcceptChat", "TransChat", "InviteChat", "MonitorVisitorChat", "chatMonitor"]}],
  "departments": [{"departmentId": "g1", "departmentName": "售前组"}],
  "colleagues": [{"userId": "8002", "realName": "HUGE", "nickName": "HUGE", "departmentId": "g1",
                  "departmentName": "售前组", "status": "1"}],
  "sites": [{"siteId": "s1", "siteName": "官网"}],
  "visitors": [
    {"vid": "v9001", "staticId": "st9001", "siteId": "s1", "status": "2", "customerId": "8002",
     "customerName": "HUGE", "visitorName": "王HUGE"},
    {"vid": "v9002", "staticId": "st9002", "siteId": "s1", "status": "1", "visitorName": "李HUGE"}],
  "cards": {"st9001": {"name": "王HUGE"}},
  "chats": [
    {"chatId": "c9001", "vid": "v9001", "staticId": "st9001", "customerId": "8002", "customerName": "HUGE",
     "visitorName": "王HUGE", "siteId": "s1", "chat_type": "1", "visitorMsgCount": "1",
     "messages": [{"type": "message", "fromUserId": "v9001", "msg": "huge-name-line", "time": "2026-12-12 09:00:01"},
                  {"type": "message", "fromUserId": "8002", "msg": "好的", "time": "2026-12-12 09:00:09"}]},
    {"chatId": "c9002", "vid": "v9003", "staticId": "st9003", "customerId": "8002", "customerName": "HUGE",
     "siteId": "s1", "chat_type": "1", "visitorMsgCount": "1"}],
  "events": [],
  "answers": {"default": {"code": "200", "reason": "ok", "body": ""}}
})";
    scenario.replace("HUGE", QString(1 << 20, QChar(0x946B)).toUtf8());
    return scenario;
}

// The views of the merchants window hold a name only as far as they can show
// it: a name of a million characters reaches the monitor tables, the watched
// chat's page, its card and the labels as its head of at most 256 characters,
// so neither the page nor the chat waits for the rest; the chat's row still
// begins with the visitor's name.
TEST(SupervisionProgram, MerchantsWindowHandsEveryViewOnlyTheHeadOfAHugeName)
{
    Edition4ProgramDir program({QStringLiteral("ToviraClient_EP"), kSupervisionProbe});
    ASSERT_TRUE(program.IsValid());
    QProcessEnvironment env;
    env.insert(QStringLiteral("TV_PROBE_HUGE_NAMES"), QStringLiteral("1"));
    ProbeRun run(program.Program(kSupervisionProbe), HugeNameScenario(), env);
    ASSERT_TRUE(run.Started());
    TvTestTime::WaitFor([&] { return run.Done(); }, 120000);
    QString errors;
    const QMap<QString, QString> cases = run.Cases(&errors);
    ASSERT_TRUE(run.Done()) << errors.right(4000).toStdString();
    const QRegularExpression longest(QStringLiteral("longest=(\\d+) at=(\\S+)"));
    for (const char* name : {"hugechat", "hugevisitors"}) {
        const QString seen = cases.value(QLatin1String(name));
        SCOPED_TRACE(std::string(name) + ": " + seen.left(400).toStdString());
        const QRegularExpressionMatch match = longest.match(seen);
        ASSERT_TRUE(match.hasMatch());
        EXPECT_GT(match.captured(1).toInt(), 0);
        EXPECT_LE(match.captured(1).toInt(), 256) << match.captured(2).toStdString();
    }
    EXPECT_TRUE(cases.value(QStringLiteral("hugechat")).contains(QStringLiteral("head=1 line=1")))
        << cases.value(QStringLiteral("hugechat")).left(400).toStdString();
}

// An agent who may only take and hand over chats (the demo's 8002) takes no
// colleague's chat over: the take-over refuses him itself, though he may hand
// chats over, and the chat stays the colleague's.
TEST(SupervisionProgram, MerchantsWindowRefusesATakeOverToAnAgentWhoMayOnlyTakeAndHandOverChats)
{
    Edition4ProgramDir program({QStringLiteral("ToviraClient_EP"), kSupervisionProbe});
    ASSERT_TRUE(program.IsValid());
    ProbeRun run(program.Program(kSupervisionProbe), {"AcceptChat", "TransChat"});
    ASSERT_TRUE(run.Started());
    TvTestTime::WaitFor([&] { return run.Done(); }, 120000);
    QString errors;
    const QMap<QString, QString> cases = run.Cases(&errors);
    ASSERT_TRUE(run.Done()) << errors.toStdString();
    EXPECT_EQ(cases.value(QStringLiteral("takeover")).toStdString(),
              (QStringLiteral("tips=[") + kRefused + QStringLiteral("] sent=[] ")).toStdString());
    EXPECT_TRUE(cases.value(QStringLiteral("takenover")).startsWith(QStringLiteral("tips=[] sent=[] own=0 watched=1")))
        << cases.value(QStringLiteral("takenover")).toStdString();
}

} // namespace
