#include "ClientProgramSupport.h"
#include "ScreenshotSupport.h"
#include "ProcessLine.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/types.h>

#ifdef TV_TEST_HAVE_X11
#include "X11WindowSearch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <QImage>
#endif

namespace {

using namespace ClientProgram;
using namespace ScreenshotSupport;

const QByteArray kKeepAliveAnswer = "TV: Sender:Tovira;Receiver:Corvane;Body:PGJpemtlZXBhbGl2ZS8+Cg==;";

TEST(ClientProgram, StartsWithTheDemoScenarioAndRunsItsEventLoop)
{
    RunningClient client;
    ASSERT_TRUE(client.Started());
    // The keep-alive answer comes from the event loop, after the whole start-up.
    client.SendKeepAlive();
    EXPECT_TRUE(TvTestTime::WaitFor([&] { return client.Output().contains(kKeepAliveAnswer); }, 15000))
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
        ASSERT_TRUE(TvTestTime::WaitFor([&] { return client.Output().contains(kKeepAliveAnswer); }, 15000))
            << client.Errors().constData();
        ::kill(pid_t(client.Process().processId()), signalNumber);
        ASSERT_TRUE(client.Process().waitForFinished(TvTestTime::Scaled(15000))) << client.Errors().constData();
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
    ClientOnDisplay running;
    ASSERT_TRUE(running.Start(displayName, AgentScenario({}, {}, false)));
    RunningClient& client = running.Client();

    TestDisplay screen(displayName);
    Display* display = screen.Get();
    ASSERT_NE(display, nullptr);
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    XWindowAttributes attributes = {};
    // Waits until the frame is mapped at its final size.
    const bool fits = TvTestTime::WaitFor(
        [&] {
            const Window frame = FindWindowByTitle(display, DefaultRootWindow(display), QByteArray("Tovira智能在线客服系统"));
            return frame && XGetWindowAttributes(display, frame, &attributes) && attributes.map_state == IsViewable
                && attributes.x >= 0 && attributes.y >= 0 && attributes.x + attributes.width <= screenWidth
                && attributes.y + attributes.height <= screenHeight;
        },
        20000);
    screen.Close();
    EXPECT_TRUE(fits) << attributes.x << "," << attributes.y << " " << attributes.width << "x" << attributes.height
                      << " on " << screenWidth << "x" << screenHeight << "\n" << client.Errors().constData();
}

// An agent's chat in the standard window of the real client: the visitor's
// chat and message arrive, the agent clicks the chat, types and sends with
// Return, writes the summary and closes the chat. Clicks go through the
// display to where the client's widgets are, whatever the screen's size. The
// picture of the window stays in "shots" beside the test program.
class StandardWindowAgent
{
public:
    explicit StandardWindowAgent(Display* display)
        : m_display(display)
    {
    }
    void Click(int x, int y)
    {
        XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XFlush(m_display);
    }
    void Key(KeySym keysym)
    {
        const KeyCode code = XKeysymToKeycode(m_display, keysym);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XFlush(m_display);
    }
    QImage Picture(Window window) { return WindowPicture(m_display, window); }

private:
    Display* m_display;
};

int CountLines(const QByteArray& text, const QByteArray& part)
{
    int count = 0;
    for (const QByteArray& line : text.split('\n'))
        count += line.contains(part) ? 1 : 0;
    return count;
}

TEST(ClientProgram, StandardWindowShowsAVisitorsChatAndSendsTheAgentsReplyOnce)
{
    const QByteArray displayName = qgetenv("TV_XVFB_DISPLAY");
    if (displayName.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    ClientOnDisplay running;
    // The protocol commands go to the client's error output.
    QProcessEnvironment extra;
    extra.insert("QT_LOGGING_RULES", "tvproto.protocol.info=true");
    // A hand inside the client tells where the row and the buttons are on
    // the screen; the clicks and keys come through the display.
    extra.insert("TV_PROBE_HAND", "where");
    ASSERT_TRUE(running.Start(displayName,
                              AgentScenario({"AcceptChat", "TransChat", "InviteChat", "SendFile", "KillChat"},
                                            VisitorChatEvents("6001", "请问有货吗")),
                              TestSupport::BinDir() + QStringLiteral("/tv_client_hands_probe"), extra));
    RunningClient& client = running.Client();

    TestDisplay screen(displayName);
    Display* display = screen.Get();
    ASSERT_NE(display, nullptr);
    StandardWindowAgent agent(display);
    const Window frame = WaitForShownWindow(display, QByteArray("Tovira智能在线客服系统"), 30000);
    ASSERT_TRUE(frame != 0) << client.Errors().constData();
    // The visitor's message raises the balloon of its notification.
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return client.Errors().contains("tray balloon: 提示 收到一个消息！"); }, 30000))
        << client.Errors().constData();

    // The middle of a place as the hand last told it; none while untold.
    auto middle = [&](const QString& place, int* x, int* y) {
        const QStringList told = LastTold(client.Errors(), QStringLiteral("where %1 ").arg(place)).split(QLatin1Char(','));
        if (told.size() != 4)
            return false;
        *x = told.at(0).toInt() + told.at(2).toInt() / 2;
        *y = told.at(1).toInt() + told.at(3).toInt() / 2;
        return true;
    };
    // A row that has just come or moved takes no press: the agent aims at a
    // place that has stood still for a while.
    auto clickPlace = [&](const QString& place) {
        int x = 0;
        int y = 0;
        QPoint stood(-1, -1);
        QElapsedTimer since;
        const bool still = TvTestTime::WaitFor(
            [&] {
                if (!middle(place, &x, &y))
                    return false;
                if (QPoint(x, y) != stood) {
                    stood = QPoint(x, y);
                    since.start();
                }
                return since.elapsed() >= 500;
            },
            15000);
        if (!still)
            return false;
        agent.Click(x, y);
        return true;
    };
    // The visitor's row in the open chats, then the send box below the transcript.
    ASSERT_TRUE(clickPlace(QStringLiteral("row"))) << client.Errors().constData();
    ASSERT_TRUE(clickPlace(QStringLiteral("send"))) << client.Errors().constData();
    agent.Key(XK_h);
    agent.Key(XK_i);
    EXPECT_TRUE(TvTestTime::WaitFor(
        [&] { return client.Errors().contains("command DoExecCommChatMessageCmd(chatId=c6001"); }, 15000))
        << client.Errors().constData();
    agent.Key(XK_Return);
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return client.Errors().contains("command DoExecSendMsgCmd("); }, 15000))
        << client.Errors().constData();

    // Something the client does after the send shows that every send has been logged.
    client.SendKeepAlive();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return client.Output().contains(kKeepAliveAnswer); }, 15000));
    const QByteArray errors = client.Errors();
    ASSERT_EQ(CountLines(errors, "command DoExecSendMsgCmd("), 1) << errors.constData();
    QByteArray sent;
    for (const QByteArray& line : errors.split('\n')) {
        if (line.contains("command DoExecSendMsgCmd("))
            sent = line;
    }
    EXPECT_TRUE(sent.contains("text=hi")) << sent.constData();
    EXPECT_TRUE(sent.contains("chatId=c6001")) << sent.constData();
    EXPECT_TRUE(sent.contains("msgType=7")) << sent.constData();

    const QImage picture = agent.Picture(frame);

    // The agent writes the chat's summary from the send row (Return takes the
    // dialog's OK), then closes the chat with the row's close button.
    ASSERT_TRUE(clickPlace(QStringLiteral("summary"))) << client.Errors().constData();
    ASSERT_TRUE(WaitForShownWindow(display, QByteArray("对话总结"), 15000) != 0) << client.Errors().constData();
    // The dialog takes the keyboard once it is up; until then Return reaches
    // the empty send box, which sends nothing.
    bool saved = false;
    for (int attempt = 0; attempt < 15 && !saved; ++attempt) {
        agent.Key(XK_Return);
        saved = TvTestTime::WaitFor([&] { return client.Errors().contains("command DoSaveSummary("); }, 1000);
    }
    ASSERT_TRUE(saved) << client.Errors().constData();
    EXPECT_TRUE(client.Errors().contains("chatId=c6001)")) << client.Errors().constData();
    // The service's answer closes the dialog.
    ASSERT_TRUE(TvTestTime::WaitFor(
        [&] { return !FindWindowByTitle(display, DefaultRootWindow(display), QByteArray("对话总结")); }, 15000));
    ASSERT_TRUE(clickPlace(QStringLiteral("close"))) << client.Errors().constData();
    EXPECT_TRUE(TvTestTime::WaitFor(
        [&] { return client.Errors().contains("command DoExecCommChatMessageCmd(chatId=c6001, action=1"); }, 15000))
        << client.Errors().constData();
    screen.Close();
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(SampledColours(picture, 7), 20) << "the window looks blank";
    EXPECT_TRUE(KeepShot(picture, QStringLiteral("standard-window.png")));
}

