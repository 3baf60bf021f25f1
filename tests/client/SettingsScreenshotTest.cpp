/*
 * Works in two roles that share kShots. DialogsRender starts this program again on the virtual
 * display, with the output folder in an environment variable, and the child test fills the
 * settings and saves a picture of each dialog. The parent then loads the pictures and checks their
 * size and number of colours.
 */
#include "LoginTestSupport.h"
#include "ScreenshotSupport.h"

#include "CommInfo.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "UILocalSettingWnd.h"
#include "UIModifyPasswordWnd.h"
#include "UIOtherSettingWnd.h"
#include "UIWendelSetting.h"
#include "UiAutoReplySetting.h"

#include <QDir>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// The settings dialogs drawn on a real X display (Xvfb) in a child process
// of this test program, one picture each.
namespace {

const char kSettingsShot[] = "TV_SETTINGS_SHOT";

struct Shot
{
    const char* file;
    QSize size;
};

// The order must match the windows array in the child test, which pairs the two by index.
const Shot kShots[] = {{"local.png", QSize(350, 180)},
                       {"password.png", QSize(400, 228)},
                       {"robot.png", QSize(350, 370)},
                       {"autoreply.png", QSize(887, 591)},
                       {"other.png", QSize(483, 588)}};

class SettingsScreenshotChild : public LoginTest::LoginFixture
{
};

// Takes over the window and deletes it, whether or not it appeared. Nothing is saved if it was not
// exposed in time.
bool Draw(QWidget* window, const QString& path)
{
    window->show();
    const bool exposed = QTest::qWaitForWindowExposed(window, 10000);
    const QImage image = window->grab().toImage();
    window->close();
    delete window;
    return exposed && image.save(path);
}

// The DISABLED_ prefix keeps this out of normal runs, and the folder check skips it when the
// variable is missing.
TEST_F(SettingsScreenshotChild, DISABLED_DrawsTheDialogs)
{
    const QString folder = qEnvironmentVariable(kSettingsShot);
    if (folder.isEmpty())
        GTEST_SKIP() << "run by SettingsScreenshot.DialogsRender";
    WriteLocalSettings(QStringLiteral("{\"username\": \"8001\", \"autologin\": \"1\", \"autoleavestate\": \"15\"}"), {});
    // Starts from a copy of the current map so that its other keys are kept.
    CommInfo replies(*DbUiService::GetInstance()->PersonalConfigService()->GetUserOtherSetting());
    replies.SetValueByKey(QStringLiteral("autoReplyAtConnected"), QStringLiteral("1"));
    replies.SetValueByKey(QStringLiteral("replyMsgAtConnected"), QStringLiteral("您好，欢迎光临，请问有什么可以帮您？"));
    replies.SetValueByKey(QStringLiteral("replyMsgOfCustomer"), QStringLiteral("客服正在忙，请稍等片刻。"));
    DbUiService::GetInstance()->PersonalConfigService()->SetUserOtherSetting(replies);
    QWidget* windows[] = {new UILocalSettingWnd(), new UIModifyPasswordWnd(), new UIWendelSetting(),
                          new UiAutoReplySetting(), new UIOtherSettingWnd()};
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Draw(windows[i], folder + QLatin1Char('/') + QLatin1String(kShots[i].file))) << kShots[i].file;
}

TEST(SettingsScreenshot, DialogsRender)
{
    const QString display = TestSupport::XvfbDisplay();
    if (display.isEmpty())
        GTEST_SKIP() << "TV_XVFB_DISPLAY is not set";
    QTemporaryDir out;
    // The temporary folder is deleted at the end, so the variable is the way to keep the pictures.
    const QString folder = qEnvironmentVariable("TV_SETTINGS_SHOT_KEEP", out.path());
    QDir().mkpath(folder);
    QString output;
    ASSERT_TRUE(TestSupport::RunChildTestOnDisplay(display, "SettingsScreenshotChild.DISABLED_DrawsTheDialogs", kSettingsShot,
                                                   folder, &output))
        << output.toStdString();
    for (const Shot& shot : kShots) {
        const QImage image(folder + QLatin1Char('/') + QLatin1String(shot.file));
        ASSERT_FALSE(image.isNull()) << shot.file;
        EXPECT_EQ(image.size(), shot.size) << shot.file;
        // An empty window could still have the right size, but not this many colours.
        EXPECT_GT(ScreenshotSupport::SampledColours(image), 10) << shot.file;
    }
}

} // namespace
