// The client's own windows on the test X display, with or without a window
// manager, as the display stacks them, clicked through it as the agent clicks: a hand
// inside the real client (tv_client_stacking_probe) changes the password, and
// saves work orders while their chats end; this test reads the stacking and
// presses the buttons where the screen shows them.
#include "ClientProgramSupport.h"
#include "ScreenshotSupport.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

#ifdef TV_TEST_HAVE_X11
#include "X11WindowSearch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using namespace ClientProgram;

const QString kOwnedWindowsProbe = QStringLiteral("tv_client_stacking_probe");

// The agent 8001 and a visitor's chat that lifts the main window as it opens.
QByteArray PasswordScenario()
{
    return R"({"loginDelayMs": 20, "answerDelayMs": 20,
  "accounts": [{"id": "8001", "password": "demo8001", "token": "t-8001",
    "agent": {"nickName": "小林", "realName": "林晓", "companyId": "1001"},
    "permissions": ["AcceptChat"]}],
  "events": [{"name": "c1-opens", "type": "chatOpen",
              "data": {"chatId": "c1", "vid": "v1", "staticId": "st1", "customerId": "8001",
                       "customerName": "林晓", "siteId": "s1", "chat_type": "1"}}],
  "answers": {"default": {"code": "200", "reason": "ok", "body": ""}}
})";
}

// The client windows bottom to top as a window manager stacks them (it puts
// each into a frame of its own, so the root's children are its frames).
QList<Window> ManagedStackingOrder(Display* display)
{
    QList<Window> order;
    XSync(display, False);
    const Atom list = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", True);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (list != None
        && XGetWindowProperty(display, DefaultRootWindow(display), list, 0, 4096, False, XA_WINDOW, &type, &format,
                              &count, &after, &data)
            == Success
        && data && format == 32) {
        const auto* windows = reinterpret_cast<const Window*>(data);
        for (unsigned long i = 0; i < count; ++i)
            order.append(windows[i]);
    }
    if (data)
        XFree(data);
    return order;
}

// Bottom to top: the X server's order without a window manager, the
// manager's with one.
QList<Window> Stacking(Display* display, bool manager)
{
    return manager ? ManagedStackingOrder(display) : TestSupport::StackingOrder(display);
}

// Whether lower stands below upper, once the client has done what it asked of
// the display: a lift that came just then is settled (both windows raised).
bool SettlesBelow(Display* display, bool manager, unsigned long lower, unsigned long upper)
{
    return TvTestTime::WaitFor([&] {
        const QList<Window> order = Stacking(display, manager);
        return order.indexOf(lower) >= 0 && order.indexOf(lower) < order.indexOf(upper);
    });
}

// Escape pressed and released, for the window that has the keyboard.
void PressEscape(Display* display)
{
    const KeyCode escape = XKeysymToKeycode(display, XK_Escape);
    XTestFakeKeyEvent(display, escape, True, CurrentTime);
    XTestFakeKeyEvent(display, escape, False, CurrentTime);
    XFlush(display);
}

