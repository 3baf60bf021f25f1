#include "ChatPagesTestSupport.h"
#include "GToviraFramework.h"
#include "JsNewChatHelper.h"
#include "MChatItemData.h"
#include "MMessageItemData.h"
#include "TestSupport.h"
#include "UISingleton.h"
#include "UtilsHelper.h"
#include "TvTestTime.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// A chat page with Chinese text and an emotion, drawn on a real X display (Xvfb)
// in a child process of this test program.
namespace {

const char kChatPagesShot[] = "TV_CHATPAGES_SHOT";

// The child's part: runs only when the parent names the picture file.
TEST(ChatPagesScreenshotChild, DISABLED_DrawsTheChat)
{
    const QString shot = qEnvironmentVariable(kChatPagesShot);
    if (shot.isEmpty())
        GTEST_SKIP() << "run by ChatPagesScreenshot.ChineseTextAndEmotionRender";

    TestSupport::ScopedHome home;
    QTemporaryDir conf;
    // The picture lies in the test's own folder, named from the emoticon
    // folder beside the program, where the page looks: the test writes
    // nothing beside the program.
    const QString icon = conf.filePath("tvtest_smile.png");
    QImage smile(20, 20, QImage::Format_ARGB32);
    smile.fill(QColor("#f5b400"));
    ASSERT_TRUE(smile.save(icon));
    ASSERT_TRUE(ChatPagesTest::SetLoggedInAgent("shot-agent", QStringLiteral("客服小李")));
    ChatPagesTest::SetEmotions(conf.path(),
                               {{"/:)", QDir(UtilsHelper::GetAppDirPath() + "/Emotion").relativeFilePath(icon)}});

    UIWebView view;
    view.resize(480, 320);
    view.show();
    JsNewChatHelper page;
    page.BindWebView(&view, "chatHistory");
    MChatItemData item;
    item.SetBaseInfo("shot-visitor", "s", "shot-chat", QStringLiteral("访客"), 2, ECHATITEMSTATE(2));
    page.JsInit(&item);
    page.Load(UISingleton<GToviraFramework>::GetInstance()->GetHtmlPagePath("chat"));
    TV_TRY_ASSERT_TRUE(page.IsLoaded(), TvTestTime::Scaled(10000));

    MMessageItemData message;
    message.SetMsgId("shot-1");
    message.SetMsgType(7);
    message.SetFromUserId("shot-visitor");
    message.SetChatUserId("shot-visitor");
    message.SetMsgTime(QDateTime::currentDateTime());
    message.SetContent(QStringLiteral("你好，我想了解一下你们的产品 /:)"));
    page.AddReceiveMessage(&message);
    page.AddChatActionInfo(0, QStringLiteral("访客"));

    const QString loaded = "(function(){ var i = document.querySelector('.content img');"
                           " return !!i && i.complete && i.naturalWidth === 20; })()";
    TV_TRY_ASSERT_TRUE(ChatPagesTest::Js(&view, loaded).toBool(), TvTestTime::Scaled(10000));
    const QImage image = view.grab().toImage();
    ASSERT_TRUE(image.save(shot));
}

TEST(ChatPagesScreenshot, ChineseTextAndEmotionRender)
{
    const QString display = qEnvironmentVariable("TV_XVFB_DISPLAY");
    if (display.isEmpty())
        GTEST_SKIP() << "TV_XVFB_DISPLAY is not set";

    QTemporaryDir out;
    const QString shot = out.path() + "/chat.png";
    QString output;
    ASSERT_TRUE(TestSupport::RunChildTestOnDisplay(display, "ChatPagesScreenshotChild.DISABLED_DrawsTheChat", kChatPagesShot, shot,
                                                   &output))
        << output.toStdString();

    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(480, 320));
    // Text and the emotion picture leave pixels of more than the background colour.
    QSet<QRgb> colours;
    bool emotionShown = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            colours.insert(pixel);
            emotionShown = emotionShown || (qRed(pixel) == 0xf5 && qGreen(pixel) == 0xb4 && qBlue(pixel) == 0);
        }
    }
    EXPECT_GT(colours.size(), 10);
    EXPECT_TRUE(emotionShown);
}

} // namespace
