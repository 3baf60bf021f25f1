// The agent's chat commands in the real client, in both window styles, on a
// scenario of the stand-in: a hand inside the client (tv_client_commands_probe)
// transfers, closes and blocks chats, has automatic replies and the robot
// answer, takes a chat over and changes the password; the tests read what the
// agent sees afterwards (the list, the counts, the transcript, the next
// login). One client start serves every case of a window style. The pictures
// stay in "shots" beside the test program.
#include "ClientProgramSupport.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#ifdef TV_TEST_HAVE_X11
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using namespace ClientProgram;

const QString kCommandsProbe = QStringLiteral("tv_client_commands_probe");
// Two more chats than edition 4's recent list holds (50).
constexpr int kManyChats = 52;

// Each visitor N has a chat cN that opens, a first message "你好N" and a
// later one "还在吗N"; visitor 4 asks the robot twice.
QByteArray CommandsScenario()
{
    QByteArray visitors;
    QByteArray events;
    // Visitor 9 writes as the agent closes his chat.
    for (const int n : {1, 2, 3, 4, 5, 6, 9}) {
        const QByteArray id = QByteArray::number(n);
        if (n > 1) {
            visitors += ",\n";
            events += ",\n";
        }
        visitors += R"({"vid": "v)" + id + R"(", "staticId": "st)" + id + R"(", "siteId": "s1", "status": "1",
                        "visitor_ip": "192.0.2.)" + id + R"("})";
        events += R"({"name": "c)" + id + R"(-opens", "type": "chatOpen",
                      "data": {"chatId": "c)" + id + R"(", "vid": "v)" + id + R"(", "staticId": "st)" + id
            + R"(", "customerId": "8001", "customerName": "林晓", "siteId": "s1", "chat_type": "1",
                               "visitor_ip": "192.0.2.)" + id + R"("}},
                     {"name": "v)" + id + R"(-chatting", "type": "visitorStatus",
                      "data": {"vid": "v)" + id + R"(", "newStatus": "2", "oldStatus": "1"}},
                     {"name": "c)" + id + R"(-writes", "type": "message",
                      "data": {"chatId": "c)" + id + R"(", "fromUserId": "v)" + id + R"(", "toUserId": "8001",
                               "msg": "你好)" + id + R"(", "colleagueMessage": "0"}},
                     {"name": "c)" + id + R"(-writes-again", "type": "message",
                      "data": {"chatId": "c)" + id + R"(", "fromUserId": "v)" + id + R"(", "toUserId": "8001",
                               "msg": "还在吗)" + id + R"(", "colleagueMessage": "0"}})";
    }
    // The agent answers visitor 1 at another of his places.
    events += R"(,
        {"name": "c1-answered-elsewhere", "type": "message",
         "data": {"chatId": "c1", "fromUserId": "8001", "toUserId": "v1", "msg": "我在手机上回复您", "colleagueMessage": "0"}})";
    // Visitor 3 ends his chat.
    events += R"(,
        {"name": "c3-ends", "type": "chatClose", "data": {"chatId": "c3", "vid": "v3", "closeType": "1"}})";
    // Visitor 7 chats with the colleague 8002; the supervisor takes it over.
    visitors += R"(,
        {"vid": "v7", "staticId": "st7", "siteId": "s1", "status": "2", "visitor_ip": "192.0.2.7"})";
    events += R"(,
        {"name": "c7-opens", "type": "chatOpen",
         "data": {"chatId": "c7", "vid": "v7", "staticId": "st7", "customerId": "8002", "customerName": "周宁",
                  "siteId": "s1", "chat_type": "1", "visitor_ip": "192.0.2.7"}},
        {"name": "c7-writes", "type": "message",
         "data": {"chatId": "c7", "fromUserId": "v7", "toUserId": "8002", "msg": "你好7", "colleagueMessage": "0"}},
        {"name": "c7-answers", "type": "message",
         "data": {"chatId": "c7", "fromUserId": "8002", "toUserId": "v7", "msg": "我是周宁7", "colleagueMessage": "0"}},
        {"name": "c7-writes-again", "type": "message",
         "data": {"chatId": "c7", "fromUserId": "v7", "toUserId": "8002", "msg": "还在吗7", "colleagueMessage": "0"}})";
    // Visitor 8 asks the robot, then the agent writes and the visitor asks again.
    visitors += R"(,
        {"vid": "v8", "staticId": "st8", "siteId": "s1", "status": "1", "visitor_ip": "192.0.2.8"})";
    events += R"(,
        {"name": "c8-opens", "type": "chatOpen",
         "data": {"chatId": "c8", "vid": "v8", "staticId": "st8", "customerId": "8001", "customerName": "林晓",
                  "siteId": "s1", "chat_type": "1", "visitor_ip": "192.0.2.8"}},
        {"name": "c8-asks", "type": "message",
         "data": {"chatId": "c8", "fromUserId": "v8", "toUserId": "8001", "msg": "退货要几天", "colleagueMessage": "0"}},
        {"name": "c8-asks-again", "type": "message",
         "data": {"chatId": "c8", "fromUserId": "v8", "toUserId": "8001", "msg": "退货地址呢", "colleagueMessage": "0"}})";
    events += R"(,
        {"name": "c4-asks", "type": "message",
         "data": {"chatId": "c4", "fromUserId": "v4", "toUserId": "8001", "msg": "请问退货怎么处理", "colleagueMessage": "0"}},
        {"name": "c4-asks-again", "type": "message",
         "data": {"chatId": "c4", "fromUserId": "v4", "toUserId": "8001", "msg": "退货运费谁出", "colleagueMessage": "0"}})";
    return R"({"loginDelayMs": 20, "answerDelayMs": 20, "loginError": "用户名或密码错误",
        "accounts": [{"id": "8001", "password": "demo8001", "token": "t-8001",
                      "agent": {"nickName": "小林", "realName": "林晓", "companyId": "1001"},
                      "permissions": ["AcceptChat", "TransChat", "InviteChat", "SendFile", "ShieldVisitor",
                                      "KillChat", "MonitorVisitorChat"],
                      "summarizeOnClose": "2"}],
        "departments": [{"departmentId": "g1", "departmentName": "售前组"}],
        "colleagues": [{"userId": "8002", "realName": "周宁", "nickName": "阿周", "departmentId": "g1",
                        "departmentName": "售前组", "status": "1"}],
        "sites": [{"siteId": "s1", "siteName": "示例科技官网"}],
        "visitors": [)" + visitors + R"(],
        "robot": {"greeting": "您好，我是机器人小T", "delaySeconds": 0,
                  "replies": [{"keyword": "退货", "reply": "支持七天无理由退货。"}]},
        "events": [)" + events + R"(],
        "answers": {"default": {"code": "200", "reason": "ok", "body": ""}}})";
}

QString ShotsFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/shots");
    QDir().mkpath(folder);
    return folder;
}

// The value the probe told for "<key>=", up to the line's end.
QString CommandsTold(const QByteArray& errors, const QString& key)
{
    return LastTold(errors, QStringLiteral("commands probe: ") + key + QLatin1Char('='));
}