// The client's login frame once it is on the display; 0 if it never shows.
Window WaitForLoginFrame(Display* display)
{
    Window frame = 0;
    TvTestTime::WaitFor(
        [&] {
            frame = FindWindowByTitle(display, DefaultRootWindow(display), QByteArray("登录"));
            return frame != 0;
        },
        15000);
    return frame;
}

TEST(ClientProgram, ShowsItsPlainLoginFrameAndEndsCleanlyWhenItIsClosed)
{
    const QByteArray displayName = qgetenv("TV_XVFB_DISPLAY");
    if (displayName.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    RunningClient client(DisplayEnvironment(displayName));
    ASSERT_TRUE(client.Started());

    TestDisplay screen(displayName);
    ASSERT_NE(screen.Get(), nullptr);
    const Window frame = WaitForLoginFrame(screen.Get());
    if (frame != 0)
        SendDeleteWindow(screen.Get(), frame);
    screen.Close();
    ASSERT_NE(frame, 0u) << client.Errors().constData();

    // Before a login, closing the last window ends the client normally.
    ASSERT_TRUE(client.Process().waitForFinished(TvTestTime::Scaled(15000))) << client.Errors().constData();
    EXPECT_EQ(client.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.Process().exitCode(), 0) << client.Errors().constData();
}

// Without a window manager the login frame is the client's first window:
// it takes the display's keyboard, as nothing else would give it the keys,
// and the agent types his id, Tab, his password and Return without a click
// to log in; on another start its own title bar moves it by a drag, and its
// close button ends the client before a login.
TEST(ClientProgram, LoginFrameWithoutAWindowManagerTakesTheKeysMovesAndCloses)
{
    const QByteArray displayName = qgetenv("TV_XVFB_DISPLAY");
    if (displayName.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    auto takesTheKeyboard = [](Display* display, Window frame) {
        return TvTestTime::WaitFor(
            [&] {
                Window focus = 0;
                int revert = 0;
                XGetInputFocus(display, &focus, &revert);
                return focus == frame;
            },
            15000);
    };
    {
        RunningClient typed(DisplayEnvironment(displayName));
        ASSERT_TRUE(typed.Started());
        TestDisplay screen(displayName);
        Display* display = screen.Get();
        ASSERT_NE(display, nullptr);
        const Window login = WaitForShownWindow(display, QByteArray("登录"), 15000);
        ASSERT_NE(login, 0u) << typed.Errors().constData();
        ASSERT_TRUE(takesTheKeyboard(display, login)) << "the login frame never took the keyboard";
        StandardWindowAgent agent(display);
        for (const KeySym key : {XK_8, XK_0, XK_0, XK_1, XK_Tab, XK_d, XK_e, XK_m, XK_o, XK_8, XK_0, XK_0, XK_1, XK_Return})
            agent.Key(key);
        EXPECT_NE(WaitForShownWindow(display, QByteArray("Tovira智能在线客服系统"), 30000), 0u)
            << "the typed login did not log in\n" << typed.Errors().constData();
    }
    RunningClient client(DisplayEnvironment(displayName));
    ASSERT_TRUE(client.Started());
    TestDisplay screen(displayName);
    Display* display = screen.Get();
    ASSERT_NE(display, nullptr);
    const Window frame = WaitForShownWindow(display, QByteArray("登录"), 15000);
    ASSERT_NE(frame, 0u) << client.Errors().constData();
    EXPECT_TRUE(takesTheKeyboard(display, frame)) << "the login frame never took the keyboard";
    auto where = [&] {
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(display, frame, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, frame, &attributes);
        return QRect(x, y, attributes.width, attributes.height);
    };
    const QRect before = where();
    // The title bar is the frame's top 30 pixels; its close button at its right end.
    const QPoint grab(before.left() + 40, before.top() + 15);
    XTestFakeMotionEvent(display, -1, grab.x(), grab.y(), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XFlush(display);
    for (int step = 1; step <= 4; ++step) {
        XTestFakeMotionEvent(display, -1, grab.x() - 20 * step, grab.y() + 15 * step, CurrentTime);
        XFlush(display);
        TvTestTime::WaitFor([&] { return where().topLeft() == before.topLeft() + QPoint(-20 * step, 15 * step); }, 5000);
    }
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    EXPECT_EQ(where().topLeft(), before.topLeft() + QPoint(-80, 60)) << "a drag on the title bar moves the frame";
    const QRect moved = where();
    StandardWindowAgent(display).Click(moved.right() - 12, moved.top() + 15);
    screen.Close();
    ASSERT_TRUE(client.Process().waitForFinished(TvTestTime::Scaled(15000))) << client.Errors().constData();
    EXPECT_EQ(client.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.Process().exitCode(), 0) << client.Errors().constData();
}

// The suites that run their client offscreen take no turn on the test
// display: while one starts its client, a hand of another may be aiming with
// the display's pointer. Such a start touches no display, not even the one
// the environment names (a developer's own screen).
TEST(ClientProgram, AClientStartedOffscreenLeavesThePointerWhereItWas)
{
    const QByteArray displayName = qgetenv("TV_XVFB_DISPLAY");
    if (displayName.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    const QByteArray ownDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", displayName);
    const auto restore = qScopeGuard([&] { qputenv("DISPLAY", ownDisplay); });
    TestDisplay screen(displayName);
    ASSERT_NE(screen.Get(), nullptr);
    const Window root = DefaultRootWindow(screen.Get());
    const unsigned seed = TestSupport::RandomSeed();
    std::mt19937 random(seed);
    const QPoint spot(100 + int(random() % 400), 100 + int(random() % 400));
    SCOPED_TRACE(testing::Message() << "seed " << seed << " (TV_TEST_SEED), pointer at " << spot.x() << ","
                                    << spot.y());
    XWarpPointer(screen.Get(), None, root, 0, 0, 0, 0, spot.x(), spot.y());
    XSync(screen.Get(), False);

    ClientOnDisplay running;
    ASSERT_TRUE(running.Start(QByteArray(), AgentScenario()));
    RunningClient& client = running.Client();
    client.SendKeepAlive();
    EXPECT_TRUE(TvTestTime::WaitFor([&] { return client.Output().contains(kKeepAliveAnswer); }, 15000))
        << client.Errors().constData();
    const QProcessEnvironment env = client.Process().processEnvironment();
    EXPECT_EQ(env.value(QStringLiteral("QT_QPA_PLATFORM")).toStdString(), "offscreen");
    EXPECT_EQ(env.value(QStringLiteral("DISPLAY")).toStdString(), "");

    Window under = 0;
    Window child = 0;
    QPoint at;
    QPoint inWindow;
    unsigned int mask = 0;
    ASSERT_TRUE(XQueryPointer(screen.Get(), root, &under, &child, &at.rx(), &at.ry(), &inWindow.rx(), &inWindow.ry(),
                              &mask));
    EXPECT_EQ(at.x(), spot.x());
    EXPECT_EQ(at.y(), spot.y());
}

// The login window is painted by the raster engine: showing it loads no GL
// driver, also where the display offers GLX (the test display does).
TEST(ClientProgram, ShowsItsLoginWindowWithoutLoadingAGlDriver)
{
    const QByteArray displayName = qgetenv("TV_XVFB_DISPLAY");
    if (displayName.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    RunningClient client(DisplayEnvironment(displayName));
    ASSERT_TRUE(client.Started());

    TestDisplay screen(displayName);
    ASSERT_NE(screen.Get(), nullptr);
    const Window frame = WaitForLoginFrame(screen.Get());
    screen.Close();
    ASSERT_NE(frame, 0u) << client.Errors().constData();

    QFile maps(QStringLiteral("/proc/%1/maps").arg(client.Process().processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    for (const QByteArray& line : maps.readAll().split('\n')) {
        for (const char* driver : {"_dri.so", "libGLX_mesa", "libEGL_mesa", "libqxcb-glx-integration",
                                   "libqxcb-egl-integration"})
            EXPECT_FALSE(line.contains(driver)) << line.constData();
    }
}
#endif

} // namespace
