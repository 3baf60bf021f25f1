#include "GToviraFramework.h"

#include "BaseWnd.h"
#include "CommonSignalController.h"
#include "TestSupport.h"
#include "UISslDefaults.h"

#include <QApplication>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

BaseWnd* VisibleFrame()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* frame = qobject_cast<BaseWnd*>(widget);
        if (frame && frame->isVisible())
            return frame;
    }
    return nullptr;
}

// The whole start-up in this process: the demo scenario, default settings.
// It leaves a wired client behind, so it runs in a child process of its own.
const char kStartChildVariable[] = "TV_TEST_FRAMEWORK_START";

TEST(ClientFrameworkStart, InitEndsWithThePlainLoginFrameWhichEndsTheClientWhenClosed)
{
    if (!qEnvironmentVariableIsSet(kStartChildVariable)) {
        QString log;
        EXPECT_TRUE(TestSupport::RunChildTest(
            QStringLiteral("ClientFrameworkStart.InitEndsWithThePlainLoginFrameWhichEndsTheClientWhenClosed"),
            QLatin1String(kStartChildVariable), QStringLiteral("1"), &log))
            << log.toStdString();
        return;
    }
    TestSupport::ScopedHome home;
    qputenv("TVPROTO_SCENARIO", (TestSupport::BinDir() + "/scenario/demo.json").toUtf8());
    GToviraFramework* framework = UISingleton<GToviraFramework>::GetInstance();
    framework->Init();

    EXPECT_EQ(framework->GetEdition(), 3);
    EXPECT_EQ(QCoreApplication::applicationName(), "ToviraIM_EP");
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());

    QPointer<BaseWnd> frame = VisibleFrame();
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("登录"));

    // The menus open the settings windows through the bus.
    emit UISingleton<CommonSignalController>::GetInstance()->S_OpenSettingWindow(QStringLiteral("localsetting"));
    QPointer<BaseWnd> settings;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* candidate = qobject_cast<BaseWnd*>(widget);
        if (candidate && candidate->isVisible() && candidate->windowTitle() == QStringLiteral("本地设置"))
            settings = candidate;
    }
    ASSERT_FALSE(settings.isNull());
    settings->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(settings.isNull());

    // The TLS defaults are prepared on a worker once the login window is up
    // and set on this thread: peers verified, secure protocols only.
    EXPECT_FALSE(UISslDefaults::GetInstance()->IsReady());
    const bool sslLater = QSslSocket::supportsSsl();
    QSslSocket::PeerVerifyMode verify = QSslSocket::AutoVerifyPeer;
    // Before a login, closing the last window ends the event loop normally.
    QObject::connect(UISslDefaults::GetInstance(), &UISslDefaults::S_Ready, frame, [frame, &verify] {
        verify = QSslConfiguration::defaultConfiguration().peerVerifyMode();
        frame->close();
    });
    QObject deadline; // a stop that outlived the test would end a later test's wait
    QTimer::singleShot(TvTestTime::Scaled(10000), &deadline, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QApplication::exec(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    if (sslLater) {
        EXPECT_EQ(verify, QSslSocket::VerifyPeer);
    }
}

} // namespace