// The row of a visitor in the list the probe told: its state, or 0 when it has none.
int RowState(const QString& rows, const QString& vid)
{
    for (const QString& row : rows.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (row.section(QLatin1Char(':'), 0, 0) == vid)
            return row.section(QLatin1Char(':'), 1, 1).toInt();
    }
    return 0;
}

// Ctrl+Enter typed the way xdotool's "key" does: Ctrl goes up before Enter.
void QuickCtrlEnter(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    const KeyCode ctrl = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode enter = XKeysymToKeycode(display, XK_Return);
    XTestFakeKeyEvent(display, ctrl, True, CurrentTime);
    XTestFakeKeyEvent(display, enter, True, CurrentTime);
    XTestFakeKeyEvent(display, ctrl, False, CurrentTime);
    XTestFakeKeyEvent(display, enter, False, CurrentTime);
    XFlush(display);
}

struct Style
{
    const char* name;
    bool merchants;
};

void PrintTo(const Style& style, std::ostream* os)
{
    *os << style.name;
}

class CommandsProgram : public ::testing::TestWithParam<Style>
{
protected:
    void SetUp() override
    {
        m_display = qgetenv("TV_XVFB_DISPLAY");
        if (m_display.isEmpty())
            GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    }

    // The client with the hand started on the scenario in the style's program
    // folder, the hand going through the cases named.
    ::testing::AssertionResult Start(const Style& style, const QByteArray& scenario, const char* cases,
                                     QProcessEnvironment extra = QProcessEnvironment())
    {
        QString program = TestSupport::BinDir() + QLatin1Char('/') + kCommandsProbe;
        if (style.merchants) {
            m_edition4 = std::make_unique<Edition4ProgramDir>(QStringList{QStringLiteral("ToviraClient_EP"), kCommandsProbe});
            if (!m_edition4->IsValid())
                return ::testing::AssertionFailure() << "no edition 4 folder";
            program = m_edition4->Program(kCommandsProbe);
        }
        extra.insert("TV_COMMANDS_PROBE", QLatin1String(cases));
        extra.insert("TV_PROBE_SHOTS", ShotsFolder());
        return m_running.Start(m_display, scenario, program, extra);
    }

    // The hand's cases walked to their end; told: what it told on the way.
    ::testing::AssertionResult Walk(const Style& style, const QByteArray& scenario, const char* cases,
                                    QByteArray* told, const QProcessEnvironment& extra = QProcessEnvironment())
    {
        const ::testing::AssertionResult started = Start(style, scenario, cases, extra);
        if (!started)
            return started;
        RunningClient& client = m_running.Client();
        const bool done =
            TvTestTime::WaitFor([&] { return client.Errors().contains("commands probe: all done"); }, 120000);
        *told = client.Errors();
        if (!done)
            return ::testing::AssertionFailure() << "the hand did not get through: " << told->constData();
        return ::testing::AssertionSuccess();
    }

    // The same with the stand-in's protocol log (the commands the client
    // sent, what the service did) among what was told.
    ::testing::AssertionResult WalkLogged(const Style& style, const QByteArray& scenario, const char* cases,
                                          QByteArray* told)
    {
        QProcessEnvironment extra;
        extra.insert("QT_LOGGING_RULES", "tvproto.protocol.info=true");
        return Walk(style, scenario, cases, told, extra);
    }

    // The same, and when the client logged in.
    ::testing::AssertionResult Walk(const Style& style, const QByteArray& scenario, const char* cases,
                                    QByteArray* told, qint64* loggedInAt,
                                    const QProcessEnvironment& extra = QProcessEnvironment())
    {
        const ::testing::AssertionResult walked = Walk(style, scenario, cases, told, extra);
        if (!walked)
            return walked;
        *loggedInAt = CommandsTold(*told, "logged in at").toLongLong();
        if (*loggedInAt <= 0)
            return ::testing::AssertionFailure() << "no login told\n" << told->constData();
        return ::testing::AssertionSuccess();
    }

    QByteArray m_display;
    std::unique_ptr<Edition4ProgramDir> m_edition4;
    ClientOnDisplay m_running;
};

