// A chat that arrives while the console page is open does not cover it: on
// the test X display without a window manager, a hand inside the real client
// (tv_client_stacking_probe) opens the console by its button, the page
// program shows the page the client asked for, a window of some other program
// lies above both, a notice's web window of the client's own opens above all,
// and then a chat arrives. The client comes forward above the other program's
// window, the page window stays above the client, and the client's notice
// window stays above the page.
#include "ClientProgramSupport.h"
#include "ScreenshotSupport.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#ifdef TV_TEST_HAVE_X11
#include "X11WindowSearch.h"

#include <X11/Xlib.h>

namespace {

using namespace ClientProgram;

const QString kStackingProbe = QStringLiteral("tv_client_stacking_probe");
// The title of the stand-in's console page at the console button's address.
const QByteArray kConsoleTitle = "管理中心 - 控制台首页";

QByteArray StackingScenario()
{
    return R"({"loginDelayMs": 20, "answerDelayMs": 20,
  "accounts": [{"id": "8001", "password": "demo8001", "token": "t-8001",
    "agent": {"nickName": "小林", "realName": "林晓", "companyId": "1001"},
    "permissions": ["AcceptChat"],
    "companyConfig": {"companyName": "示例科技", "consoleLoginURL": "http://127.0.0.1:0/console/login"}}],
  "webService": {"listen": "127.0.0.1:0", "pages": {"/console/login": "管理中心"},
                 "pageParts": {"/Console/Index": "控制台首页"}},
  "events": [{"name": "c1-opens", "type": "chatOpen",
              "data": {"chatId": "c1", "vid": "v1", "staticId": "st1", "customerId": "8001",
                       "customerName": "林晓", "siteId": "s1", "chat_type": "1"}}],
  "answers": {"default": {"code": "200", "reason": "ok", "body": ""}}
})";
}

bool SetEditionOfFolder(const QString& folder, bool merchants)
{
    const QString file = folder + QStringLiteral("/system.conf");
    QByteArray text = TestSupport::ReadAll(file);
    text.replace("\"ismedical\" : \"4\"", merchants ? "\"ismedical\" : \"4\"" : "\"ismedical\" : \"0\"");
    return text.contains(merchants ? "\"ismedical\" : \"4\"" : "\"ismedical\" : \"0\"")
        && TestSupport::WriteAll(file, text);
}

// The client's request for the console page, as it wrote it for the supervisor.
QByteArray ConsoleRequest(const QByteArray& output)
{
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("TV: Sender:Tovira;Receiver:console_webprocess;"))
            return line;
    }
    return QByteArray();
}

struct StackingStyle
{
    const char* name;
    bool merchants;
};

void PrintTo(const StackingStyle& style, std::ostream* os)
{
    *os << style.name;
}

class PageWindowStackingProgram : public ::testing::TestWithParam<StackingStyle>
{
};

TEST_P(PageWindowStackingProgram, AnArrivingChatLeavesTheConsolePageAboveTheClient)
{
    const QByteArray displayName = qgetenv("TV_XVFB_DISPLAY");
    if (displayName.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    Edition4ProgramDir folder({QStringLiteral("ToviraClient_EP"), kStackingProbe});
    ASSERT_TRUE(folder.IsValid());
    ASSERT_TRUE(SetEditionOfFolder(QFileInfo(folder.Program()).absolutePath(), GetParam().merchants));
    QTemporaryDir goFolder;
    ASSERT_TRUE(goFolder.isValid());
    const QString go = goFolder.filePath(QStringLiteral("go"));
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TV_STACKING_PROBE_GO"), go);
    ClientOnDisplay running;
    ASSERT_TRUE(running.Start(displayName, StackingScenario(), folder.Program(kStackingProbe), extra));
    RunningClient& client = running.Client();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return client.Errors().contains("stacking probe: console asked"); }, 60000))
        << client.Errors().constData();
    const QRegularExpression frameLine(QStringLiteral("stacking probe: frame (\\d+) manager (\\w+)"));
    const QRegularExpressionMatch told = frameLine.match(QString::fromUtf8(client.Errors()));
    ASSERT_TRUE(told.hasMatch()) << client.Errors().constData();
    if (told.captured(2) != QLatin1String("no"))
        GTEST_SKIP() << "a window manager runs on the test X display";
    const Window frame = told.captured(1).toULong();

    // The page window the console button asked for.
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return !ConsoleRequest(client.Output()).isEmpty(); }, 10000))
        << client.Output().constData();
    // Started as the supervisor starts it beside the client (both children of one parent).
    PageWindowProgram pages(QStringLiteral("TVConsole"), displayName);
    ASSERT_TRUE(pages.Started());
    pages.Send(ConsoleRequest(client.Output()));
    TestDisplay screen(displayName);
    Display* display = screen.Get();
    ASSERT_NE(display, nullptr);
    const Window page = WaitForShownWindow(display, kConsoleTitle, 30000);
    ASSERT_NE(page, 0ul);

    // Another program's window above both.
    const Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), 300, 200, 400, 300, 0, 0, 0x808080);
    XMapWindow(display, other);
    QList<Window> order = TestSupport::StackingOrder(display);
    ASSERT_LT(order.indexOf(frame), order.indexOf(page));
    ASSERT_LT(order.indexOf(page), order.indexOf(other));

    ASSERT_TRUE(TestSupport::WriteAll(go, "go"));
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return client.Errors().contains("stacking probe: notice window "); }, 30000))
        << client.Errors().constData();
    const Window notice = LastTold(client.Errors(), QStringLiteral("stacking probe: notice window ")).toULong();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return client.Errors().contains("stacking probe: notice 1"); }, 30000))
        << client.Errors().constData();
    order = TestSupport::StackingOrder(display);
    ASSERT_GE(order.indexOf(frame), 0);
    ASSERT_GE(order.indexOf(notice), 0);
    EXPECT_LT(order.indexOf(other), order.indexOf(frame)) << "the client did not come forward";
    EXPECT_LT(order.indexOf(frame), order.indexOf(page)) << "the chat covered the console page";
    EXPECT_LT(order.indexOf(page), order.indexOf(notice)) << "the notice window went below the console page";

    EXPECT_TRUE(ScreenshotSupport::KeepShot(WindowPicture(display, DefaultRootWindow(display)),
                                            QStringLiteral("page-window-stacking-%1.png").arg(QLatin1String(GetParam().name))));
    XDestroyWindow(display, other);
    screen.Close();
}

INSTANTIATE_TEST_SUITE_P(Styles, PageWindowStackingProgram,
                         ::testing::Values(StackingStyle{"Standard", false}, StackingStyle{"Merchants", true}),
                         [](const ::testing::TestParamInfo<StackingStyle>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
#endif
