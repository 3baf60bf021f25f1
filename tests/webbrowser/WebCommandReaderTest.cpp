/*
 * Checks which input lines count as commands for the web page process and which clicked links
 * leave its window. The first test calls a static parser on literal lines. The second routes the
 * desktop's address handlers to a recording object, hands links to the window's slot and reads
 * back what was recorded.
 */
#include <gtest/gtest.h>

#include "DispathThread.h"
#include "ToviraWebBrowser.h"

#include <QDesktopServices>
#include <QUrl>

TEST(WebCommandReader, TakesThePrefixOnlyAtTheStartOfALine)
{
    EXPECT_EQ(DispathThread::CommandOf("TV: Sender:Tovira;Receiver:webprocess;Body:eA==;"),
              "Sender:Tovira;Receiver:webprocess;Body:eA==;");
    EXPECT_EQ(DispathThread::CommandOf("TV: Sender:a;Receiver:b;Body:;\r"), "Sender:a;Receiver:b;Body:;");
    EXPECT_EQ(DispathThread::CommandOf("TV: "), "");
    // Null means the line is no command, while empty means a command with nothing in it, so
    // callers have to test isNull, not isEmpty.
    EXPECT_FALSE(DispathThread::CommandOf("TV: ").isNull());
    EXPECT_TRUE(DispathThread::CommandOf("Test: Message Pump Message Pump").isNull());
    EXPECT_TRUE(DispathThread::CommandOf("xxTV: Sender:Tovira;Receiver:webprocess;Body:eA==;").isNull());
    EXPECT_TRUE(DispathThread::CommandOf("tv: Sender:Tovira;Receiver:webprocess;Body:eA==;").isNull());
}

namespace {
// Stands in for the desktop's browser.
class BrowserStandIn : public QObject
{
    Q_OBJECT
public:
    BrowserStandIn()
    {
        QDesktopServices::setUrlHandler("http", this, "Open");
        QDesktopServices::setUrlHandler("https", this, "Open");
        // Claimed although no file link is expected: one passed on by the window would then land
        // in opened and break the count of one.
        QDesktopServices::setUrlHandler("file", this, "Open");
    }
    ~BrowserStandIn() override
    {
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("file");
    }
    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened << url; }
};
} // namespace

TEST(WebPageLinks, WebLinksGoToTheBrowserAndOthersNowhere)
{
    BrowserStandIn browser;
    ToviraWebBrowser window;
    window.R_NewsOnLinkClicked(QUrl("https://help.example/a?b=1"));
    window.R_NewsOnLinkClicked(QUrl("file:///etc/hostname"));
    window.R_NewsOnLinkClicked(QUrl("javascript:alert(1)"));
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened.value(0), QUrl("https://help.example/a?b=1"));
}

#include "WebCommandReaderTest.moc"