TEST_P(CommandsProgram, ChatCommandsTakeEffectInTheAgentsWindow)
{
    const Style style = GetParam();
    QProcessEnvironment extra;
    extra.insert("QT_LOGGING_RULES", "tvproto.protocol.info=true");
    // Taking a colleague's chat over exists in the merchants window only.
    ASSERT_TRUE(Start(style, CommandsScenario(),
                      style.merchants ? "transfer,close,block,closerace,autoreply,robot,robottyped,takeover,ctrlenter"
                                      : "transfer,close,block,closerace,autoreply,robot,robottyped,ctrlenter",
                      extra));
    RunningClient& client = m_running.Client();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return !CommandsTold(client.Errors(), "ctrlenter box").isEmpty(); }, 120000))
        << client.Errors().constData();
    const QByteArray told = client.Errors();

    // Transfer: the chat leaves the agent (ended for him, as transferred) and
    // is the colleague's; the visitor's later message does not reach him.
    EXPECT_EQ(RowState(CommandsTold(told, "transfer rows"), "v1"), 5) << told.constData();
    EXPECT_TRUE(CommandsTold(told, "transfer counts").contains("current=0/")) << told.constData();
    if (!style.merchants) {
        EXPECT_TRUE(CommandsTold(told, "transfer counts").contains("林晓(0个对话)")) << told.constData();
        EXPECT_TRUE(CommandsTold(told, "transfer counts").contains("周宁(1个对话)")) << told.constData();
        EXPECT_TRUE(CommandsTold(told, "transfer page").contains("您已经将对话转移给同事周宁")) << told.constData();
    } else {
        EXPECT_TRUE(CommandsTold(told, "transfer counts").contains("chats=0")) << told.constData();
    }
    EXPECT_TRUE(CommandsTold(told, "transfer page").contains("系统提示：对话已经转移，对话已结束")) << told.constData();
    EXPECT_EQ(RowState(CommandsTold(told, "transfer after rows"), "v1"), 5) << told.constData();
    EXPECT_FALSE(CommandsTold(told, "transfer after page").contains("还在吗1")) << told.constData();
    EXPECT_TRUE(told.contains("event c1-writes-again (message) not played")) << told.constData();

    // Close: the summary rule "2" asks first; "no" closes; the service ends
    // the chat, so the visitor's next message brings no row back.
    EXPECT_EQ(Printable(CommandsTold(told, "close asked")), "是否对该对话进行总结？") << told.constData();
    EXPECT_TRUE(told.contains("command DoExecCommChatMessageCmd(chatId=c2, action=1")) << told.constData();
    EXPECT_EQ(RowState(CommandsTold(told, "close rows"), "v2"), 0) << told.constData();
    EXPECT_EQ(RowState(CommandsTold(told, "close after rows"), "v2"), 0) << told.constData();
    EXPECT_TRUE(CommandsTold(told, "close after counts").contains("current=0/")) << told.constData();
    if (style.merchants) {
        EXPECT_TRUE(CommandsTold(told, "close after counts").contains("chats=0")) << told.constData();
    }
    EXPECT_TRUE(told.contains("event c2-writes-again (message) not played")) << told.constData();

    // A line that comes as the agent closes a chat, before the service took
    // the close, brings no row back.
    EXPECT_EQ(RowState(CommandsTold(told, "closerace rows"), "v9"), 0) << told.constData();
    EXPECT_TRUE(told.contains("command DoExecCommChatMessageCmd(chatId=c9, action=1")) << told.constData();

    // Block: the tip after the service's answer, the chat ended, the visitor
    // gone from the visitors and heard no more.
    EXPECT_EQ(Printable(CommandsTold(told, "block tip")), style.merchants ? "您已屏蔽该访客。" : "屏蔽访客成功！")
        << told.constData();
    EXPECT_TRUE(told.contains("command DoShieldVisitor(id=st3, ip=192.0.2.3, type=0")) << told.constData();
    EXPECT_EQ(RowState(CommandsTold(told, "block rows"), "v3"), 5) << told.constData();
    EXPECT_EQ(Printable(CommandsTold(told, "block visitor shown")), "0") << told.constData();
    EXPECT_EQ(RowState(CommandsTold(told, "block after rows"), "v3"), 5) << told.constData();
    EXPECT_FALSE(CommandsTold(told, "block after page").contains("还在吗3")) << told.constData();
    EXPECT_TRUE(CommandsTold(told, "block after counts").contains("current=0/")) << told.constData();

    // Automatic replies: the greeting once, one agent-silence reply for the
    // visitor's two messages, one visitor-silence reply after the agent's;
    // they are sent on the agent's behalf as rich text.
    EXPECT_EQ(Printable(CommandsTold(told, "autoreply greeting")), "1 agentsilent=1 visitorsilent=1") << told.constData();
    EXPECT_TRUE(told.contains("command DoExecSendRichTextMsgCmd(text=客服马上回复您, chatId=c5")) << told.constData();
    EXPECT_TRUE(told.contains("command DoExecSendRichTextMsgCmd(text=请问您还在吗, chatId=c5")) << told.constData();
    // The visitor monitor shows the chatting visitor as chatting.
    if (style.merchants) {
        EXPECT_TRUE(CommandsTold(told, "autoreply visitor row").contains("会话中")) << told.constData();
    }

    // Robot: its greeting and its answer reach the visitor; after the
    // take-over it stays silent, and the transcript says the chat was taken over.
    EXPECT_TRUE(told.contains("command DoExecSendRichTextMsgCmd(text=您好，我是机器人小T, chatId=c4")) << told.constData();
    EXPECT_TRUE(told.contains("command DoExecSendRichTextMsgCmd(text=支持七天无理由退货。, chatId=c4")) << told.constData();
    EXPECT_TRUE(told.contains("command DoSendRobotStopByChatID(chatId=c4)")) << told.constData();
    EXPECT_EQ(Printable(CommandsTold(told, "robot answers")), "1 takeover=1") << told.constData();

    // "客服手动发送文字后机器人停止发送回复" on: the robot answers the visitor
    // until the agent writes himself, then says nothing more in that chat.
    EXPECT_EQ(CommandsTold(told, "robottyped answers"), QStringLiteral("1 typed=1 takeover=1")) << told.constData();
    EXPECT_TRUE(told.contains("command DoSendRobotStopByChatID(chatId=c8)")) << told.constData();
    EXPECT_EQ(QString::fromUtf8(told).count(QStringLiteral("command DoExecSendRichTextMsgCmd(text=支持七天无理由退货。, chatId=c8")), 1)
        << told.constData();

    // Take-over (merchants window): the colleague's chat leaves the chat
    // monitor and is the agent's own open chat, with its earlier lines and
    // the visitor's next message.
    if (style.merchants) {
        // The chat transferred in the first case is 周宁's too: two rows, the
        // counts of each as the service has them.
        EXPECT_EQ(Printable(CommandsTold(told, "takeover watched")), "label=2/2 rows=周宁/v1/1/0,周宁/v7/1/1")
            << told.constData();
        EXPECT_EQ(Printable(CommandsTold(told, "takeover asked")), "确认要抢接吗？") << told.constData();
        EXPECT_TRUE(told.contains("command DoTransChat(form=visitorId=v7&u=8002&toId=8001&chatId=c7&msg=")) << told.constData();
        EXPECT_EQ(Printable(CommandsTold(told, "takeover monitor")), "label=1/1 rows=周宁/v1/1/0") << told.constData();
        EXPECT_EQ(RowState(CommandsTold(told, "takeover rows"), "v7"), 2) << told.constData();
        // Its own chats are c4, c5 and c8 of the cases before, and now c7.
        EXPECT_TRUE(CommandsTold(told, "takeover counts").contains("current=4/")) << told.constData();
        EXPECT_TRUE(CommandsTold(told, "takeover counts").contains("chats=4")) << told.constData();
        const QString page = CommandsTold(told, "takeover page");
        EXPECT_TRUE(page.contains("你好7") && page.contains("我是周宁7")) << told.constData();
        EXPECT_EQ(CommandsTold(told, "takeover after page").count("你好7"), 1) << told.constData();
        EXPECT_TRUE(CommandsTold(told, "takeover after page").contains("还在吗7")) << told.constData();
        EXPECT_EQ(RowState(CommandsTold(told, "takeover after rows"), "v7"), 2) << told.constData();
        // The robot, switched on in the case before, leaves a chat that people
        // already answer: nothing of it is sent there.
        const QRegularExpression robotInC7(QStringLiteral("DoExecSendRichTextMsgCmd\\(text=[^\\n]*, chatId=c7\\b"));
        EXPECT_FALSE(QString::fromUtf8(told).contains(robotInC7)) << told.constData();
    }

    // Ctrl+Enter mode: a quick tap sends the draft.
    const QString box = CommandsTold(told, "ctrlenter box");
    TestDisplay screen(m_display);
    ASSERT_NE(screen.Get(), nullptr);
    QuickCtrlEnter(screen.Get(), box.section(QLatin1Char(','), 0, 0).toInt(), box.section(QLatin1Char(','), 1, 1).toInt());
    screen.Close();
    EXPECT_TRUE(TvTestTime::WaitFor(
        [&] { return client.Errors().contains("command DoExecSendMsgCmd(text=ctrl-enter-draft, fileName=, chatId=c6"); },
        15000))
        << client.Errors().constData();
}

// The commands scenario with the service refusing every chat action: a close
// is answered with an error, and the chat stays open.
QByteArray RefusedCloseScenario()
{
    QJsonObject scenario = QJsonDocument::fromJson(CommandsScenario()).object();
    QJsonObject answers = scenario.value(QStringLiteral("answers")).toObject();
    answers.insert(QStringLiteral("DoExecCommChatMessageCmd"),
                   QJsonObject{{"code", "500"}, {"reason", "对话仍有未处理的消息"}, {"body", ""}});
    scenario.insert(QStringLiteral("answers"), answers);
    return QJsonDocument(scenario).toJson();
}

