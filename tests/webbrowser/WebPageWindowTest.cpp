/*
 * Checks the page window from the received command line down to the saved file. Tests of the first
 * kind build a command as the client would send it, pass it to the framework's slot and look at
 * the window's visibility, size, title and requested page. Those of the second kind load a page or
 * emit the window's download signal, then wait until no download is pending. Save dialogs are
 * answered by DialogAnswers, which keeps what was proposed and points the file into a temporary
 * folder. Pages and files come from the fixture's test server.
 */
#include <gtest/gtest.h>

#include "FakeWindowControl.h"
#include "GFramework.h"
#include "HttpImp.h"
#include "ProcessLine.h"
#include "FileAnswers.h"
#include "ScopedPlatformInstance.h"
#include "TestSupport.h"
#include "ToviraWebBrowser.h"
#include "WebTestHttpServer.h"
#include "TvTestTime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

#include <ostream>

using WebBrowser::HttpImp;

namespace {

const char kDefaultTitle[] = "Tovira智能在线客服系统";

// The kind becomes the root tag at both ends. The address is escaped because an ampersand in its
// query would break the XML. All four values go to a single arg call, which replaces in one pass,
// so a percent sequence in the address is not taken for a placeholder.
QString GotoUrlXml(const QString& url, const QString& width, const QString& height,
                   const QString& kind = QStringLiteral("bizrequestgotourl"))
{
    return QStringLiteral("<%1>\n <url>%2</url>\n <width>%3</width>\n <height>%4</height>\n</%1>\n")
        .arg(kind, url.toHtmlEscaped(), width, height);
}

// A received line without its "TV: " prefix, as the reader thread hands it on.
QString Command(const QString& sender, const QString& receiver, const QString& xml)
{
    return QString::fromUtf8(ProcessLine::Format(sender, receiver, xml).mid(4));
}

bool WaitFor(const std::function<bool()>& condition)
{
    return TvTestTime::WaitFor(condition, 10000);
}

// Answers every save dialog with a path in a temporary folder, or cancels.
class DialogAnswers
{
public:
    // The handler captures this, so the object must outlive every dialog it answers. Each call is
    // recorded before cancel is looked at, so cancelled dialogs count in proposals too.
    DialogAnswers()
    {
        FileAnswers::Save([this](QWidget*, const QString& caption, const QString& proposed,
                                          const QString& filter) {
            captions << caption;
            proposals << proposed;
            filters << filter;
            // A null path is also what Qt's own save dialog returns when the user cancels.
            if (cancel)
                return QString();
            // With no answerName the proposed file name is accepted and only its folder is swapped
            // for the temporary one.
            return m_dir.filePath(answerName.isEmpty() ? QFileInfo(proposed).fileName() : answerName);
        });
    }
    // The handler is taken away before the members go, since it would otherwise keep pointing at a
    // destroyed object.
    ~DialogAnswers() { FileAnswers::Save(nullptr); }

    QString Dir() const { return m_dir.path(); }
    QStringList Files() const { return QDir(m_dir.path()).entryList(QDir::Files); }

    QStringList captions, proposals, filters;
    QString answerName;
    bool cancel = false;

private:
    QTemporaryDir m_dir;
};

// An empty disposition leaves the header out altogether. Tests use this to show that the name
// comes from the signal's argument and not from the reply.
TestHttpResponse Attachment(const QByteArray& disposition, const QByteArray& body)
{
    TestHttpResponse response;
    response.headers.append(QPair<QByteArray, QByteArray>("Content-Type", "application/octet-stream"));
    if (!disposition.isEmpty())
        response.headers.append(QPair<QByteArray, QByteArray>("Content-Disposition", disposition));
    response.body = body;
    return response;
}

class WebPageWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Listen());
        // One page with a title and one without, so that tests can see both the page's title and
        // the default one reach the window.
        server.Route("/titled", WebTestHttpServer::Html(
                                    QString::fromUtf8("<html><head><title>客服控制台</title></head><body>x</body></html>")
                                        .toUtf8()));
        server.Route("/untitled", WebTestHttpServer::Html("<html><body>no title</body></html>"));
    }

    TestSupport::ScopedHome home;
    WebTestHttpServer server;
};

} // namespace

