// The real client of edition 4 on the test X display with a hand in it: the
// agent clicks the portrait, goes through the personal settings pages,
// switches the diagnostic log on and saves; the window's picture is kept in
// "shots" beside the test program.
#include "ClientProgramSupport.h"
#include "ScreenshotSupport.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>

#include <gtest/gtest.h>

#ifdef TV_TEST_HAVE_X11
#include "X11WindowSearch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace ClientProgram;
using namespace ScreenshotSupport;

const QString kPersonalProbe = QStringLiteral("tv_client_personal_probe");

QString FindFile(const QString& folder, const QString& name)
{
    QDirIterator files(folder, {name}, QDir::Files, QDirIterator::Subdirectories);
    return files.hasNext() ? files.next() : QString();
}

TEST(PersonalSettingProgram, PortraitOpensThePersonalSettingsAndSavingWritesTheFile)
{
    const QByteArray displayName = qgetenv("TV_XVFB_DISPLAY");
    if (displayName.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    Edition4ProgramDir program({QStringLiteral("ToviraClient_EP"), kPersonalProbe});
    ASSERT_TRUE(program.IsValid());
    ClientOnDisplay running;
    ASSERT_TRUE(running.Start(displayName, AgentScenario({"AcceptChat", "TransChat"}), program.Program(kPersonalProbe)));
    RunningClient& client = running.Client();
    const QString data = running.DataPath();

    const bool saved = TvTestTime::WaitFor([&] { return client.Errors().contains("personal probe: saved"); }, 60000);
    ASSERT_TRUE(saved) << client.Errors().constData();
    const QString errors = QString::fromUtf8(client.Errors());
    EXPECT_TRUE(errors.contains(QStringLiteral("personal probe: page 1\n"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("personal probe: page 2\n"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("personal probe: page 3\n"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("personal probe: log on\n"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("personal probe: tip 保存成功！"))) << errors.toStdString();

    // The notification save wrote the change and kept the sound file the
    // agent did not touch (the page's box is empty while "无声音提示" is chosen).
    EXPECT_TRUE(errors.contains(QStringLiteral("personal probe: notification tip 保存成功！"))) << errors.toStdString();
    const QString tips = FindFile(data + "/TOVIRAIM", QStringLiteral("tipsetting.conf"));
    ASSERT_FALSE(tips.isEmpty()) << errors.toStdString();
    const QByteArray tipText = TestSupport::ReadAll(tips);
    const int visitOnline = tipText.indexOf("\"visitOnline\"");
    ASSERT_GE(visitOnline, 0) << tipText.constData();
    const int objectStart = tipText.lastIndexOf('{', visitOnline);
    const QByteArray record = tipText.mid(objectStart, tipText.indexOf('}', visitOnline) - objectStart);
    EXPECT_TRUE(record.contains("\"isBubbleTip\" : \"0\"")) << record.constData();
    EXPECT_TRUE(record.contains("wav/msg.wav")) << record.constData();

    const QString file = FindFile(data, QStringLiteral("userothersetting.conf"));
    ASSERT_FALSE(file.isEmpty()) << errors.toStdString() << [&] {
        std::string names;
        QDirIterator all(data, QDir::Files, QDirIterator::Subdirectories);
        while (all.hasNext())
            names += all.next().toStdString() + "\n";
        return names;
    }();
    EXPECT_TRUE(TestSupport::ReadAll(file).contains("\"systemlog\" : \"1\"")) << TestSupport::ReadAll(file).constData();

    // The window as the agent sees it, on its last page.
    TestDisplay display(displayName);
    ASSERT_NE(display.Get(), nullptr);
    const Window window = WaitForShownWindow(display.Get(), QByteArray("个人设置"), 10000);
    const bool shown = window != 0;
    const QImage picture = shown ? WindowPicture(display.Get(), window) : QImage();
    display.Close();
    ASSERT_TRUE(shown);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.width(), 750);
    EXPECT_GE(picture.height(), 600);
    // The header band's grey runs across the top of the window.
    int header = 0;
    for (int x = 0; x < picture.width(); ++x)
        header += picture.pixel(x, picture.height() - 600 + 18) == qRgb(0xef, 0xf1, 0xf4) ? 1 : 0;
    EXPECT_GT(header, picture.width() / 3) << "no header band";
    EXPECT_TRUE(KeepShot(picture, QStringLiteral("personal-settings-window.png")));
}

// Without a window manager nothing else draws a title bar: the window has its
// own × with its title, and Escape closes it too.
TEST(PersonalSettingProgram, TheWindowClosesByItsOwnCloseButtonAndByEscapeWithoutAWindowManager)
{
    const QByteArray displayName = qgetenv("TV_XVFB_DISPLAY");
    if (displayName.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    Edition4ProgramDir program({QStringLiteral("ToviraClient_EP"), kPersonalProbe});
    ASSERT_TRUE(program.IsValid());
    ClientOnDisplay running;
    QProcessEnvironment extra;
    extra.insert("TV_PERSONAL_PROBE_CLOSE", "1");
    ASSERT_TRUE(running.Start(displayName, AgentScenario({"AcceptChat", "TransChat"}), program.Program(kPersonalProbe), extra));
    RunningClient& client = running.Client();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return client.Errors().contains("personal probe: closed"); }, 60000))
        << client.Errors().constData();
    const QString errors = QString::fromUtf8(client.Errors());
    EXPECT_TRUE(errors.contains(QStringLiteral("personal probe: close button shown '\u00d7'\n"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("personal probe: after the close button closed\n"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("personal probe: after Escape closed\n"))) << errors.toStdString();
}

} // namespace
#endif