// A close the service does not take hides the chat only until the service's
// list, asked for after the close, still names it: the chat comes back by
// itself, whole, with one tip, though the visitor writes nothing more; the
// visitor's next line reaches it. A chat the agent cleared after its end,
// opened again under its id, shows at once.
TEST_P(CommandsProgram, AChatWhoseCloseTheServiceRefusesComesBackWhole)
{
    const Style style = GetParam();
    QByteArray told;
    ASSERT_TRUE(WalkLogged(style, RefusedCloseScenario(), "refusedclose,reopened", &told));

    EXPECT_TRUE(told.contains("command DoExecCommChatMessageCmd(chatId=c2, action=1")) << told.constData();
    EXPECT_EQ(RowState(CommandsTold(told, "refusedclose gone rows"), "v2"), 0) << told.constData();
    const QString back = CommandsTold(told, "refusedclose back ms");
    EXPECT_EQ(RowState(back.section(QStringLiteral("rows="), 1), "v2"), 2) << told.constData();
    // Not before the service had time to take the close, and long before the
    // visitor would write again.
    // The list that said so was asked for after the close.
    const int close = told.indexOf("command DoExecCommChatMessageCmd(chatId=c2, action=1");
    EXPECT_GT(told.indexOf("command GetCurrentChat(", close), close) << told.constData();
    const QString page = CommandsTold(told, "refusedclose page");
    EXPECT_EQ(page.count(QStringLiteral("你好2")), 1) << told.constData();
    const QString again = CommandsTold(told, "refusedclose again page");
    EXPECT_EQ(again.count(QStringLiteral("你好2")), 1) << told.constData();
    EXPECT_EQ(again.count(QStringLiteral("还在吗2")), 1) << told.constData();
    EXPECT_EQ(Printable(CommandsTold(told, "refusedclose tips")), "对话关闭失败，该对话仍在进行中！") << told.constData();
    EXPECT_TRUE(CommandsTold(told, "refusedclose counts").contains("current=1/")) << told.constData();
    if (style.merchants) {
        EXPECT_TRUE(CommandsTold(told, "refusedclose counts").contains("chats=1")) << told.constData();
    }

    const QString reopened = CommandsTold(told, "reopened shown ms");
    EXPECT_EQ(RowState(reopened.section(QStringLiteral("rows="), 1), "v3"), 2) << told.constData();
    // At once: nothing naming the chat was passed over as if a close of it
    // were waiting for the service, however long the machine took.
    EXPECT_EQ(reopened.section(QStringLiteral("watched="), 1).section(QLatin1Char(' '), 0, 0), "0") << told.constData();
}

// A service that takes the agent's close seconds later, with the visitor
// writing meanwhile: the chat stays closed, and nothing tells the agent that
// the close failed.
QByteArray LateAnswersScenario()
{
    QJsonObject scenario = QJsonDocument::fromJson(CommandsScenario()).object();
    scenario.insert(QStringLiteral("answerDelayMs"), 4000);
    return QJsonDocument(scenario).toJson();
}

TEST_P(CommandsProgram, AChatWhoseCloseTheServiceTakesLateStaysClosed)
{
    const Style style = GetParam();
    QByteArray told;
    ASSERT_TRUE(WalkLogged(style, LateAnswersScenario(), "lateclose", &told));

    const int close = told.indexOf("command DoExecCommChatMessageCmd(chatId=c5, action=1");
    ASSERT_GE(close, 0) << told.constData();
    // The service took it, seconds later, before the agent's view was read.
    const int ended = told.indexOf("chat ends c5", close);
    EXPECT_GT(ended, close) << told.constData();
    EXPECT_GT(told.indexOf("commands probe: lateclose rows=", close), ended) << told.constData();
    EXPECT_EQ(RowState(CommandsTold(told, "lateclose rows"), "v5"), 0) << told.constData();
    EXPECT_EQ(Printable(CommandsTold(told, "lateclose tips")), "") << told.constData();
    EXPECT_TRUE(CommandsTold(told, "lateclose counts").contains("current=0/")) << told.constData();
    if (style.merchants) {
        EXPECT_TRUE(CommandsTold(told, "lateclose counts").contains("chats=0")) << told.constData();
    }
}

// A line the agent wrote at another of his places reaches his transcript as
// his, on his side, once; it asks for no attention (no unread count, no
// blink), as the chat record the service keeps holds it as his.
TEST_P(CommandsProgram, TheAgentsOwnLineFromElsewhereIsHisInTheTranscript)
{
    const Style style = GetParam();
    QByteArray told;
    ASSERT_TRUE(Walk(style, CommandsScenario(), "ownline", &told));
    EXPECT_EQ(CommandsTold(told, "ownline attention"), style.merchants ? QStringLiteral("unread=0") : QStringLiteral("blink=0"))
        << told.constData();
    EXPECT_EQ(CommandsTold(told, "ownline page").count(QStringLiteral("我在手机上回复您")), 1) << told.constData();
    EXPECT_EQ(Printable(CommandsTold(told, "ownline own lines")), "我在手机上回复您") << told.constData();
}

// A full disk under the client's data folder: the account list the login
// saves keeps what it held, the log writes nothing, and the agent is told
// once, in a tip, however many writes fail; with room again a save goes
// through without a word.
TEST_P(CommandsProgram, AFullDiskIsToldOnceAndLeavesTheAccountListAsItWas)
{
    const Style style = GetParam();
    QByteArray told;
    ASSERT_TRUE(Walk(style, CommandsScenario(), "fulldisk", &told));
    EXPECT_EQ(Printable(CommandsTold(told, "fulldisk tips")), "文件无法写入磁盘，日志和设置暂不能保存，请检查磁盘空间。")
        << told.constData();
    EXPECT_EQ(CommandsTold(told, "fulldisk logs"), QString()) << told.constData();
    // The account list holds what the test saved before the start, not the login's save.
    QTemporaryDir before;
    ASSERT_TRUE(SaveAutoLogin(before.path()));
    EXPECT_EQ(TestSupport::ReadAll(m_running.DataPath() + QStringLiteral("/TOVIRAIM/locSetting.conf")),
              TestSupport::ReadAll(before.path() + QStringLiteral("/TOVIRAIM/locSetting.conf")));
    // With room again the settings save went through.
    EXPECT_TRUE(TestSupport::ReadAll(m_running.DataPath() + QStringLiteral("/TOVIRAIM/8001/userothersetting.conf"))
                    .contains("\"isBubble\" : \"0\""))
        << told.constData();
}

