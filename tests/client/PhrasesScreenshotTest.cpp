#include "PhrasesFixture.h"
#include "ScreenshotSupport.h"

#include "UISettingCommonWordWnd.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// The management window with Chinese phrases, drawn on a real X display
// (Xvfb) in a child process of this test program.
namespace {

using namespace Phrases;

const char kShotVariable[] = "TV_PHRASES_SHOT";

class PhrasesScreenshotChild : public PhrasesTest
{
};

TEST_F(PhrasesScreenshotChild, DrawsTheWindow)
{
    const QString shot = qEnvironmentVariable(kShotVariable);
    if (shot.isEmpty())
        GTEST_SKIP() << "run by PhrasesScreenshot.ManagementWindowRenders";
    Append(Folder("F", QStringLiteral("售前问候")), kOwn);
    Append(Word("p1", QStringLiteral("您好"), QStringLiteral("您好，请问有什么可以帮您？"), "Ctrl + A"), "F");
    Append(Word("p2", QStringLiteral("电话"), QStringLiteral("客服电话：13800138000")), "F");
    Append(Word("p3", QStringLiteral("再见"), QStringLiteral("感谢您的咨询，再见！"), "Alt + Shift + Z"), kOwn);
    auto* window = new UISettingCommonWordWnd();
    window->InitCommonWordTree(kOwn);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
    const QImage image = window->grab().toImage();
    window->close();
    ASSERT_TRUE(image.save(shot));
}

TEST(PhrasesScreenshot, ManagementWindowRenders)
{
    const QString display = TestSupport::XvfbDisplay();
    if (display.isEmpty())
        GTEST_SKIP() << "TV_XVFB_DISPLAY is not set";
    QTemporaryDir out;
    const QString shot = qEnvironmentVariable("TV_PHRASES_SHOT_KEEP", out.path() + "/phrases.png");
    QString output;
    ASSERT_TRUE(TestSupport::RunChildTestOnDisplay(display, "PhrasesScreenshotChild.DrawsTheWindow", kShotVariable,
                                                   shot, &output))
        << output.toStdString();

    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(933, 657));
    EXPECT_GT(ScreenshotSupport::SampledColours(image), 10);
}

} // namespace
