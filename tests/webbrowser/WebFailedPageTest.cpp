// A page that cannot be loaded shows our failure page: what went wrong and
// the address up to its path. Page addresses carry the agent's token in their
// query ("check="), so the query never shows.
#include <gtest/gtest.h>

#include "FakeWindowControl.h"
#include "ScopedPlatformInstance.h"
#include "TestSupport.h"
#include "ToviraWebBrowser.h"
#include "TvTestTime.h"
#include "UIErrorPageWebPage.h"

#include <QTcpServer>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

namespace {

// A loopback port nothing listens on any more.
quint16 ClosedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

TEST(WebFailedPage, APageThatCannotLoadShowsOurPageWithoutItsQuery)
{
    TestSupport::ScopedHome home;
    FakeWindowControl windowControl;
    ScopedPlatformInstance<IWindowControl> useWindowControl(&windowControl);
    ToviraWebBrowser window;
    const QString address =
        QStringLiteral("http://127.0.0.1:%1/crm/login?c=1001&userName=8001&check=secret-token-9&url=cardsMan")
            .arg(ClosedPort());
    window.LoadPage(address, QStringLiteral("1024"), QStringLiteral("768"));
    TV_TRY_ASSERT_EQ(window.windowTitle(), UIErrorPageWebPage::Title(), TvTestTime::Scaled(10000));
    const QString text = window.WebView()->page()->mainFrame()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("服务器拒绝了连接"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("/crm/login"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("secret-token-9"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("check"))) << text.toStdString();
    EXPECT_FALSE(window.windowTitle().contains(QStringLiteral("secret-token-9")));
}

TEST(WebFailedPage, ShownAddressKeepsHostAndPathOnly)
{
    const QUrl shown = UIErrorPageWebPage::ShownAddress(
        QUrl(QStringLiteral("https://user:pw@console.example:8443/a/b?check=t&x=1#frag")));
    EXPECT_EQ(shown.toString(), QStringLiteral("https://console.example:8443/a/b"));
    // Outside text in the address is written as text.
    const QString html = UIErrorPageWebPage::ErrorPageHtml(QUrl(QStringLiteral("http://h/<b>x</b>?check=t")),
                                                           QWebPage::Http, 502);
    EXPECT_FALSE(html.contains(QStringLiteral("<b>x")));
    EXPECT_TRUE(html.contains(QStringLiteral("502")));
    EXPECT_FALSE(html.contains(QStringLiteral("check=t")));
}

} // namespace