// Edition 4's list ordered by the visitors' last lines: visitor 2 writes
// while the system clock stands an hour ahead, visitor 4 after it was set
// back, then visitor 1: each is on top after his line, the one who wrote
// during the hour sinks below those who wrote later.
// The standard window's list has no such order: the merchants window alone.
TEST_F(CommandsProgram, TheListByLastLineFollowsTheLinesNotTheClock)
{
    const Style style{"merchants", true};
    QByteArray told;
    ASSERT_TRUE(Walk(style, CommandsScenario(), "lineorder", &told));
    QStringList orders;
    for (const QString& number : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")})
        orders << CommandsTold(told, QStringLiteral("lineorder after %1 rows").arg(number));
    EXPECT_EQ(orders, (QStringList{"v1,v4,v2", "v2,v1,v4", "v4,v2,v1"})) << told.constData();
}

// A data folder the client may not write: the agent is told so, once, with
// the folder to look at, not that the disk is full.
TEST_P(CommandsProgram, AFolderThatMayNotBeWrittenIsToldAsSuch)
{
    const Style style = GetParam();
    QByteArray told;
    ASSERT_TRUE(Walk(style, CommandsScenario(), "readonly", &told));
    const QString folder = QDir::toNativeSeparators(m_running.DataPath() + QStringLiteral("/TOVIRAIM"));
    EXPECT_EQ(Printable(CommandsTold(told, "readonly tips")),
              QStringLiteral("数据文件夹不允许写入，日志和设置暂不能保存，请检查文件夹的权限：%1").arg(folder).toStdString())
        << told.constData();
    EXPECT_EQ(CommandsTold(told, "readonly logs"), QString()) << told.constData();
}

// The demo scenario, whose queued visitor's chat names another agent: the
// service gives it to whoever accepts the visitor.
QByteArray DemoWithQueuedChatOfAColleague()
{
    QJsonObject scenario = QJsonDocument::fromJson(DemoScenario()).object();
    QJsonArray events;
    for (const QJsonValue& value : scenario.value(QStringLiteral("events")).toArray()) {
        QJsonObject event = value.toObject();
        if (event.value(QStringLiteral("name")).toString() == QLatin1String("queue-visitor-chat")) {
            QJsonObject data = event.value(QStringLiteral("data")).toObject();
            data.insert(QStringLiteral("customerId"), QStringLiteral("8004"));
            data.insert(QStringLiteral("customerName"), QStringLiteral("陈梅"));
            event.insert(QStringLiteral("data"), data);
        }
        events.append(event);
    }
    scenario.insert(QStringLiteral("events"), events);
    return QJsonDocument(scenario).toJson();
}

// The times a page shows, in its order: "MM-dd hh:mm:ss", or that part of a
// full date.
QStringList PageStamps(const QString& page)
{
    QStringList stamps;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("(\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)")).globalMatch(page);
    while (it.hasNext())
        stamps << it.next().captured(1);
    return stamps;
}

// On the demo scenario: the queued visitor accepted is the accepting agent's
// chat, chatting, with one name wherever the window names him; a colleague's
// chat taken over (merchants window) brings its whole record into the
// agent's transcript, and the chat monitor's pane closes.
TEST_P(CommandsProgram, DemoVisitorsTellOneStory)
{
    const Style style = GetParam();
    QByteArray told;
    ASSERT_TRUE(Walk(style, DemoWithQueuedChatOfAColleague(), style.merchants ? "accept,takeoverdemo" : "accept", &told));

    EXPECT_EQ(RowState(CommandsTold(told, "accept rows"), "v1002"), 2) << told.constData();
    EXPECT_EQ(CommandsTold(told, "accept status"), QStringLiteral("2")) << told.constData();
    const QStringList names = CommandsTold(told, "accept names").split(QLatin1Char('|'));
    EXPECT_EQ(names.size(), 4) << told.constData();
    for (const QString& name : names)
        EXPECT_EQ(name.section(QLatin1Char(':'), 1), QStringLiteral("周经理")) << told.constData();
    if (style.merchants) {
        EXPECT_TRUE(CommandsTold(told, "accept visitor row").contains("会话中")) << told.constData();
        EXPECT_EQ(CommandsTold(told, "takeoverdemo pane"), QStringLiteral("0")) << told.constData();
        EXPECT_EQ(RowState(CommandsTold(told, "takeoverdemo rows"), "v0902"), 2) << told.constData();
        const QString page = CommandsTold(told, "takeoverdemo page");
        for (const QString& line : {QStringLiteral("你好，我的快递显示已签收但我没收到。"),
                                    QStringLiteral("您好，请提供一下订单号，我帮您查询。"), QStringLiteral("订单号 20261211088。"),
                                    QStringLiteral("已联系快递员，今天下午重新派送。"), QStringLiteral("好的，谢谢。")})
            EXPECT_EQ(page.count(line), 1) << line.toStdString() << "\n" << told.constData();
        // The chat began two days before it was taken over: its lines stay in time order.
        const QStringList stamps = PageStamps(page.section(QStringLiteral("对话ID："), 1));
        EXPECT_TRUE(std::is_sorted(stamps.cbegin(), stamps.cend()))
            << stamps.join(QLatin1Char(',')).toStdString() << "\n" << told.constData();
    }
}

// Where a time of a scenario's story lands: as far from the real login as
// from the story's login.
QDateTime StoryLanding(qint64 loggedInAt, const char* storyLogin, const char* storyTime)
{
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    const qint64 distance = QDateTime::fromString(QLatin1String(storyTime), format).toMSecsSinceEpoch()
        - QDateTime::fromString(QLatin1String(storyLogin), format).toMSecsSinceEpoch();
    return QDateTime::fromMSecsSinceEpoch(loggedInAt + distance);
}

