// The client's web window shows our failure page for an address that cannot
// be loaded, never the address's token.
#include "UIErrorPageWebPage.h"
#include "UIIeWnd.h"
#include "UIWebView.h"

#include "DbUiService.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QTcpServer>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

#include <gtest/gtest.h>

namespace {

TEST(WebWindowFailedPage, AnAddressThatCannotLoadShowsOurPageWithoutTheToken)
{
    DbUiService::Release();
    QTcpServer closed;
    // Port 0 lets the system pick a free port. Once the server is closed nothing listens there, so
    // the load fails locally without needing an outside host.
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    UIIeWnd window;
    // The window is a local variable, so Qt must not delete it when it closes.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.LoadUrl(QStringLiteral("http://127.0.0.1:%1/crm/login?userName=8001&check=secret-token-7&url=leaveMsgMan")
                       .arg(port));
    // The failure page arrives asynchronously; waiting for its title keeps the text below from
    // being read too early.
    TV_TRY_ASSERT_EQ(window.windowTitle(), UIErrorPageWebPage::Title(), TvTestTime::Scaled(10000));
    const QString text = qobject_cast<QWebView*>(window.findChild<UIWebView*>(QStringLiteral("m_webView"))->EngineView())->page()->mainFrame()->toPlainText();
    // The path must stay readable while the value of check is left out.
    EXPECT_TRUE(text.contains(QStringLiteral("/crm/login"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("secret-token-7"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Failed to load"))) << text.toStdString();
}

} // namespace
