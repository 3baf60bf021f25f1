#include "ProcessLine.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#ifdef TV_TEST_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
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

#ifdef TV_TEST_HAVE_X11
// Finds a top-level window by its UTF-8 title under the root window.
Window FindWindowByTitle(Display* display, Window window, const QByteArray& title)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    XTextProperty property;
    if (XGetTextProperty(display, window, &property, netName) && property.value) {
        const QByteArray name(reinterpret_cast<const char*>(property.value), int(property.nitems));
        XFree(property.value);
        if (name == title)
            return window;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i)
            found = FindWindowByTitle(display, children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}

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