// A time the page shows ("MM-dd hh:mm:ss", or the time of day alone) is the
// landing, within the seconds the texts and the login's moment leave.
::testing::AssertionResult ShowsLanding(const QString& shown, const QDateTime& landing)
{
    QDateTime at;
    if (shown.size() == 8)
        at = QDateTime(landing.date(), QTime::fromString(shown, QStringLiteral("hh:mm:ss")));
    else
        at = QDateTime::fromString(QString::number(landing.date().year()) + QLatin1Char('-') + shown,
                                   QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (at.isValid() && qAbs(at.msecsTo(landing)) <= 2000)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Printable(shown) << " where the story has "
                                         << Printable(landing.toString(QStringLiteral("MM-dd hh:mm:ss")));
}

// The demo scenario with one more chat of the agent's, held since before the
// login, of a visitor the service names by his visitor name and no place.
QByteArray DemoWithAHeldChatOfANamedVisitor()
{
    QJsonObject scenario = QJsonDocument::fromJson(DemoScenario()).object();
    QJsonArray visitors = scenario.value(QStringLiteral("visitors")).toArray();
    visitors.append(QJsonObject{{"vid", "hv1"}, {"staticId", "hst1"}, {"visitorName", "老访客"}, {"status", "2"},
                                {"siteId", "s1"}, {"chatUrl", "http://www.example.com/"}});
    scenario.insert(QStringLiteral("visitors"), visitors);
    QJsonArray chats = scenario.value(QStringLiteral("chats")).toArray();
    chats.append(QJsonObject{
        {"chatId", "hc1"}, {"vid", "hv1"}, {"staticId", "hst1"}, {"customerId", "8001"}, {"customerName", "林晓"},
        {"siteId", "s1"}, {"chatUrl", "http://www.example.com/"}, {"chat_type", "pc"},
        {"createTime", "2026-12-12 08:00:00"}, {"visitorMsgCount", "1"}, {"userMsgCount", "0"},
        {"messages", QJsonArray{QJsonObject{
                         {"type", "message"}, {"fromUserId", "hv1"}, {"msg", "我又来了"}, {"time", "2026-12-12 08:00:05"}}}}});
    scenario.insert(QStringLiteral("chats"), chats);
    return QJsonDocument(scenario).toJson();
}

// A chat held at login names its visitor as the service does, in its row,
// its page's lines and heading, the card and the visitor's own row: never by
// his id. Its lines are in time order: what tells its start is stamped at its
// start, not at the login above the earlier lines; so is the demo's chat whose
// lines are days old, of a visitor named by her card.
TEST_P(CommandsProgram, AHeldChatNamesItsVisitorAsEveryOtherPlaceDoes)
{
    const Style style = GetParam();
    QByteArray told;
    qint64 loggedInAt = 0;
    ASSERT_TRUE(Walk(style, DemoWithAHeldChatOfANamedVisitor(), "held,heldearlier", &told, &loggedInAt));
    // The demo's story begins at its login; the chats began before it.
    const char* storyLogin = "2026-12-12 10:05:00";
    const struct
    {
        const char* probeCase;
        QString vid;
        QString name;
        const char* began;
        bool onTheSites; // else no tree or monitor row and no heading name him
    } chats[] = {{"held", QStringLiteral("hv1"), QStringLiteral("老访客"), "2026-12-12 08:00:00", true},
                 {"heldearlier", QStringLiteral("v0903"), QStringLiteral("孙女士"), "2026-12-12 09:50:00", false}};
    for (const auto& chat : chats) {
        const QString probeCase = QLatin1String(chat.probeCase);
        const QString page = CommandsTold(told, probeCase + QStringLiteral(" page"));
        for (const QString& opening : {QStringLiteral("接受了您的对话邀请"), QStringLiteral("正在和您进行对话")}) {
            const QRegularExpressionMatch stamp =
                QRegularExpression(QStringLiteral("(\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d) ") + chat.name + opening).match(page);
            EXPECT_TRUE(ShowsLanding(stamp.captured(1), StoryLanding(loggedInAt, storyLogin, chat.began)))
                << chat.probeCase << "\n" << told.constData();
        }
        // The lines below the visitor's details, which tell his visit, not the chat.
        const QStringList stamps = PageStamps(page.section(QStringLiteral("对话ID："), 1));
        EXPECT_GE(stamps.size(), 3) << chat.probeCase << "\n" << told.constData();
        EXPECT_TRUE(std::is_sorted(stamps.cbegin(), stamps.cend()))
            << chat.probeCase << ": " << stamps.join(QLatin1Char(',')).toStdString() << "\n" << told.constData();
        EXPECT_FALSE(page.contains(chat.vid)) << chat.probeCase << "\n" << told.constData();
        const QStringList names = CommandsTold(told, probeCase + QStringLiteral(" names")).split(QLatin1Char('|'));
        EXPECT_EQ(names.size(), 4) << told.constData();
        for (const QString& name : names) {
            const QString shown = name.section(QLatin1Char(':'), 1);
            const bool always = name.startsWith(QLatin1String("list:")) || name.startsWith(QLatin1String("card:"));
            if (chat.onTheSites || always || !shown.isEmpty()) {
                EXPECT_EQ(shown, chat.name) << chat.probeCase << "\n" << told.constData();
            }
        }
    }
}

// The commands scenario with many more visitors, each of whom opens a chat
// and says "你好N", one every 40 ms from a second after the login; visitor 1
// writes "还在吗1" when the hand fires it.
QByteArray ManyChatsScenario(int chats)
{
    QJsonObject scenario = QJsonDocument::fromJson(CommandsScenario()).object();
    QJsonArray visitors;
    QJsonArray events;
    for (int n = 1; n <= chats; ++n) {
        const QString id = QString::number(n);
        const QString vid = QStringLiteral("v") + id;
        const QString chatId = QStringLiteral("c") + id;
        const int at = 1000 + 40 * n;
        visitors.append(QJsonObject{{"vid", vid}, {"staticId", QStringLiteral("st") + id}, {"siteId", "s1"},
                                    {"status", "1"}});
        events.append(QJsonObject{{"name", chatId + QStringLiteral("-opens")}, {"type", "chatOpen"}, {"at", at},
                                  {"data", QJsonObject{{"chatId", chatId}, {"vid", vid},
                                                       {"staticId", QStringLiteral("st") + id},
                                                       {"customerId", "8001"}, {"customerName", "林晓"},
                                                       {"siteId", "s1"}, {"chat_type", "1"}}}});
        events.append(QJsonObject{{"name", chatId + QStringLiteral("-writes")}, {"type", "message"}, {"at", at + 10},
                                  {"data", QJsonObject{{"chatId", chatId}, {"fromUserId", vid}, {"toUserId", "8001"},
                                                       {"msg", QStringLiteral("你好") + id},
                                                       {"colleagueMessage", "0"}}}});
    }
    events.append(QJsonObject{{"name", "c1-writes-again"}, {"type", "message"},
                              {"data", QJsonObject{{"chatId", "c1"}, {"fromUserId", "v1"}, {"toUserId", "8001"},
                                                   {"msg", "还在吗1"}, {"colleagueMessage", "0"}}}});
    scenario.insert(QStringLiteral("visitors"), visitors);
    scenario.insert(QStringLiteral("events"), events);
    scenario.remove(QStringLiteral("robot"));
    return QJsonDocument(scenario).toJson();
}

// A quiet chat after more newer chats than edition 4's recent list holds:
// the list lets its row go, but the chat is still open and keeps its page,
// where the visitor's next line arrives as well.
TEST_P(CommandsProgram, AQuietChatKeepsItsPageWhenNewerChatsFillTheRecentList)
{
    const Style style = GetParam();
    QByteArray told;
    ASSERT_TRUE(Walk(style, ManyChatsScenario(kManyChats), "manychats", &told));
    EXPECT_EQ(RowState(CommandsTold(told, "manychats rows"), "v1"), 2) << told.constData();
    const QString page = CommandsTold(told, "manychats page");
    EXPECT_TRUE(page.contains(QStringLiteral("你好1"))) << told.constData();
    EXPECT_TRUE(page.contains(QStringLiteral("还在吗1"))) << told.constData();
}

// A visitor on the sites who begins a chat with a colleague shows as
// chatting where the agent sees the sites' visitors: the state icon of his
// row in 访问中 (standard window), his row of the visitor monitor (merchants
// window); never still as browsing.
TEST_P(CommandsProgram, AVisitorChattingWithAColleagueShowsAsChatting)
{
    const Style style = GetParam();
    QByteArray told;
    ASSERT_TRUE(Walk(style, DemoScenario(), "colleaguechat", &told));
    if (!style.merchants) {
        EXPECT_EQ(CommandsTold(told, "colleaguechat browsing"), QStringLiteral("webbrowser")) << told.constData();
    }
    EXPECT_EQ(CommandsTold(told, "colleaguechat chatting"), QStringLiteral("chat")) << told.constData();
}

// A visitor whose chat the agent closed is browsing the sites again, and is
// shown so where the agent sees the sites' visitors: the browsing globe in
// 访问中 (standard window), 浏览中 in the visitor monitor (merchants window).
TEST_P(CommandsProgram, AVisitorWhoseChatTheAgentClosedShowsAsBrowsing)
{
    const Style style = GetParam();
    QByteArray told;
    ASSERT_TRUE(Walk(style, DemoScenario(), "closedchat", &told));
    EXPECT_EQ(CommandsTold(told, "closedchat chatting"), QStringLiteral("chat")) << told.constData();
    EXPECT_FALSE(CommandsTold(told, "closedchat rows").contains(QStringLiteral("v1001"))) << told.constData();
    if (style.merchants) {
        EXPECT_TRUE(CommandsTold(told, "closedchat after").contains(QStringLiteral("浏览中"))) << told.constData();
    } else {
        EXPECT_EQ(CommandsTold(told, "closedchat after"), QStringLiteral("webbrowser")) << told.constData();
    }
}

// The demo told from the moment 周宁 hands 许女士's chat over: the hand fires
// the hand-over right after the login, when the story has it.
const char kHandOverLogin[] = "2026-12-12 10:09:22";
QByteArray DemoAtTheHandOver()
{
    QJsonObject scenario = QJsonDocument::fromJson(DemoScenario()).object();
    scenario.insert(QStringLiteral("loginTime"), QLatin1String(kHandOverLogin));
    return QJsonDocument(scenario).toJson();
}

// The lines a probe told of a page ("<classes>|<head>|<text>" or
// "system|<text>"), without the visitor's details.
QStringList ToldLines(const QString& told)
{
    return told.section(QStringLiteral(" ¦¦ "), 0, 0).split(QStringLiteral(" ¦ "), Qt::SkipEmptyParts);
}

// The classes of the first line whose head starts with the sender's name.
QString ClassesOfLineBy(const QStringList& lines, const QString& sender)
{
    for (const QString& line : lines) {
        if (line.section(QLatin1Char('|'), 1, 1).startsWith(sender + QStringLiteral("  ")))
            return line.section(QLatin1Char('|'), 0, 0);
    }
    return QStringLiteral("<no line>");
}

// The time in the head of the first line whose head starts with the sender's name.
QString TimeOfLineBy(const QStringList& lines, const QString& sender)
{
    for (const QString& line : lines) {
        const QString head = line.section(QLatin1Char('|'), 1, 1);
        if (head.startsWith(sender + QStringLiteral("  ")))
            return head.mid(sender.size() + 2);
    }
    return QString();
}

// Each of the demo's visitors tells his own story, in either window style:
// 许女士's chat handed over by 周宁 keeps its lines in time order from its
// start, draws 周宁's line as a colleague's and names her search engine; each
// visitor from Baidu gets the engine's information on himself; the watched
// chat draws 陈梅's lines as a colleague's; edition 4's recent chats read
// newest first and an earlier one opens with its lines; the chat monitor
// tells when 陈梅's chat began as the story has it.
TEST_P(CommandsProgram, EachDemoVisitorTellsHisOwnStory)
{
    const Style style = GetParam();
    QByteArray told;
    qint64 loggedInAt = 0;
    ASSERT_TRUE(Walk(style, DemoAtTheHandOver(),
                     style.merchants ? "handover,bcp,watched,recent,monitortime" : "handover,bcp,watched", &told,
                     &loggedInAt));

    // The hand-over: what was said before, headed by the senders' ids as the
    // history gives them; 周宁's line a colleague's.
    const QString handedOver = CommandsTold(told, "handover after lines");
    const QStringList lines = ToldLines(handedOver);
    EXPECT_EQ(Printable(ClassesOfLineBy(lines, QStringLiteral("v1009"))), "line visitor") << told.constData();
    EXPECT_EQ(Printable(ClassesOfLineBy(lines, QStringLiteral("8002"))), "line customer colleague") << told.constData();
    EXPECT_EQ(Printable(ClassesOfLineBy(lines, QStringLiteral("许女士"))), "line visitor") << told.constData();
    EXPECT_TRUE(handedOver.section(QStringLiteral(" ¦¦ "), 1).contains(QStringLiteral("搜索引擎：搜狗"))) << told.constData();
    // Its opening lines at its start with 周宁, then what was said, then the visitor's new line.
    QString opened;
    for (const QString& line : lines) {
        if (line.contains(QStringLiteral("许女士接受了您的对话邀请")))
            opened = line.section(QLatin1Char('|'), 1).section(QLatin1Char(' '), 0, 1);
    }
    EXPECT_TRUE(ShowsLanding(opened, StoryLanding(loggedInAt, kHandOverLogin, "2026-12-12 10:09:05"))) << told.constData();
    EXPECT_TRUE(ShowsLanding(TimeOfLineBy(lines, QStringLiteral("v1009")), StoryLanding(loggedInAt, kHandOverLogin, "2026-12-12 10:09:08")))
        << told.constData();
    EXPECT_TRUE(ShowsLanding(TimeOfLineBy(lines, QStringLiteral("8002")), StoryLanding(loggedInAt, kHandOverLogin, "2026-12-12 10:09:18")))
        << told.constData();
    const QString written = TimeOfLineBy(lines, QStringLiteral("许女士"));
    EXPECT_GE(QTime::fromString(written, QStringLiteral("hh:mm:ss")),
              QTime::fromString(TimeOfLineBy(lines, QStringLiteral("8002")), QStringLiteral("hh:mm:ss")))
        << told.constData();

    // Each Baidu visitor's own information.
    const QString wang = CommandsTold(told, "bcp v1001 lines");
    const QString he = CommandsTold(told, "bcp v1008 lines");
    EXPECT_TRUE(wang.contains(QStringLiteral("bd_8812034")) && wang.contains(QStringLiteral("浙江 杭州"))) << told.constData();
    EXPECT_TRUE(he.contains(QStringLiteral("bd_5530917")) && he.contains(QStringLiteral("浙江 宁波"))) << told.constData();
    EXPECT_FALSE(he.contains(QStringLiteral("bd_8812034"))) << told.constData();

    // The watched chat: 陈梅's lines on the agents' side, as a colleague's.
    const QStringList watched = ToldLines(CommandsTold(told, "watched lines"));
    EXPECT_EQ(Printable(ClassesOfLineBy(watched, QStringLiteral("陈梅"))), "line customer colleague") << told.constData();
    EXPECT_EQ(Printable(ClassesOfLineBy(watched, QStringLiteral("赵先生"))), "line visitor") << told.constData();

    if (style.merchants) {
        // The agent's chat from before the login, then his earlier chats, newest first.
        const QStringList rows = CommandsTold(told, "recent rows").split(QLatin1Char(','));
        QStringList ids;
        for (const QString& row : rows)
            ids << row.section(QLatin1Char('='), 0, 0);
        const int held = ids.indexOf(QStringLiteral("v0903"));
        EXPECT_GE(held, 0) << told.constData();
        EXPECT_LT(held, ids.indexOf(QStringLiteral("v0802"))) << told.constData();
        EXPECT_LT(ids.indexOf(QStringLiteral("v0802")), ids.indexOf(QStringLiteral("v0801"))) << told.constData();
        EXPECT_FALSE(rows.value(held).contains(QStringLiteral("天前"))) << told.constData();
        const QString picked = CommandsTold(told, "recent lines");
        EXPECT_TRUE(picked.contains(QStringLiteral("退款多久能到账？")) && picked.contains(QStringLiteral("原路退回")))
            << told.constData();
        EXPECT_TRUE(ShowsLanding(CommandsTold(told, "monitortime created"), StoryLanding(loggedInAt, kHandOverLogin, "2026-12-12 09:58:00")))
            << told.constData();
    }
}

// With the robot on, 何先生's question gets one answer: the service's own,
// pushed a few seconds later, and no stand-in answer before it.
TEST_P(CommandsProgram, OneQuestionGetsOneRobotAnswer)
{
    QProcessEnvironment extra;
    extra.insert("QT_LOGGING_RULES", "tvproto.protocol.info=true");
    QByteArray toldBytes;
    qint64 loggedInAt = 0;
    ASSERT_TRUE(Walk(GetParam(), DemoScenario(), "robotpush", &toldBytes, &loggedInAt, extra));
    const QString told = QString::fromUtf8(toldBytes);
    const QRegularExpression sent(QStringLiteral("command DoExecSendRichTextMsgCmd\\(text=([^\\n]*), chatId=c5008\\b"));
    QStringList replies;
    for (QRegularExpressionMatchIterator it = sent.globalMatch(told); it.hasNext();)
        replies << it.next().captured(1);
    EXPECT_EQ(Printable(replies.join(QLatin1Char('|'))),
              "您好，我是智能助手小T，请问有什么可以帮您？|耳机整机保修一年，电池保修六个月。")
        << told.toStdString();
    const QString page = CommandsTold(toldBytes, "robotpush lines");
    EXPECT_EQ(page.count(QStringLiteral("耳机整机保修一年")), 1) << told.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("还在学习中"))) << told.toStdString();
}

