// The real client of edition 4 on the test X display: the agent logs in to
// the merchants window, a visitor's chat arrives, and the window's picture is
// kept in "shots" beside the test program.
#include "ClientProgramSupport.h"
#include "ScreenshotSupport.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QImage>

#include <gtest/gtest.h>

#ifdef TV_TEST_HAVE_X11
#include "X11WindowSearch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace ClientProgram;
using namespace ScreenshotSupport;

// The stand-in has delivered the visitor's message to the client.
const QByteArray kChatArrived = "event writes (message)";

TEST(MerchantsWindowProgram, LogsInToTheMerchantsWindowAndAChatArrives)
{
    const QByteArray displayName = qgetenv("TV_XVFB_DISPLAY");
    if (displayName.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    Edition4ProgramDir program;
    ASSERT_TRUE(program.IsValid());
    ClientOnDisplay running;
    QProcessEnvironment extra;
    extra.insert("QT_LOGGING_RULES", "tvproto.protocol.info=true");
    ASSERT_TRUE(running.Start(displayName,
                              AgentScenario({"AcceptChat", "TransChat", "InviteChat", "SendFile", "KillChat", "visitorCard"},
                                            VisitorChatEvents("7001", "请问今天发货吗")),
                              program.Program(), extra));
    RunningClient& client = running.Client();

    TestDisplay display(displayName);
    ASSERT_NE(display.Get(), nullptr);
    const Window frame = WaitForShownWindow(display.Get(), QByteArray("Tovira智能在线客服系统"), 30000);
    ASSERT_TRUE(frame != 0) << client.Errors().constData();
    // The visitor's message is read: the client answers it with its read notice.
    const bool arrived = TvTestTime::WaitFor([&] { return client.Errors().contains(kChatArrived); }, 30000);
    const QImage picture = PaintedWindowPicture(display.Get(), frame, 7, 20, 15000);
    display.Close();
    EXPECT_TRUE(arrived) << client.Errors().constData();

    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(SampledColours(picture, 7), 20) << "the window looks blank";
    // The navigation column of the merchants window runs down its left side.
    int navigation = 0;
    for (int y = 0; y < picture.height(); ++y)
        navigation += picture.pixel(20, y) == qRgb(39, 154, 242) ? 1 : 0;
    EXPECT_GT(navigation, picture.height() / 2) << "no merchants navigation column";
    EXPECT_TRUE(KeepShot(picture, QStringLiteral("merchants-window.png")));
}

} // namespace
#endif
