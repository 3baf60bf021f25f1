// The history page with its records and the capture overlay over a real
// desktop grab, drawn on a real X display (Xvfb) in child processes of this
// test program. The pictures stay in "shots" beside the test program.

#include "PagesTestSupport.h"

#include "ChatPagesTestSupport.h"
#include "ScreenshotSupport.h"
#include "GlobalConfig.h"
#include "JsHistoryHelper.h"
#include "MChatItemData.h"
#include "UIChatHistoryWidgetPanel.h"
#include "WebTestHttpServer.h"
#include "fullScreenWidget.h"
#include "TvTestTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QWebView>

namespace {

// Carries the picture's path from the parent test to its child process. In the parent's own run it
// is expected to be unset, which is how the child tests know to skip.
const char kPagesShot[] = "TV_PAGES_SHOT";

QString ShotPath()
{
    return qEnvironmentVariable(kPagesShot);
}

// Runs one child test on the X display; its picture, or a null image.
QImage RunChild(const QString& test, const QString& name)
{
    // The callers check first that this display is not empty.
    const QString display = TestSupport::XvfbDisplay();
    // Removed with its contents when the function returns, so the picture has to be loaded and
    // kept before that.
    QTemporaryDir out;
    const QString shot = out.path() + QLatin1Char('/') + name;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    TestSupport::UseX11Display(&env, display);
    env.insert(QString::fromLatin1(kPagesShot), shot);
    child.setProcessEnvironment(env);
    // Puts both output streams into one, so a failure shows the child's messages in the order they
    // came.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Starts this same program for a single test. The child tests carry the DISABLED_ prefix to
    // keep them out of ordinary runs, so they have to be allowed explicitly.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + test, QStringLiteral("--gtest_also_run_disabled_tests")});
    EXPECT_TRUE(child.waitForFinished(TvTestTime::Scaled(120000)));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code alone is not enough: it is also 0 when the filter matches no test or the test
    // skips itself.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    // Null if the child saved nothing; the callers assert on that.
    const QImage image(shot);
    ScreenshotSupport::KeepShot(image, name);
    return image;
}

// As in a bare Qt event, only the press reports a held button. The move does not, so the overlay
// has to know by itself that a drag is under way.
void Mouse(QWidget* w, QEvent::Type type, const QPoint& pos)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

class PagesScreenshotChild : public PagesTest::PagesFixture
{
protected:
    void SetUp() override
    {
        // Skipping leaves SetUp at once, so the rest of the fixture is not prepared and the test
        // body does not run.
        if (ShotPath().isEmpty())
            GTEST_SKIP() << "run by PagesScreenshot on the X display";
        PagesFixture::SetUp();
    }
};

} // namespace

TEST_F(PagesScreenshotChild, DISABLED_HistoryPage)
{
    WebTestHttpServer server;
    ASSERT_TRUE(server.Listen());
    // Three records, the last with markup in its text, to see that the page shows it as written
    // and does not turn it into elements.
    ServeClientApi(&server, QStringLiteral(R"({"code": "200", "list": [
        {"from": "visitor", "name": "访客", "time": "2026-12-12 10:01", "msg": "你好，我想问一下订单什么时候发货？"},
        {"from": "customer", "name": "客服小李", "time": "2026-12-12 10:02", "msg": "您好，今天下午就会发出。"},
        {"from": "visitor", "name": "访客", "time": "2026-12-12 10:03", "msg": "<b>谢谢</b>"}]})")
                                .toUtf8());

    UIChatHistoryWidgetPanel panel;
    panel.resize(520, 360);
    panel.show();
    // The page loads in the background. The chat is selected only after that, so the records have
    // a page to go to.
    TV_TRY_ASSERT_TRUE(panel.Bridge()->IsLoaded(), TvTestTime::Scaled(10000));
    MChatItemData item;
    item.SetBaseInfo(QStringLiteral("shot-visitor"), QStringLiteral("shot-static"), QStringLiteral("shot-chat"),
                     QStringLiteral("访客"), 2, E_CHATITEM_CHAT);
    item.SetValueByKey(QStringLiteral("ip"), QStringLiteral("203.0.113.7"));
    // The same message the history model sends for a selected chat, given to the panel directly.
    panel.UpdateObject(QStringLiteral("SELECT_CHATITEM"), &item);

    UIWebView* view = panel.WebView();
    // The answer comes over HTTP and is drawn later, so the count is polled until all three
    // records are there.
    TV_TRY_ASSERT_EQ(ChatPagesTest::Js(view, "document.querySelectorAll('.line').length").toInt(), 3, TvTestTime::Scaled(10000));
    // Outside text stays text.
    EXPECT_EQ(ChatPagesTest::Js(view, "document.querySelectorAll('.line b').length").toInt(), 0);
    // Guards the last() below, which needs a list that is not empty.
    ASSERT_FALSE(server.Requests().isEmpty());
    const TestHttpRequest& asked = server.Requests().last();
    EXPECT_TRUE(asked.target.contains("cmd=getVisitorRecord"));
    EXPECT_TRUE(asked.target.contains("chatid=shot-chat"));
    EXPECT_EQ(asked.headers.value("token"), QByteArray("tok-1"));
    ASSERT_TRUE(view->grab().toImage().save(ShotPath()));
}