// The client as the supervisor restarts it: the same data folder each time.
class RestartedClient
{
public:
    RestartedClient(const QString& data, const QString& scenario, const QByteArray& display)
        : m_data(data)
        , m_scenario(scenario)
        , m_display(display)
    {
    }
    RunningClient* Start(const QString& program, const QString& cases, const QString& oldPassword,
                         const QString& newPassword)
    {
        m_client.reset();
        QProcessEnvironment env = DisplayEnvironment(m_display);
        env.insert("TVPROTO_SCENARIO", m_scenario);
        env.insert("APPDATA", m_data);
        env.insert("TV_COMMANDS_PROBE", cases);
        env.insert("TV_PROBE_OLD_PASSWORD", oldPassword);
        env.insert("TV_PROBE_NEW_PASSWORD", newPassword);
        m_client = std::make_unique<RunningClient>(env, program);
        return m_client->Started() ? m_client.get() : nullptr;
    }

private:
    QString m_data;
    QString m_scenario;
    QByteArray m_display;
    std::unique_ptr<RunningClient> m_client;
};

QByteArray SavedAccount(const QByteArray& id, const QByteArray& password, bool autoLogin)
{
    return "{\"username\": \"" + id + "\", \"password\": \"" + password.toBase64() + "\", \"autologin\": \""
        + (autoLogin ? "1" : "0") + "\", \"rememberpassword\": \"1\", \"state\": \"0\"}";
}

