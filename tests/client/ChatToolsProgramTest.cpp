// The chat tools of an agent's day in the real client, in both window styles,
// on the test X display: a hand inside the client (tv_client_chattools_probe)
// uses each tool as the agent does and tells what it saw; this test reads
// what went to the service, the files written, the process lines and the
// window stacking, and keeps a picture of each window.
#include "ClientProgramSupport.h"
#include "ProcessLine.h"
#include "ScreenshotSupport.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>

#include <gtest/gtest.h>

#ifdef TV_TEST_HAVE_X11
#include "X11WindowSearch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace ClientProgram;
using namespace ScreenshotSupport;
using TestSupport::FindWindowByTitle;

const QString kToolsProbe = QStringLiteral("tv_client_chattools_probe");

// The company's data the tools need, two visitors' chats, a third chat the
// service holds open at login (not yet answered) whose visitor writes three
// lines at login, before the chat list reaches the client, and later messages
// the hand fires when it needs them.
QByteArray ChatToolsScenario()
{
    return R"({"loginDelayMs": 20, "answerDelayMs": 20,
  "accounts": [{"id": "8001", "password": "demo8001", "token": "t-8001",
    "agent": {"nickName": "小林", "realName": "林晓", "companyId": "1001"},
    "permissions": ["AcceptChat", "TransChat", "InviteChat", "SendFile", "WORK_ORDER"]}],
  "colleagues": [{"userId": "8002", "realName": "周宁", "departmentId": "d1", "departmentName": "售前组", "status": "1"}],
  "departments": [{"departmentId": "d1", "departmentName": "售前组", "parentId": "0"}],
  "summaryTags": [{"id": "t1", "title": "售后回访", "type": "0", "sortIndex": "1", "color": "#ff761f"},
                  {"id": "t2", "title": "投诉处理", "type": "1", "sortIndex": "2", "color": "#58befc"}],
  "summaryCategories": [{"id": "1", "title": "售前咨询", "children": [{"id": "11", "title": "商品询价"}]},
                        {"id": "2", "title": "售后服务", "children": [{"id": "21", "title": "退换货"}]},
                        {"id": "3", "title": "无效对话"}],
  "visitorColumns": [{"id": "9", "colName": "ntag", "colType": "5", "selfText": "标签", "sortIndex": 1, "hidden": "1"}],
  "menuIcons": [{"menuId": "WORK_ORDER", "auth": "http://127.0.0.1:8080/workorder/login", "url": "/index"}],
  "companyPhrases": [{"id": "d1", "title": "售后", "isdir": "1",
                      "children": [{"id": "p1", "title": "退货政策", "content": "支持七天无理由退货。"},
                                   {"id": "p2", "title": "换货政策", "content": "支持换货。"}]}],
  "chats": [{"chatId": "c6003", "vid": "v6003", "staticId": "st6003", "customerId": "8001",
             "customerName": "林晓", "siteId": "s1", "chat_type": "pc", "newChat": "1"},
            {"chatId": "c7001", "vid": "v7001", "staticId": "st7001", "customerId": "8001",
             "customerName": "林晓", "siteId": "s1", "chat_type": "pc"}],
  "events": [
    {"name": "c7001-ends", "type": "chatClose", "data": {"chatId": "c7001", "vid": "v7001", "closeType": "close"}},
    {"name": "colleague-chat-opens", "type": "chatOpen",
     "data": {"chatId": "c8101", "vid": "v8101", "staticId": "st8101", "customerId": "8002",
              "customerName": "周宁", "siteId": "s1", "chat_type": "pc"}},
    {"name": "c7002-opens", "type": "chatOpen",
     "data": {"chatId": "c7002", "vid": "v7002", "staticId": "st7002", "customerId": "8001",
              "customerName": "林晓", "siteId": "s1", "chat_type": "pc"}},
    {"name": "c7002-writes", "type": "message",
     "data": {"type": "message", "chatId": "c7002", "fromUserId": "v7002", "toUserId": "8001",
              "msg": "我刚到", "colleagueMessage": "0"}},
    {"name": "held-writes", "type": "message", "at": 0,
     "data": {"type": "message", "chatId": "c6003", "fromUserId": "v6003", "toUserId": "8001",
              "msg": "我一早就在等", "colleagueMessage": "0"}},
    {"name": "held-writes-2", "type": "message", "at": 0,
     "data": {"type": "message", "chatId": "c6003", "fromUserId": "v6003", "toUserId": "8001",
              "msg": "等了好久了", "colleagueMessage": "0"}},
    {"name": "held-writes-3", "type": "message", "at": 0,
     "data": {"type": "message", "chatId": "c6003", "fromUserId": "v6003", "toUserId": "8001",
              "msg": "有人在吗", "colleagueMessage": "0"}},
    {"name": "a-opens", "type": "chatOpen", "at": 1500,
     "data": {"chatId": "c6001", "vid": "v6001", "staticId": "st6001", "customerId": "8001",
              "customerName": "林晓", "siteId": "s1", "chat_type": "pc"}},
    {"name": "a-writes", "type": "message", "at": 2000,
     "data": {"type": "message", "chatId": "c6001", "fromUserId": "v6001", "toUserId": "8001",
              "msg": "请问有货吗", "colleagueMessage": "0"}},
    {"name": "b-opens", "type": "chatOpen", "at": 2500,
     "data": {"chatId": "c6002", "vid": "v6002", "staticId": "st6002", "customerId": "8001",
              "customerName": "林晓", "siteId": "s1", "chat_type": "phone"}},
    {"name": "b-writes", "type": "message", "at": 3000,
     "data": {"type": "message", "chatId": "c6002", "fromUserId": "v6002", "toUserId": "8001",
              "msg": "请问在吗", "colleagueMessage": "0"}},
    {"name": "b-writes-again", "type": "message",
     "data": {"type": "message", "chatId": "c6002", "fromUserId": "v6002", "toUserId": "8001",
              "msg": "还在吗", "colleagueMessage": "0"}},
    {"name": "b-writes-late", "type": "message",
     "data": {"type": "message", "chatId": "c6002", "fromUserId": "v6002", "toUserId": "8001",
              "msg": "人呢", "colleagueMessage": "0"}},
    {"name": "d-opens", "type": "chatOpen",
     "data": {"chatId": "c6004", "vid": "v6004", "staticId": "st6004", "customerId": "8001",
              "customerName": "林晓", "siteId": "s1", "chat_type": "pc"}},
    {"name": "d-writes", "type": "message",
     "data": {"type": "message", "chatId": "c6004", "fromUserId": "v6004", "toUserId": "8001",
              "msg": "第一句话", "colleagueMessage": "0"}},
    {"name": "d-writes-again", "type": "message",
     "data": {"type": "message", "chatId": "c6004", "fromUserId": "v6004", "toUserId": "8001",
              "msg": "第二句话", "colleagueMessage": "0"}},
    {"name": "e-opens", "type": "chatOpen",
     "data": {"chatId": "c6005", "vid": "v6005", "staticId": "st6005", "customerId": "8001",
              "customerName": "林晓", "siteId": "s1", "chat_type": "pc"}},
    {"name": "e-writes", "type": "message",
     "data": {"type": "message", "chatId": "c6005", "fromUserId": "v6005", "toUserId": "8001",
              "msg": "我要发图", "colleagueMessage": "0"}},
    {"name": "e-ends", "type": "chatClose", "data": {"chatId": "c6005", "vid": "v6005", "closeType": "close"}},
    {"name": "a-writes-again", "type": "message",
     "data": {"type": "message", "chatId": "c6001", "fromUserId": "v6001", "toUserId": "8001",
              "msg": "发票呢", "colleagueMessage": "0"}}],
  "answers": {"default": {"code": "200", "reason": "ok", "body": ""}}})";
}