TEST_F(PagesScreenshotChild, DISABLED_CaptureOverlay)
{
    // Something on the desktop to grab: a red window with a line of text.
    QLabel desk(QStringLiteral("截图测试 Tovira"));
    // Keeps the text in the lower right corner, away from the points whose plain red is checked.
    desk.setAlignment(Qt::AlignRight | Qt::AlignBottom);
    desk.setStyleSheet(QStringLiteral("background: rgb(220, 40, 40); color: white; font-size: 40px;"));
    desk.setGeometry(0, 0, 800, 600);
    desk.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desk, 10000));

    fullScreenWidget overlay;
    QPixmap desktop;
    const QSize screen = QGuiApplication::primaryScreen()->virtualGeometry().size();
    auto hasRed = [&desktop] {
        const QImage image = desktop.toImage();
        return !image.isNull() && image.pixelColor(image.width() / 8, image.height() / 8) == QColor(220, 40, 40);
    };
    // Grabs anew on every try, then looks at the result. An exposed window need not be painted
    // yet, so the first grabs may miss the red. The point at one eighth of the screen, (160, 128)
    // on 1280 x 1024, lies inside the 800 x 600 window.
    TV_TRY_ASSERT_TRUE((desktop = overlay.getFullScreenPixmap(), hasRed()), TvTestTime::Scaled(10000));
    // The grab is in device pixels, so it is divided by its ratio before it is compared with the
    // logical screen size.
    EXPECT_EQ(desktop.size() / desktop.devicePixelRatio(), screen);

    overlay.show();
    overlay.loadBackgroundPixmap(desktop);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overlay, 10000));
    Mouse(&overlay, QEvent::MouseButtonPress, QPoint(120, 160));
    Mouse(&overlay, QEvent::MouseMove, QPoint(500, 400));
    Mouse(&overlay, QEvent::MouseButtonRelease, QPoint(500, 400));
    // 500 - 120 = 380 wide and 400 - 160 = 240 high.
    ASSERT_EQ(overlay.GetSelectRect(), QRect(120, 160, 380, 240));
    // Pixel (10, 10) of the cut is (130, 170) on the desktop, still in the red part of the window.
    EXPECT_EQ(overlay.GetSelectedPixmap().toImage().pixelColor(10, 10), QColor(220, 40, 40));
    ASSERT_TRUE(overlay.grab().toImage().save(ShotPath()));
}

TEST(PagesScreenshot, HistoryPageShowsItsRecords)
{
    if (TestSupport::XvfbDisplay().isEmpty())
        GTEST_SKIP() << "TV_XVFB_DISPLAY is not set";
    const QImage image = RunChild(QStringLiteral("PagesScreenshotChild.DISABLED_HistoryPage"), QStringLiteral("history.png"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(520, 360));
    // A blank or unstyled page would have only a few colours; text with smooth edges brings many
    // more.
    EXPECT_GT(ScreenshotSupport::SampledColours(image), 10);
}

TEST(PagesScreenshot, CaptureOverlayOverARealDesktop)
{
    if (TestSupport::XvfbDisplay().isEmpty())
        GTEST_SKIP() << "TV_XVFB_DISPLAY is not set";
    const QImage image = RunChild(QStringLiteral("PagesScreenshotChild.DISABLED_CaptureOverlay"), QStringLiteral("capture.png"));
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(ScreenshotSupport::SampledColours(image), 10);
    // The selection shows the window as it is; around it the desktop is shaded.
    EXPECT_EQ(image.pixelColor(300, 300), QColor(220, 40, 40));
    // Outside the selection but still over the red window, so a red below 220 comes from the
    // shading and not from an empty desktop.
    const QColor shaded = image.pixelColor(600, 450);
    EXPECT_LT(shaded.red(), 220);
    EXPECT_EQ(image.size(), QSize(1280, 1024)); // the whole test display
}