// A changed password holds for the next logins, after restarts of the
// client, in both window styles; the old one is refused. A mistyped old
// password is refused first and leaves what was typed in place. The login window's
// removal of a saved account leaves the form empty.
TEST(CommandsPasswordProgram, ChangedPasswordHoldsAfterARestartAndTheOldOneIsRefused)
{
    const QByteArray display = qgetenv("TV_XVFB_DISPLAY");
    if (display.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString scenario = data.path() + "/scenario.json";
    ASSERT_TRUE(TestSupport::WriteAll(scenario, CommandsScenario()));
    QDir().mkpath(data.path() + "/TOVIRAIM");
    const QString accounts = data.path() + "/TOVIRAIM/locSetting.conf";
    ASSERT_TRUE(TestSupport::WriteAll(accounts, "{\"currentaccount\": " + SavedAccount("8001", "demo8001", true)
                                                    + ", \"accountlist\": []}"));
    Edition4ProgramDir edition4({QStringLiteral("ToviraClient_EP"), kCommandsProbe});
    ASSERT_TRUE(edition4.IsValid());
    const QString standard = TestSupport::BinDir() + QLatin1Char('/') + kCommandsProbe;
    RestartedClient restarts(data.path(), scenario, display);

    // The standard window's dialog changes it.
    RunningClient* client = restarts.Start(standard, "password", "demo8001", "Newpass1");
    ASSERT_NE(client, nullptr);
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return client->Errors().contains("commands probe: password tip="); }, 60000))
        << client->Errors().constData();
    // A mistyped old password is refused and leaves the dialog open with what was typed.
    EXPECT_EQ(Printable(CommandsTold(client->Errors(), "password wrong tip")), "原密码不正确，修改失败！")
        << client->Errors().constData();
    EXPECT_EQ(Printable(CommandsTold(client->Errors(), "password wrong kept")), "open old=1 new=1 confirm=1")
        << client->Errors().constData();
    EXPECT_EQ(Printable(CommandsTold(client->Errors(), "password tip")), "密码修改成功!") << client->Errors().constData();
    // The service keeps a salted digest of its own, owner-only, never the password.
    const QString kept = data.path() + "/TOVIRAIM/tvproto-passwords.json";
    ASSERT_TRUE(QFile::exists(kept));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ(QFile::permissions(kept) & others, QFile::Permissions());
    EXPECT_FALSE(TestSupport::ReadAll(kept).contains("Newpass1"));

    // After a restart the merchants window logs in with the new password and changes it again.
    client = restarts.Start(edition4.Program(kCommandsProbe), "password", "Newpass1", "Newpass2");
    ASSERT_NE(client, nullptr);
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return client->Errors().contains("commands probe: password tip="); }, 60000))
        << client->Errors().constData();
    EXPECT_TRUE(client->Errors().contains("commands probe: login 3")) << client->Errors().constData();
    EXPECT_EQ(Printable(CommandsTold(client->Errors(), "password wrong tip")), "旧密码不正确，请重新输入！")
        << client->Errors().constData();
    EXPECT_EQ(Printable(CommandsTold(client->Errors(), "password wrong kept")), "open old=1 new=1 confirm=1")
        << client->Errors().constData();
    EXPECT_EQ(Printable(CommandsTold(client->Errors(), "password tip")), "密码修改成功!") << client->Errors().constData();

    // The old password is refused; the saved account removed from the list
    // leaves the form; the new password typed in logs in.
    ASSERT_TRUE(TestSupport::WriteAll(accounts, "{\"currentaccount\": " + SavedAccount("8001", "demo8001", false)
                                                    + ", \"accountlist\": [" + SavedAccount("8001", "demo8001", false)
                                                    + ", " + SavedAccount("8009", "demo8009", false) + "]}"));
    client = restarts.Start(standard, "loginlist", QString(), "Newpass2");
    ASSERT_NE(client, nullptr);
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return client->Errors().contains("commands probe: step logged in"); }, 60000))
        << client->Errors().constData();
    const QByteArray told = client->Errors();
    EXPECT_EQ(Printable(CommandsTold(told, "loginlist form")), "8001") << told.constData();
    EXPECT_EQ(Printable(CommandsTold(told, "loginlist refused")), "用户名或密码错误") << told.constData();
    EXPECT_EQ(Printable(CommandsTold(told, "loginlist cleared password")), "empty button=0 listshown=1") << told.constData();
    EXPECT_FALSE(TestSupport::ReadAll(accounts).contains("ZGVtbzgwMDE=")) << TestSupport::ReadAll(accounts).constData();
}

INSTANTIATE_TEST_SUITE_P(Styles, CommandsProgram,
                         ::testing::Values(Style { "standard", false }, Style { "merchants", true }),
                         [](const ::testing::TestParamInfo<Style>& info) { return std::string(info.param.name); });

} // namespace
#endif