// A press and release of the first button at that spot of the screen, as the
// X server gives them to whatever window is on top there.
void ClickOnScreen(Display* display, const QPoint& spot)
{
    XTestFakeMotionEvent(display, -1, spot.x(), spot.y(), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

// The spot "<x>,<y>" the hand told after prefix.
QPoint ToldSpot(const QByteArray& errors, const QString& prefix)
{
    static const QRegularExpression spot(QStringLiteral("^(\\d+),(\\d+)"));
    const QRegularExpressionMatch match = spot.match(LastTold(errors, prefix));
    return match.hasMatch() ? QPoint(match.captured(1).toInt(), match.captured(2).toInt()) : QPoint(-1, -1);
}

bool Told(const RunningClient& client, const QByteArray& line)
{
    return client.Errors().contains("stacking probe: " + line);
}

struct OwnedStyle
{
    const char* name;
    bool merchants;
};

void PrintTo(const OwnedStyle& style, std::ostream* os)
{
    *os << style.name;
}

class OwnedWindowsProgram : public ::testing::TestWithParam<OwnedStyle>
{
protected:
    void SetUp() override
    {
        m_displayName = qgetenv("TV_XVFB_DISPLAY");
        if (m_displayName.isEmpty())
            GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    }

    // The client with the hand on the walk, in the style's program folder;
    // false with the reason when it did not come up.
    ::testing::AssertionResult Start(bool merchants, const QByteArray& scenario, const QProcessEnvironment& walk)
    {
        const QString program = ProgramOfStyle(kOwnedWindowsProbe, merchants, &m_edition4);
        if (program.isEmpty())
            return ::testing::AssertionFailure() << "no program folder of the style";
        if (!m_running.Start(m_displayName, scenario, program, walk))
            return ::testing::AssertionFailure() << "client not started";
        RunningClient& client = m_running.Client();
        if (!TvTestTime::WaitFor([&] { return Told(client, "frame "); }, 60000))
            return ::testing::AssertionFailure() << client.Errors().constData();
        return ::testing::AssertionSuccess();
    }

    bool ManagerRuns()
    {
        return LastTold(m_running.Client().Errors(), QStringLiteral("stacking probe: frame ")).endsWith(QLatin1String("yes"));
    }

    unsigned long Frame()
    {
        return LastTold(m_running.Client().Errors(), QStringLiteral("stacking probe: frame ")).section(QLatin1Char(' '), 0, 0).toULong();
    }

    QByteArray m_displayName;
    std::unique_ptr<Edition4ProgramDir> m_edition4;
    ClientOnDisplay m_running;
};

// A changed password's tip comes as its dialog closes (the standard window)
// or over the personal settings (edition 4); a chat that then lifts the main
// window leaves the tip above it, its 确定 takes the click, and once the tip
// has gone the main window takes clicks again. The quit question that follows
// is left without quitting: without a window manager by the close button of
// the title bar it draws itself, with one (whose title bar it is) by Escape.
TEST_P(OwnedWindowsProgram, ATipAboveTheLiftedMainWindowTakesItsClickAndTheQuitQuestionCanBeLeft)
{
    QProcessEnvironment walk;
    walk.insert(QStringLiteral("TV_STACKING_PROBE_CASE"), QStringLiteral("password"));
    ASSERT_TRUE(Start(GetParam().merchants, PasswordScenario(), walk));
    const bool manager = ManagerRuns();
    RunningClient& client = m_running.Client();
    TestDisplay screen(m_displayName);
    Display* display = screen.Get();
    ASSERT_NE(display, nullptr);

    ASSERT_TRUE(TvTestTime::WaitFor([&] { return Told(client, "tip window "); }, 60000)) << client.Errors().constData();
    const unsigned long tip = LastTold(client.Errors(), QStringLiteral("stacking probe: tip window ")).section(QLatin1Char(' '), 0, 0).toULong();
    EXPECT_TRUE(SettlesBelow(display, manager, Frame(), tip)) << "the tip went below the main window";
    EXPECT_TRUE(ScreenshotSupport::KeepShot(WindowPicture(display, DefaultRootWindow(display)),
                                            QStringLiteral("owned-windows-tip-%1-%2.png")
                                                .arg(QLatin1String(GetParam().name), manager ? QLatin1String("wm") : QLatin1String("bare"))));
    ClickOnScreen(display, ToldSpot(client.Errors(), QStringLiteral("stacking probe: tip window %1 ok at ").arg(tip)));
    // Its own time (30 s) would end it too, but only a click on it says it is on top.
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return Told(client, "tip gone by "); }, 20000)) << client.Errors().constData();
    EXPECT_TRUE(Told(client, "tip gone by 确定")) << client.Errors().constData();

    ASSERT_TRUE(TvTestTime::WaitFor([&] { return Told(client, "main at "); }, 20000)) << client.Errors().constData();
    ClickOnScreen(display, ToldSpot(client.Errors(), QStringLiteral("stacking probe: main at ")));
    EXPECT_TRUE(TvTestTime::WaitFor([&] { return Told(client, "main took a click"); }, 10000))
        << client.Errors().constData();

    ASSERT_TRUE(TvTestTime::WaitFor([&] { return Told(client, "quit question "); }, 20000)) << client.Errors().constData();
    const QString box = LastTold(client.Errors(), QStringLiteral("stacking probe: quit question "));
    const QString boxId = box.section(QLatin1Char(' '), 0, 0);
    // The window manager's title bar is the box's; without one, its own.
    const QString bar = manager ? QStringLiteral(" title none close at none") : QStringLiteral(" title '提示' close at ");
    EXPECT_TRUE(box.contains(bar)) << Printable(box);
    EXPECT_TRUE(SettlesBelow(display, manager, Frame(), boxId.toULong())) << "the quit question went below the main window";
    EXPECT_TRUE(ScreenshotSupport::KeepShot(WindowPicture(display, DefaultRootWindow(display)),
                                            QStringLiteral("owned-windows-quit-%1-%2.png")
                                                .arg(QLatin1String(GetParam().name), manager ? QLatin1String("wm") : QLatin1String("bare"))));
    if (manager)
        PressEscape(display);
    else
        ClickOnScreen(display, ToldSpot(client.Errors(), QStringLiteral("stacking probe: quit question %1 title '提示' close at ").arg(boxId)));
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return Told(client, "quit question gone"); }, 20000)) << client.Errors().constData();
    // Left by its close button, the question answered nothing: the client runs on.
    EXPECT_FALSE(client.Process().waitForFinished(TvTestTime::Scaled(500)));
    EXPECT_EQ(client.Process().state(), QProcess::Running);
    screen.Close();
}

