#include "ClientProgramSupport.h"
#include "ProcessLine.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

#ifdef TV_TEST_HAVE_X11
#include "X11WindowSearch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

using ClientProgram::RunningClient;

const QByteArray kKeepAliveAnswer = "TV: Sender:Tovira;Receiver:Corvane;Body:PGJpemtlZXBhbGl2ZS8+Cg==;";

TEST(ClientProgram, StartsWithTheDemoScenarioAndRunsItsEventLoop)
{
    RunningClient client;
    ASSERT_TRUE(client.Started());
    // The keep-alive answer comes from the event loop, after the whole start-up.
    client.SendKeepAlive();
    EXPECT_TRUE(QTest::qWaitFor([&] { return client.Output().contains(kKeepAliveAnswer); }, 15000))
        << client.Errors().constData();
    EXPECT_EQ(client.Process().state(), QProcess::Running) << client.Errors().constData();
}

// Log-out, shutdown and Ctrl+C take the agent's own way out: exit code 0.
TEST(ClientProgram, EndsThroughItsNormalExitOnTerminationSignals)
{
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        RunningClient client;
        ASSERT_TRUE(client.Started());
        client.SendKeepAlive();
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.Output().contains(kKeepAliveAnswer); }, 15000))
            << client.Errors().constData();
        ::kill(pid_t(client.Process().processId()), signalNumber);
        ASSERT_TRUE(client.Process().waitForFinished(15000)) << client.Errors().constData();
        EXPECT_EQ(client.Process().exitStatus(), QProcess::NormalExit) << client.Errors().constData();
        EXPECT_EQ(client.Process().exitCode(), 0) << client.Errors().constData();
    }
}

#ifdef TV_TEST_HAVE_X11
using TestSupport::FindWindowByTitle;

// What the close button of a window manager sends.
void SendDeleteWindow(Display* display, Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Without a window manager "maximised" moves nothing: the main frame still
// has to fit the screen, or its right end (the presence button) is cut off.
TEST(ClientProgram, MainFrameFitsTheScreenWithoutAWindowManager)
{
    const QByteArray displayName = qgetenv("TV_XVFB_DISPLAY");
    if (displayName.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    QTemporaryDir data;
    const QString scenario = data.path() + "/scenario.json";
    ASSERT_TRUE(TestSupport::WriteAll(scenario, R"({"loginDelayMs": 20, "answerDelayMs": 20,
        "accounts": [{"id": "8001", "password": "demo8001", "token": "t-8001",
                      "agent": {"nickName": "小林", "realName": "林晓", "companyId": "1001"}}]})"));
    QProcessEnvironment extra;
    extra.insert("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS"));
    extra.insert("TVPROTO_SCENARIO", scenario);
    extra.insert("APPDATA", data.path());
    TestSupport::UseX11Display(&extra, QString::fromLatin1(displayName));
    QDir().mkpath(data.path() + "/TOVIRAIM");
    ASSERT_TRUE(TestSupport::WriteAll(data.path() + "/TOVIRAIM/locSetting.conf",
        "{\"currentaccount\": {\"username\": \"8001\", \"password\": \"" + QByteArray("demo8001").toBase64()
            + "\", \"autologin\": \"1\", \"rememberpassword\": \"1\", \"state\": \"0\"}, \"accountlist\": []}"));
    RunningClient client(extra);
    ASSERT_TRUE(client.Started());

    Display* display = XOpenDisplay(displayName.constData());
    ASSERT_NE(display, nullptr);
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    XWindowAttributes attributes = {};
    // Waits until the frame is mapped at its final size.
    const bool fits = QTest::qWaitFor(
        [&] {
            const Window frame = FindWindowByTitle(display, DefaultRootWindow(display), QByteArray("Tovira智能在线客服系统"));
            return frame && XGetWindowAttributes(display, frame, &attributes) && attributes.map_state == IsViewable
                && attributes.x >= 0 && attributes.y >= 0 && attributes.x + attributes.width <= screenWidth
                && attributes.y + attributes.height <= screenHeight;
        },
        20000);
    XCloseDisplay(display);
    EXPECT_TRUE(fits) << attributes.x << "," << attributes.y << " " << attributes.width << "x" << attributes.height
                      << " on " << screenWidth << "x" << screenHeight << "\n" << client.Errors().constData();
}

TEST(ClientProgram, ShowsItsPlainLoginFrameAndEndsCleanlyWhenItIsClosed)
{
    const QByteArray displayName = qgetenv("TV_XVFB_DISPLAY");
    if (displayName.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    QProcessEnvironment extra;
    extra.insert("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS"));
    TestSupport::UseX11Display(&extra, QString::fromLatin1(displayName));
    RunningClient client(extra);
    ASSERT_TRUE(client.Started());

    Display* display = XOpenDisplay(displayName.constData());
    ASSERT_NE(display, nullptr);
    Window frame = 0;
    const bool shown = QTest::qWaitFor(
        [&] {
            frame = FindWindowByTitle(display, DefaultRootWindow(display), QByteArray("登录"));
            return frame != 0;
        },
        15000);
    if (shown)
        SendDeleteWindow(display, frame);
    XCloseDisplay(display);
    ASSERT_TRUE(shown) << client.Errors().constData();

    // Before a login, closing the last window ends the client normally.
    ASSERT_TRUE(client.Process().waitForFinished(15000)) << client.Errors().constData();
    EXPECT_EQ(client.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.Process().exitCode(), 0) << client.Errors().constData();
}
#endif

} // namespace