// The bodies of the client's process lines to a receiver, decoded.
QList<QByteArray> LinesTo(const QByteArray& output, const QByteArray& receiver)
{
    QList<QByteArray> bodies;
    const QByteArray head = "TV: Sender:Tovira;Receiver:" + receiver + ";Body:";
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith(head))
            bodies << QByteArray::fromBase64(line.mid(head.size()).split(';').value(0));
    }
    return bodies;
}

// The position of a top-level window in the screen's stacking, bottom first.
int StackingIndex(Display* display, Window window)
{
    const Window top = TestSupport::TopLevelOf(display, window);
    return top ? TestSupport::StackingOrder(display).indexOf(top) : -1;
}

Window TransientFor(Display* display, Window window)
{
    Window owner = 0;
    return XGetTransientForHint(display, window, &owner) ? owner : 0;
}

struct Style
{
    const char* name;
    bool edition4;
    const char* dialogTitle; // the dialog left open while the main window comes forward
};

void PrintTo(const Style& style, std::ostream* os)
{
    *os << style.name;
}

class ChatToolsProgram : public ::testing::TestWithParam<Style>
{
};

TEST_P(ChatToolsProgram, AgentUsesEveryChatToolAndSeesItsResult)
{
    const QByteArray displayName = qgetenv("TV_XVFB_DISPLAY");
    if (displayName.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    const Style style = GetParam();
    std::unique_ptr<Edition4ProgramDir> edition4;
    const QString program = ProgramOfStyle(kToolsProbe, style.edition4, &edition4);
    ASSERT_FALSE(program.isEmpty());
    ClientOnDisplay running;
    QProcessEnvironment extra;
    extra.insert("QT_LOGGING_RULES", "tvproto.protocol.info=true");
    ASSERT_TRUE(running.Start(displayName, ChatToolsScenario(), program, extra));
    RunningClient& client = running.Client();
    // The hand tries every tool, also after one failed, and says when it is done.
    const bool done = TvTestTime::WaitFor(
        [&] {
            return client.Errors().contains("chattools probe: done") || client.Process().state() == QProcess::NotRunning;
        },
        300000);
    const QString errors = QString::fromUtf8(client.Errors());
    auto told = [&](const QString& line) { return errors.contains(line); };
    // What the hand told of a tool: "ok", or "FAILED: " and what it saw.
    auto result = [&](const QString& tool) {
        const QString prefix = QStringLiteral("chattools probe: %1 ").arg(tool);
        QString last = QStringLiteral("not tried");
        for (const QString& line : errors.split(QLatin1Char('\n'))) {
            const QString told = line.startsWith(prefix) ? line.mid(prefix.size()) : QString();
            if (told == QLatin1String("ok") || told.startsWith(QLatin1String("FAILED: ")))
                last = told;
        }
        return last;
    };
    QStringList tools = {"chat", "held", "firstline", "scroll", "emoticon", "capture", "phrase", "summary", "tag", "picker", "raised"};
    tools += style.edition4 ? QStringList{"listbutton", "picture", "unread"}
                            : QStringList{"workorder", "order-leave", "question", "more-workorder"};
    tools += QStringList{"phrase-tree", "paste", "dialog-keys", "shield", "files-refused", "moving", "ended", "close-ended", "close-refused", "page-font"};
    if (style.edition4)
        tools << QStringLiteral("file-gone");
    for (const QString& tool : tools)
        EXPECT_EQ(Printable(result(tool)), "ok") << "tool " << tool.toStdString();
    ASSERT_TRUE(done) << errors.toStdString();

    // The stored message style (bubbles unless the agent chose text) from the
    // first chat on; a chat held open at login shows each of the visitor's three
    // lines that came before the agent first opened it once ("held"); a long transcript reads
    // back to its first lines by wheel, keys and dragging, in both styles, and
    // edition 4 keeps the page's bar hidden ("scroll").
    EXPECT_TRUE(told(QStringLiteral("chat style bubble\n"))) << errors.toStdString();
    EXPECT_TRUE(told(QStringLiteral(": wheel up, home top, end end, page up up, drag up, bar %1\n")
                         .arg(style.edition4 ? QStringLiteral("hidden") : QStringLiteral("shown"))))
        << errors.toStdString();
    // Edition 4's open-chat button has no white box on its image.
    if (style.edition4) {
        EXPECT_TRUE(told(QStringLiteral("chat list button white pixels 0\n"))) << errors.toStdString();
    }
    // The capture is saved in the agent's screen folder and shown as a picture.
    QStringList shots = QDir(running.DataPath() + "/TOVIRAIM/8001/screen").entryList({"screen_*.png"}, QDir::Files);
    EXPECT_EQ(shots.size(), 1);
    // Edition 3 sends a double-clicked phrase at once, and only once; edition 4 fills the box.
    EXPECT_TRUE(told(style.edition4 ? QStringLiteral("phrase edition 4: sent 0, box '支持七天无理由退货。'")
                                    : QStringLiteral("phrase edition 3: sent 1, box '', after Return 1\n")))
        << errors.toStdString();
    EXPECT_TRUE(told(QStringLiteral("summary categories 售前咨询,售后服务,无效对话, header hidden, inside the frame yes")))
        << errors.toStdString();
    if (style.edition4) {
        EXPECT_TRUE(told(QStringLiteral("unread badge none"))) << errors.toStdString();
    } else {
        EXPECT_TRUE(told(QStringLiteral("work order answer 创建工单成功！"))) << errors.toStdString();
        // Without a window manager the work order has its own close button, and Escape leaves it.
        EXPECT_TRUE(told(QStringLiteral("order leave: title bar yes, close closed, escape closed\n")))
            << errors.toStdString();
        // The answer offers both its buttons; either closes the dialog.
        EXPECT_TRUE(told(QStringLiteral("work order answer cancel shown\n"))) << errors.toStdString();
        EXPECT_TRUE(TvTestTime::WaitFor(
            [&] {
                for (const QByteArray& body : LinesTo(client.Output(), "webprocess")) {
                    if (body.contains("bizrequestgotourl") && body.contains("workorder/login"))
                        return true;
                }
                return false;
            },
            15000))
            << client.Output().toStdString();
    }

    // Nothing the agent does vanishes without a word: a picture pasted into
    // the send box, the block button without the right, the ✕ of an open
    // chat without the right to end chats (refused: its row and the chat
    // stay), a file or picture sent into a chat the service ended, the ✕ of
    // that chat (cleared without a refusal, though the agent may not end
    // chats).
    EXPECT_TRUE(told(QStringLiteral("paste: box '', tip '这里只能发送文字，图片请用截图或文件发送'\n")))
        << errors.toStdString();
    EXPECT_TRUE(told(QStringLiteral("shield: dialog none, tip '您没有该操作的权限！'\n"))) << errors.toStdString();
    // A colleague's chat under "监控对话" the agent may not watch: no summary of it either.
    if (!style.edition4) {
        EXPECT_TRUE(told(QStringLiteral("watched summary: dialog none, tip '您没有该操作的权限！'\n")))
            << errors.toStdString();
    }
    EXPECT_TRUE(told(style.edition4
                         ? QStringLiteral("ended: file '当前对话不能发送消息', picture '当前对话不能发送消息', uploads 0\n")
                         : QStringLiteral("ended: file '当前对话不能发送消息!', uploads 0\n")))
        << errors.toStdString();
    EXPECT_TRUE(told(QStringLiteral(
                    "close refused: summary none, row stays, tip '您没有该操作的权限！', chat open yes, end commands 0\n")))
        << errors.toStdString();
    // Without the right to send files no file dialog opens and nothing is cut.
    EXPECT_TRUE(told(style.edition4 ? QStringLiteral("files refused: fileBtn '您没有该操作的权限！', pictureBtn "
                                                     "'您没有该操作的权限！', screenShotBtn '您没有该操作的权限！', "
                                                     "file dialogs 0\n")
                                    : QStringLiteral("files refused: fileBtn '您没有该操作的权限！', screenShotBtn "
                                                     "'您没有该操作的权限！', file dialogs 0\n")))
        << errors.toStdString();
    EXPECT_TRUE(told(QStringLiteral("close ended: row gone, tip ''\n"))) << errors.toStdString();
    // The chat on show ends while the agent picks a file, and edition 4's list,
    // set to clear ended chats, shows another: the file goes to none.
    if (style.edition4) {
        EXPECT_TRUE(told(QStringLiteral("file gone: row gone yes, another chat on show yes, uploads 0, "
                                        "tip '当前对话不能发送消息'\n")))
            << errors.toStdString();
    }
    // A file dialog opens in the agent's own folder, then where a file was last chosen.
    EXPECT_TRUE(told(style.edition4 ? QStringLiteral("file dialogs open in last,last\n")
                                    : QStringLiteral("file dialogs open in home\n")))
        << errors.toStdString();
    // A row that moved between press and release is not opened; the mark
    // stays on the open chat.
    EXPECT_TRUE(told(QStringLiteral("moving: rows moved yes, chat A open yes, mark on chat A yes\n")))
        << errors.toStdString();
    // Escape closes the dialogs, Return answers a tip, which has the keyboard.
    EXPECT_TRUE(told(QStringLiteral(
                    "dialog keys: summary closed, 本地设置 closed, tip active, escape closed, tip active, return closed\n")))
        << errors.toStdString();
    // A double-clicked phrase of the tree leaves no phrase clicked earlier in the box.
    EXPECT_TRUE(told(style.edition4 ? QStringLiteral("phrase tree: sent 0, box '支持换货。'\n")
                                    : QStringLiteral("phrase tree: sent 1, box ''\n")))
        << errors.toStdString();
    // Latin letters fall back to a sans in the pages and the widgets; the
    // missing 微软雅黑 is the installed Chinese font, which draws a line whole.
    EXPECT_TRUE(told(QStringLiteral("fonts: page sans, widgets sans, 微软雅黑 in 1 font(s)\n"))) << errors.toStdString();

    // The emoticon picker the agent has open stays open and in front when a
    // visitor's message brings the main window forward.
    EXPECT_TRUE(told(QStringLiteral("picker after the message: shown\n"))) << errors.toStdString();

    // A dialog of the client stays above the main window that a visitor's
    // message brings forward, and names it as its parent window.
    ASSERT_EQ(Printable(result(QStringLiteral("raised"))), "ok");
    TestDisplay screen(displayName);
    Display* display = screen.Get();
    ASSERT_NE(display, nullptr);
    const Window frame = FindWindowByTitle(display, DefaultRootWindow(display), QByteArray("Tovira智能在线客服系统"));
    const Window dialog = FindWindowByTitle(display, DefaultRootWindow(display), QByteArray(style.dialogTitle));
    ASSERT_TRUE(frame && dialog);
    XSync(display, False);
    EXPECT_GT(StackingIndex(display, dialog), StackingIndex(display, frame));
    EXPECT_EQ(TransientFor(display, dialog), frame);
    // Lifted above the frame, the dialog paints itself again.
    QImage dialogPicture;
    EXPECT_TRUE(TvTestTime::WaitFor(
        [&] {
            dialogPicture = WindowPicture(display, dialog);
            return SampledColours(dialogPicture, 3) > 3;
        },
        15000));
    const QImage picture = WindowPicture(display, frame);
    screen.Close();
    EXPECT_GT(SampledColours(picture, 7), 20) << "the window looks blank";
    EXPECT_TRUE(KeepShot(picture, QStringLiteral("chattools-%1.png").arg(QLatin1String(style.name))));
    EXPECT_TRUE(KeepShot(dialogPicture, QStringLiteral("chattools-%1-dialog.png").arg(QLatin1String(style.name))));
}

INSTANTIATE_TEST_SUITE_P(Styles, ChatToolsProgram,
                         ::testing::Values(Style{"standard", false, "创建工单"}, Style{"merchants", true, "对话总结"}),
                         [](const ::testing::TestParamInfo<Style>& info) { return std::string(info.param.name); });

} // namespace
#endif