INSTANTIATE_TEST_SUITE_P(Styles, OwnedWindowsProgram,
                         ::testing::Values(OwnedStyle{"standard", false}, OwnedStyle{"merchants", true}),
                         [](const ::testing::TestParamInfo<OwnedStyle>& info) { return std::string(info.param.name); });

// Visitors 1 to runs, each in a chat with the agent from the start that can
// end either way, and as many others whose chats arrive later.
QByteArray WorkOrderScenario(int runs, bool refused)
{
    QByteArray visitors;
    QByteArray events;
    for (int n = 1; n <= runs; ++n) {
        const QByteArray id = QByteArray::number(n);
        if (n > 1) {
            visitors += ",\n";
            events += ",\n";
        }
        visitors += R"({"vid": "v)" + id + R"(", "staticId": "st)" + id + R"(", "siteId": "s1", "status": "2"},
                       {"vid": "w)" + id + R"(", "staticId": "sw)" + id + R"(", "siteId": "s1", "status": "1"})";
        events += R"({"name": "c)" + id + R"(-opens", "type": "chatOpen", "at": )" + QByteArray::number(200 + 20 * n) + R"(,
                      "data": {"chatId": "c)" + id + R"(", "vid": "v)" + id + R"(", "staticId": "st)" + id
            + R"(", "customerId": "8001", "customerName": "林晓", "siteId": "s1", "chat_type": "1"}},
                     {"name": "c)" + id + R"(-closes", "type": "chatClose",
                      "data": {"chatId": "c)" + id + R"(", "vid": "v)" + id + R"(", "closeType": "close"}},
                     {"name": "c)" + id + R"(-leaves", "type": "visitorLeave",
                      "data": {"chatId": "c)" + id + R"(", "vid": "v)" + id + R"(", "closeType": "close"}},
                     {"name": "o)" + id + R"(-opens", "type": "chatOpen",
                      "data": {"chatId": "o)" + id + R"(", "vid": "w)" + id + R"(", "staticId": "sw)" + id
            + R"(", "customerId": "8001", "customerName": "林晓", "siteId": "s1", "chat_type": "1"}})";
    }
    return R"({"loginDelayMs": 20, "answerDelayMs": 20,
  "accounts": [{"id": "8001", "password": "demo8001", "token": "t-8001",
    "agent": {"nickName": "小林", "realName": "林晓", "companyId": "1001"},
    "permissions": ["AcceptChat", "WORK_ORDER"]}],
  "colleagues": [{"userId": "8002", "realName": "周宁", "departmentId": "d1", "departmentName": "售前组", "status": "1"}],
  "departments": [{"departmentId": "d1", "departmentName": "售前组", "parentId": "0"}],
  "visitors": [)" + visitors + R"(],
  "events": [)" + events + R"(],
  "answers": {"default": {"code": "200", "reason": "ok", "body": ""})"
        + QByteArray(refused ? R"(, "PostHttpOrderExtendData": {"code": "500", "reason": "refused", "body": ""})" : "")
        + "}}";
}

