#include "ProcessLine.h"
#include "TestSupport.h"
#include "TvTestTime.h"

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

const QByteArray kKeepAliveAnswer = "TV: Sender:Tovira;Receiver:Corvane;Body:PGJpemtlZXBhbGl2ZS8+Cg==;";

// The real client with the shipped demo scenario, in a home of its own.
class RunningClient
{
public:
    explicit RunningClient(const QProcessEnvironment& extra = QProcessEnvironment())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("APPDATA", m_home.path());
        env.insert("XDG_CONFIG_HOME", m_home.path() + "/config");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("TVPROTO_SCENARIO");
        for (const QString& key : extra.keys())
            env.insert(key, extra.value(key));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput,
                         [this] { m_output += m_process.readAllStandardOutput(); });
        QObject::connect(&m_process, &QProcess::readyReadStandardError,
                         [this] { m_errors += m_process.readAllStandardError(); });
        m_process.start(TestSupport::BinDir() + "/ToviraClient_EP", QStringList());
    }
    ~RunningClient()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(TvTestTime::Scaled(5000));
        }
    }

    bool Started() { return m_process.waitForStarted(TvTestTime::Scaled(10000)); }
    QProcess& Process() { return m_process; }
    QByteArray Output() const { return m_output; }
    QByteArray Errors() const { return m_errors; }
    void SendKeepAlive()
    {
        m_process.write(ProcessLine::Format("Corvane", "Tovira", "<bizkeepalive/>\n") + '\n');
    }

private:
    QTemporaryDir m_home;
    QProcess m_process;
    QByteArray m_output;
    QByteArray m_errors;
};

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
    const bool fits = TvTestTime::WaitFor(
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
    const bool shown = TvTestTime::WaitFor(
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
    ASSERT_TRUE(client.Process().waitForFinished(TvTestTime::Scaled(15000))) << client.Errors().constData();
    EXPECT_EQ(client.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(client.Process().exitCode(), 0) << client.Errors().constData();
}
#endif

} // namespace