TEST_F(WebPageWindowTest, PageRequestFromClientOpensPageMaximisedWithMinimumSizeAndTitle)
{
    // Installed before the framework is built, so that the window's calls to the platform are
    // counted here and don't reach a real desktop.
    FakeWindowControl windowControl;
    ScopedPlatformInstance<IWindowControl> useWindowControl(&windowControl);
    GFramework framework;
    ToviraWebBrowser* window = framework.Window();
    ASSERT_FALSE(window->isVisible());

    // The receiver may have something before webprocess, as here, or be in capitals, as in the
    // second request below. The window is shown within this call, so visibility is checked without
    // waiting; the title has to wait for the page.
    framework.R_OnReceiveCmdTask(Command("Tovira", "crm_webprocess", GotoUrlXml(server.Url("/titled"), "1024", "768")));
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(windowControl.Count(FakeWindowControl::Op::BringToFront), 1);
    EXPECT_EQ(windowControl.Calls().value(0).window, window);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->minimumSize(), QSize(1024, 768));
    EXPECT_TRUE(WaitFor([&] { return window->windowTitle() == QString::fromUtf8("客服控制台"); }))
        << window->windowTitle().toStdString();

    // The next request reuses the window: its page, its minimum size, and the
    // default title for a page without one.
    window->showMinimized();
    framework.R_OnReceiveCmdTask(Command("Tovira", "WEBPROCESS", GotoUrlXml(server.Url("/untitled"), "800", "600x")));
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isMaximized());
    // The height 600x is no number and becomes 0, while the width of 800 still applies. One bad
    // value therefore doesn't discard the request.
    EXPECT_EQ(window->minimumSize(), QSize(800, 0));
    EXPECT_TRUE(WaitFor([&] { return window->windowTitle() == QString::fromUtf8(kDefaultTitle); }))
        << window->windowTitle().toStdString();
    EXPECT_EQ(server.CountFor("/untitled"), 1);
}

// The root tag is matched without regard to case, as the receiver is. The sender is not, which the
// ignored lines below show.
TEST_F(WebPageWindowTest, RootTagInOtherLetterCaseStillOpensThePage)
{
    GFramework framework;
    framework.R_OnReceiveCmdTask(
        Command("Tovira", "report_webprocess", GotoUrlXml(server.Url("/titled"), "1024", "768", "BizRequestGotoUrl")));
    EXPECT_TRUE(framework.Window()->isVisible());
}

