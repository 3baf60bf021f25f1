// The real client of edition 4 on the test X display: the agent logs in to
// the merchants window, a visitor's chat arrives, and the window's picture is
// kept in "shots" beside the test program.
#include "ClientProgramSupport.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#ifdef TV_TEST_HAVE_X11
#include "X11WindowSearch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using ClientProgram::RunningClient;
using ClientProgram::WindowPicture;

// The stand-in has delivered the visitor's message to the client.
const QByteArray kChatArrived = "event writes (message)";

using ClientProgram::Edition4ProgramDir;

TEST(MerchantsWindowProgram, LogsInToTheMerchantsWindowAndAChatArrives)
{
    const QByteArray displayName = qgetenv("TV_XVFB_DISPLAY");
    if (displayName.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    Edition4ProgramDir program;
    ASSERT_TRUE(program.IsValid());
    QTemporaryDir data;
    const QString scenario = data.path() + "/scenario.json";
    ASSERT_TRUE(TestSupport::WriteAll(scenario, R"({"loginDelayMs": 20, "answerDelayMs": 20,
        "accounts": [{"id": "8001", "password": "demo8001", "token": "t-8001",
                      "agent": {"nickName": "小林", "realName": "林晓", "companyId": "1001"},
                      "permissions": ["AcceptChat", "TransChat", "InviteChat", "SendFile", "KillChat", "visitorCard"]}],
        "events": [
          {"name": "opens", "type": "chatOpen", "at": 1500,
           "data": {"chatId": "c7001", "vid": "v7001", "staticId": "st7001", "customerId": "8001",
                    "customerName": "林晓", "siteId": "s1", "chat_type": "1"}},
          {"name": "writes", "type": "message", "at": 2000,
           "data": {"type": "message", "chatId": "c7001", "fromUserId": "v7001", "toUserId": "8001",
                    "msg": "请问今天发货吗", "colleagueMessage": "0"}}],
        "answers": {"default": {"code": "200", "reason": "ok", "body": ""}}})"));
    QProcessEnvironment extra;
    ASSERT_TRUE(ClientProgram::AutoLoginOnDisplay(data.path(), scenario, displayName, &extra));
    extra.insert("QT_LOGGING_RULES", "tvproto.protocol.info=true");
    RunningClient client(extra, program.Program());
    ASSERT_TRUE(client.Started());

    Display* display = XOpenDisplay(displayName.constData());
    ASSERT_NE(display, nullptr);
    const Window frame =
        ClientProgram::WaitForShownWindow(display, QByteArray("Tovira智能在线客服系统"), TvTestTime::Scaled(30000));
    const bool shown = frame != 0;
    if (!shown)
        XCloseDisplay(display);
    ASSERT_TRUE(shown) << client.Errors().constData();
    // The visitor's message is read: the client answers it with its read notice.
    const bool arrived = TvTestTime::WaitFor([&] { return client.Errors().contains(kChatArrived); }, TvTestTime::Scaled(30000));
    const QImage picture = WindowPicture(display, frame);
    XCloseDisplay(display);
    EXPECT_TRUE(arrived) << client.Errors().constData();

    ASSERT_FALSE(picture.isNull());
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 7) {
        for (int x = 0; x < picture.width(); x += 7)
            colours.insert(picture.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 20) << "the window looks blank";
    // The navigation column of the merchants window runs down its left side.
    int navigation = 0;
    for (int y = 0; y < picture.height(); ++y)
        navigation += picture.pixel(20, y) == qRgb(39, 154, 242) ? 1 : 0;
    EXPECT_GT(navigation, picture.height() / 2) << "no merchants navigation column";
    EXPECT_TRUE(ClientProgram::KeepShot(picture, QStringLiteral("merchants-window.png")));
}

} // namespace
#endif