struct OrderAnswer
{
    const char* name;
    bool refused;
    const char* text;
};

void PrintTo(const OrderAnswer& answer, std::ostream* os)
{
    *os << answer.name;
}

class WorkOrderChatEndsProgram : public ::testing::TestWithParam<OrderAnswer>
{
};

// The work order the agent saves keeps what he typed and shows its answer,
// whenever around the save its chat ends (the visitor leaves or the chat
// closes) and another chat arrives and lifts the main window: the save goes
// out with the title typed, the answer shows above the form, which stays
// above the main window until the answer's 确定 is clicked where the screen
// shows it. A refused order leaves the form as typed, above the main window,
// to be saved again by its 保存. The moments come from a seed, printed when a
// run fails.
TEST_P(WorkOrderChatEndsProgram, TheSaveGoesOutAndItsAnswerShowsOnTopWheneverTheChatEnds)
{
    const bool refused = GetParam().refused;
    const QByteArray displayName = qgetenv("TV_XVFB_DISPLAY");
    if (displayName.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    const int runs = 12;
    const unsigned used = TestSupport::RandomSeed();
    SCOPED_TRACE(::testing::Message() << "seed " << used << " (TV_TEST_SEED=" << used << " repeats it)");
    QProcessEnvironment walk;
    walk.insert(QStringLiteral("TV_STACKING_PROBE_CASE"), QStringLiteral("workorder"));
    walk.insert(QStringLiteral("TV_STACKING_PROBE_SEED"), QString::number(used));
    walk.insert(QStringLiteral("TV_STACKING_PROBE_RUNS"), QString::number(runs));
    walk.insert(QStringLiteral("TV_STACKING_PROBE_REFUSED"), refused ? QStringLiteral("1") : QStringLiteral("0"));
    ClientOnDisplay running;
    ASSERT_TRUE(running.Start(displayName, WorkOrderScenario(runs, refused), TestSupport::BinDir() + QLatin1Char('/') + kOwnedWindowsProbe, walk));
    RunningClient& client = running.Client();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return Told(client, "frame "); }, 60000)) << client.Errors().constData();
    const QString frameTold = LastTold(client.Errors(), QStringLiteral("stacking probe: frame "));
    const bool manager = frameTold.endsWith(QLatin1String("yes"));
    const Window frame = frameTold.section(QLatin1Char(' '), 0, 0).toULong();
    TestDisplay screen(displayName);
    Display* display = screen.Get();
    ASSERT_NE(display, nullptr);

    for (int run = 1; run <= runs; ++run) {
        SCOPED_TRACE(::testing::Message() << "run " << run);
        const QByteArray boxLine = "run " + QByteArray::number(run) + " box ";
        ASSERT_TRUE(TvTestTime::WaitFor(
            [&] { return Told(client, boxLine) || Told(client, "run " + QByteArray::number(run) + " FAILED"); }, 90000))
            << client.Errors().constData();
        ASSERT_TRUE(Told(client, boxLine)) << client.Errors().constData();
        const QString told = LastTold(client.Errors(), QStringLiteral("stacking probe: ") + QString::fromUtf8(boxLine));
        static const QRegularExpression line(
            QStringLiteral("^(\\d+) order (\\d+) posted '([^']*)' answer '([^']*)' ok at (\\d+),(\\d+)"));
        const QRegularExpressionMatch match = line.match(told);
        ASSERT_TRUE(match.hasMatch()) << Printable(told);
        EXPECT_EQ(Printable(match.captured(3)), Printable(QStringLiteral("工单%1").arg(run)));
        EXPECT_EQ(Printable(match.captured(4)), GetParam().text);
        EXPECT_TRUE(SettlesBelow(display, manager, frame, match.captured(2).toULong()))
            << "the work order went below the main window\n" << client.Errors().constData();
        EXPECT_TRUE(SettlesBelow(display, manager, match.captured(2).toULong(), match.captured(1).toULong()))
            << "the answer went below the work order\n" << client.Errors().constData();
        ClickOnScreen(display, QPoint(match.captured(5).toInt(), match.captured(6).toInt()));
        if (refused) {
            // The refused form stays as typed, above the main window, and its
            // 保存 takes the click that sends it again.
            const QByteArray keptLine = "run " + QByteArray::number(run) + " kept ";
            ASSERT_TRUE(TvTestTime::WaitFor(
                [&] { return Told(client, keptLine) || Told(client, "run " + QByteArray::number(run) + " FAILED"); }, 30000))
                << client.Errors().constData();
            static const QRegularExpression keptForm(QStringLiteral("^'([^']*)' order (\\d+) save at (\\d+),(\\d+)"));
            const QRegularExpressionMatch kept =
                keptForm.match(LastTold(client.Errors(), QStringLiteral("stacking probe: ") + QString::fromUtf8(keptLine)));
            ASSERT_TRUE(kept.hasMatch()) << client.Errors().constData();
            EXPECT_EQ(Printable(kept.captured(1)), Printable(QStringLiteral("工单%1").arg(run)));
            EXPECT_TRUE(SettlesBelow(display, manager, frame, kept.captured(2).toULong()))
                << "the refused work order went below the main window\n" << client.Errors().constData();
            const QPoint save(kept.captured(3).toInt(), kept.captured(4).toInt());
            ClickOnScreen(display, save);
            // The answer's box has just gone from over the form: the press
            // guard may rightly refuse a click that came within its time, so
            // the agent's hand presses 保存 again until the form is sent.
            QElapsedTimer sinceClick;
            sinceClick.start();
            ASSERT_TRUE(TvTestTime::WaitFor(
                [&] {
                    if (Told(client, "run " + QByteArray::number(run) + " done")
                        || Told(client, "run " + QByteArray::number(run) + " FAILED"))
                        return true;
                    if (sinceClick.elapsed() > 1000) {
                        ClickOnScreen(display, save);
                        sinceClick.restart();
                    }
                    return false;
                },
                TvTestTime::Scaled(30000)))
                << client.Errors().constData();
        }
        ASSERT_TRUE(TvTestTime::WaitFor(
            [&] { return Told(client, "run " + QByteArray::number(run) + " done") || Told(client, "run " + QByteArray::number(run) + " FAILED"); },
            30000))
            << client.Errors().constData();
        EXPECT_TRUE(Told(client, "run " + QByteArray::number(run) + " done")) << client.Errors().constData();
    }
    EXPECT_TRUE(ScreenshotSupport::KeepShot(WindowPicture(display, DefaultRootWindow(display)),
                                            QStringLiteral("owned-windows-workorder-%1.png").arg(QLatin1String(GetParam().name))));
    screen.Close();
}

INSTANTIATE_TEST_SUITE_P(Answers, WorkOrderChatEndsProgram,
                         ::testing::Values(OrderAnswer{"created", false, "创建工单成功！"},
                                           OrderAnswer{"refused", true, "创建工单失败！"}),
                         [](const ::testing::TestParamInfo<OrderAnswer>& info) { return std::string(info.param.name); });

} // namespace
#endif