namespace {
struct IgnoredCase
{
    const char* name;
    const char* sender;
    const char* receiver;
    const char* kind;
    const char* url; // "" for the server's page
};

void PrintTo(const IgnoredCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture already derives from googletest's Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class WebIgnoredLineTest : public WebPageWindowTest, public ::testing::WithParamInterface<IgnoredCase>
{
};
} // namespace

TEST_P(WebIgnoredLineTest, LeavesTheWindowHiddenAndFetchesNothing)
{
    const IgnoredCase& c = GetParam();
    // The server's port is known only at run time, so the static table can't hold its address and
    // leaves the field empty.
    const QString url = *c.url ? QString::fromUtf8(c.url) : server.Url("/titled");
    GFramework framework;
    framework.R_OnReceiveCmdTask(Command(c.sender, c.receiver, GotoUrlXml(url, "1024", "768", c.kind)));
    // A request that is acted upon shows the window and starts its page at once.
    EXPECT_FALSE(framework.Window()->isVisible());
    EXPECT_EQ(framework.Window()->WebView()->page()->mainFrame()->requestedUrl().toString().toStdString(), "about:blank");
}

// Each case differs from an accepted line in one field alone: two in the sender, one each in
// receiver, kind and address. A case that fails therefore points to the check that let it through.
INSTANTIATE_TEST_SUITE_P(
    Lines, WebIgnoredLineTest,
    ::testing::Values(IgnoredCase{"FromSupervisor", "Corvane", "webprocess", "bizrequestgotourl", ""},
                      IgnoredCase{"SenderInOtherCase", "tovira", "webprocess", "bizrequestgotourl", ""},
                      IgnoredCase{"ForPhoneHelper", "Tovira", "ViVivuzOra", "bizrequestgotourl", ""},
                      IgnoredCase{"KeepAliveKind", "Tovira", "webprocess", "bizkeepalive", ""},
                      IgnoredCase{"LocalFileAddress", "Tovira", "webprocess", "bizrequestgotourl",
                                  "file:///etc/hostname"}));

TEST_F(WebPageWindowTest, MalformedLinesAreDropped)
{
    GFramework framework;
    const QString good = Command("Tovira", "webprocess", GotoUrlXml(server.Url("/titled"), "1", "1"));
    // The first line doesn't begin with its Sender field. The second has an empty sender but the
    // body of a good request, taken from the text after Body:, so the sender alone must stop it.
    // The third has good names and a body that holds no request.
    for (const QString& cmd : {QString("xxSender:Tovira;Receiver:webprocess;Body:;"), QString("Sender:;Receiver:webprocess;Body:" + good.section("Body:", 1)),
                               QString("Sender:Tovira;Receiver:webprocess;Body:bm90IHhtbA==;")})
        framework.R_OnReceiveCmdTask(cmd);
    EXPECT_FALSE(framework.Window()->isVisible());
}

TEST_F(WebPageWindowTest, ContentTheViewCannotShowIsSavedUnderItsOwnName)
{
    server.Route("/export", Attachment("attachment; filename*=UTF-8''%E6%8A%A5%E8%A1%A8.pdf", "%PDF-1.4 body"));
    DialogAnswers dialog;
    ToviraWebBrowser window;
    window.LoadPage(server.Url("/export"), "10", "10");
    // The pending count is also 0 before the download has begun, so the wait needs the saved file
    // as well.
    ASSERT_TRUE(WaitFor([&] { return dialog.Files().size() == 1 && window.PendingDownloadCount() == 0; }));
    EXPECT_EQ(dialog.captions.value(0), QString::fromUtf8("另存为"));
    EXPECT_EQ(dialog.filters.value(0), "Zip file(*.zip);;All file(*.*)");
    // The proposal is the decoded name from the reply's extended filename parameter, without any
    // address part.
    EXPECT_EQ(QFileInfo(dialog.proposals.value(0)).fileName(), QString::fromUtf8("报表.pdf"));
    EXPECT_EQ(TestSupport::ReadAll(QDir(dialog.Dir()).filePath(QString::fromUtf8("报表.pdf"))), "%PDF-1.4 body");
}

TEST_F(WebPageWindowTest, SameAddressTwiceBeforeItEndsIsFetchedOnce)
{
    server.Route("/file", Attachment("attachment; filename=a.zip", "zip"));
    DialogAnswers dialog;
    ToviraWebBrowser window;
    emit window.S_HandleDownloadUrl("attachment; filename=a.zip", server.Url("/file"));
    // No event loop runs between the two signals, so the first download is still pending when the
    // second one asks for the same address. The second is dropped, not queued: the server sees one
    // request and one file is saved.
    emit window.S_HandleDownloadUrl("attachment; filename=a.zip", server.Url("/file"));
    ASSERT_TRUE(WaitFor([&] { return window.PendingDownloadCount() == 0; }));
    EXPECT_EQ(server.CountFor("/file"), 1);
    EXPECT_EQ(dialog.Files(), QStringList{"a.zip"});

    // Once it ended, the same address can be fetched again.
    emit window.S_HandleDownloadUrl("attachment; filename=a.zip", server.Url("/file"));
    ASSERT_TRUE(WaitFor([&] { return window.PendingDownloadCount() == 0; }));
    EXPECT_EQ(server.CountFor("/file"), 2);
}

// The replies carry no disposition, so each name can come only from its own signal. Names mixed up
// between the downloads would show as the wrong text in one.txt or two.csv.
TEST_F(WebPageWindowTest, TwoDownloadsInFlightKeepTheirOwnNames)
{
    server.Route("/one", Attachment("", "first"));
    server.Route("/two", Attachment("", "second"));
    DialogAnswers dialog;
    ToviraWebBrowser window;
    emit window.S_HandleDownloadUrl("attachment; filename=\"one.txt\"", server.Url("/one"));
    emit window.S_HandleDownloadUrl("attachment; filename=\"two.csv\"", server.Url("/two"));
    // Downloads are counted as soon as the signal is emitted. That is why other tests can wait for
    // a count of 0 right after emitting without passing too early.
    EXPECT_EQ(window.PendingDownloadCount(), 2);
    ASSERT_TRUE(WaitFor([&] { return window.PendingDownloadCount() == 0; }));
    EXPECT_EQ(TestSupport::ReadAll(QDir(dialog.Dir()).filePath("one.txt")), "first");
    EXPECT_EQ(TestSupport::ReadAll(QDir(dialog.Dir()).filePath("two.csv")), "second");
}

TEST_F(WebPageWindowTest, ChosenPathWithoutTheExtensionGetsIt)
{
    server.Route("/file", Attachment("", "data"));
    DialogAnswers dialog;
    dialog.answerName = "mine";
    ToviraWebBrowser window;
    emit window.S_HandleDownloadUrl("attachment; filename=list.xls", server.Url("/file"));
    ASSERT_TRUE(WaitFor([&] { return window.PendingDownloadCount() == 0; }));
    // The extension is taken from the proposed name: list.xls was offered and mine was chosen, so
    // mine.xls is written.
    EXPECT_EQ(dialog.Files(), QStringList{"mine.xls"});
}

TEST_F(WebPageWindowTest, FailedOrCancelledDownloadWritesNoFile)
{
    server.Route("/file", Attachment("", "data"));
    server.Route("/loop", WebTestHttpServer::Redirect("/loop"));
    DialogAnswers dialog;
    ToviraWebBrowser window;

    // The address /gone has no route and /loop redirects to itself until the fetcher gives up.
    // Both end without a dialog, so the user is asked for a path only once the content has
    // arrived.
    emit window.S_HandleDownloadUrl("attachment; filename=gone.zip", server.Url("/gone"));
    emit window.S_HandleDownloadUrl("attachment; filename=loop.zip", server.Url("/loop"));
    ASSERT_TRUE(WaitFor([&] { return window.PendingDownloadCount() == 0; }));
    EXPECT_TRUE(dialog.proposals.isEmpty());

    dialog.cancel = true;
    emit window.S_HandleDownloadUrl("attachment; filename=kept.zip", server.Url("/file"));
    ASSERT_TRUE(WaitFor([&] { return window.PendingDownloadCount() == 0; }));
    // The dialog was asked this time, which shows that the missing file is due to the cancel and
    // not to a failed fetch.
    EXPECT_EQ(dialog.proposals.size(), 1);
    EXPECT_TRUE(dialog.Files().isEmpty());
}

// A page window can always be left: Escape closes it, and without a window
// manager it draws its own title bar whose close button closes it.
TEST_F(WebPageWindowTest, APageWindowCanBeLeftWithOrWithoutAWindowManager)
{
    for (const bool manager : {true, false}) {
        SCOPED_TRACE(manager ? "window manager" : "no window manager");
        FakeWindowControl windowControl;
        // Set before the framework creates its window, so that the window gets this answer
        // whenever it asks.
        windowControl.SetHasWindowManager(manager);
        ScopedPlatformInstance<IWindowControl> useWindowControl(&windowControl);
        GFramework framework;
        ToviraWebBrowser* window = framework.Window();
        const QString open = Command("Tovira", "console_webprocess", GotoUrlXml(server.Url("/titled"), "800", "600"));
        framework.R_OnReceiveCmdTask(open);
        ASSERT_TRUE(window->isVisible());
        auto* bar = window->findChild<QWidget*>(QStringLiteral("UIWindowLeaveTitleBar"));
        // The bar must exist without a window manager and must be absent with one, where a second
        // title bar would be drawn.
        EXPECT_EQ(bar != nullptr, !manager);
        if (bar) {
            EXPECT_TRUE(bar->isVisible());
            EXPECT_EQ(bar->geometry().top(), 0);
            EXPECT_EQ(bar->width(), window->width());
            // The page starts below the bar.
            EXPECT_GE(window->centralWidget()->geometry().top(), bar->height());
            EXPECT_TRUE(WaitFor([&] {
                auto* title = bar->findChild<QLabel*>();
                // The bar may hold several labels, so the one with the page's title is looked for,
                // with the first label as fallback. It is searched anew on each try because the
                // title arrives only after the page has loaded.
                for (QLabel* label : bar->findChildren<QLabel*>())
                    title = label->text() == QString::fromUtf8("客服控制台") ? label : title;
                return title && title->text() == QString::fromUtf8("客服控制台");
            }));
            auto* close = bar->findChild<QPushButton*>();
            ASSERT_NE(close, nullptr);
            close->click();
            EXPECT_FALSE(window->isVisible());
            // Closing only hides the window, so the same request shows it again. This also gives
            // the Escape check below a visible window to start from.
            framework.R_OnReceiveCmdTask(open);
            ASSERT_TRUE(window->isVisible());
        }
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
    }
}
