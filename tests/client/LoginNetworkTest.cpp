// The web window's network access: the token goes to the service's hosts
// only; its downloads are saved where the agent says.
#include "DbUiService.h"
#include "UIIeWnd.h"
#include "UINetworkAccessManager.h"
#include "UIMessageTip.h"
#include "FileAnswers.h"
#include "WebTestHttpServer.h"

#include <QBuffer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QApplication>
#include <QTemporaryDir>
#include <QWebView>

#include "UIWebView.h"
#include <QTest>

#include "TestSupport.h"
#include "TvTestTime.h"

#include <gtest/gtest.h>

namespace {

// Answers every request with "ok" and keeps the request heads it saw.
class LoopbackHttpServer : public QObject
{
public:
    LoopbackHttpServer()
    {
        m_server.listen(QHostAddress::Any, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { Read(socket); });
        });
    }
    // Gives 0 when the server is not listening, which a test can use to check that the constructor
    // succeeded.
    quint16 Port() const { return m_server.serverPort(); }
    // One entry for each complete request, in order of arrival, without the blank line that ends
    // the head.
    QList<QByteArray> heads;
    bool holdAnswers = false; // keeps requests open without an answer

private:
    // A request may arrive in several pieces. They are gathered for each socket, and nothing is
    // noted or answered until head and body are complete.
    void Read(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        // The head is not complete yet; what came stays in the buffer for the next readyRead.
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        int length = 0;
        // Splitting at the line feed leaves a carriage return on the lines, which trimmed()
        // removes. "content-length:" is 15 characters long, so mid(15) is its value; without that
        // header the length stays 0.
        for (const QByteArray& line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toInt();
        }
        // The 4 is the blank line's "\r\n\r\n". With a head of 200 bytes and the body "a=1", the
        // request is complete at 200 + 4 + 3 = 207 bytes.
        if (buffer.size() < end + 4 + length)
            return;
        // Noted before the check for held answers, so a request left open is counted too.
        heads << head;
        buffer.clear();
        if (holdAnswers)
            return;
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
        // Qt sends what is still waiting to be written before it closes the connection, so the
        // answer is not cut short.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QTcpSocket*, QByteArray> m_buffers;
};

// The value of the "token" header in a request head (empty when absent).
QByteArray TokenOf(const QByteArray& head)
{
    // Header names are compared without regard to case. The request line is passed over: "GET
    // /page HTTP/1.1" has no colon, so indexOf gives -1.
    for (const QByteArray& line : head.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "token")
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

// Tells a header with an empty value from no header at all; TokenOf gives an empty result for
// both.
bool HasToken(const QByteArray& head)
{
    for (const QByteArray& line : head.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "token")
            return true;
    }
    return false;
}

void Finish(QNetworkReply* reply)
{
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // A reply that has already finished does not signal again, so waiting for it would run into
    // the timeout.
    if (!reply->isFinished()) {
        ASSERT_TRUE(finished.wait(TvTestTime::Scaled(5000)));
    }
    EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
    // The reply is the caller's to delete. Since this runs after the wait, callers must not use it
    // afterwards.
    reply->deleteLater();
}

TEST(LoginNetworkAccess, TokenGoesToServiceHostsOnly)
{
    LoopbackHttpServer server;
    ASSERT_NE(server.Port(), 0);
    UINetworkAccessManager manager;
    manager.SetToken(QStringLiteral("tok-8001"));
    // The address names port 8080 while the server listens on another one. The token still goes
    // out, so the host alone decides, not the port or path.
    manager.AddServiceHostOfAddress(QStringLiteral("http://127.0.0.1:8080/api/client"));
    EXPECT_EQ(manager.GetToken(), QStringLiteral("tok-8001"));

    const QString port = QString::number(server.Port());
    QNetworkRequest service(QUrl(QStringLiteral("http://127.0.0.1:%1/page").arg(port)));
    Finish(manager.get(service));
    QBuffer form;
    // The data is set before opening, as QBuffer ignores setData while it is open. The buffer must
    // outlive the upload, which Finish ensures by waiting for the reply.
    form.setData("a=1");
    form.open(QIODevice::ReadOnly);
    QNetworkRequest post(QUrl(QStringLiteral("http://127.0.0.1:%1/form").arg(port)));
    post.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    Finish(manager.post(post, &form));
    // localhost reaches the same server, but it is a different host name from the one registered,
    // so the token must stay behind.
    QNetworkRequest other(QUrl(QStringLiteral("http://localhost:%1/elsewhere").arg(port)));
    Finish(manager.get(other));

    // Each request was finished before the next began, so the heads stand in the order page, form,
    // elsewhere.
    ASSERT_EQ(server.heads.size(), 3);
    EXPECT_EQ(TokenOf(server.heads.at(0)), QByteArray("tok-8001"));
    EXPECT_EQ(TokenOf(server.heads.at(1)), QByteArray("tok-8001"));
    EXPECT_FALSE(HasToken(server.heads.at(2))) << server.heads.at(2).constData();
    // The caller's request objects stay as they were.
    EXPECT_FALSE(service.hasRawHeader("token"));
    EXPECT_FALSE(post.hasRawHeader("token"));
}

TEST(LoginNetworkAccess, EmptyTokenStillGivesTheHeaderToServiceHosts)
{
    LoopbackHttpServer server;
    UINetworkAccessManager manager;
    // SetToken is not called here. The service host must still see the header, with nothing in it.
    manager.AddServiceHost(QStringLiteral("127.0.0.1"));
    Finish(manager.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.Port())))));
    ASSERT_EQ(server.heads.size(), 1);
    EXPECT_TRUE(HasToken(server.heads.at(0)));
    EXPECT_TRUE(TokenOf(server.heads.at(0)).isEmpty());
}

TEST(LoginNetworkAccess, OnlyWebAddressesNameServiceHosts)
{
    UINetworkAccessManager manager;
    // An ftp address registers nothing, so its host is no service host even when asked about over
    // http.
    manager.AddServiceHostOfAddress(QStringLiteral("ftp://files.example.com/x"));
    // Only the host counts: registered over https with capitals, a path and a query, it matches a
    // plain http address in lower case.
    manager.AddServiceHostOfAddress(QStringLiteral("https://Pages.Example.com/a?b=1"));
    EXPECT_FALSE(manager.IsServiceHost(QUrl(QStringLiteral("http://files.example.com/"))));
    EXPECT_TRUE(manager.IsServiceHost(QUrl(QStringLiteral("http://pages.example.com/other"))));
    // With three slashes the name is part of the path and the host is empty, so it matches
    // nothing.
    EXPECT_FALSE(manager.IsServiceHost(QUrl(QStringLiteral("file:///pages.example.com"))));
}

} // namespace

// ---- the web window ----

namespace {

class LoginWebWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DbUiService::Release(); // no agent, so no token, left by an earlier test
        // Stands in for the save dialog: notes the proposed path and gives back m_answer, where an
        // empty answer means cancelled.
        FileAnswers::Save([this](QWidget*, const QString& caption, const QString& proposed, const QString&) {
            EXPECT_EQ(caption, QStringLiteral("另存为"));
            m_proposed << proposed;
            return m_answer;
        });
    }
    // The installed answer holds a pointer to this fixture and must be removed before the fixture
    // goes.
    void TearDown() override { FileAnswers::Save(nullptr); }

    // Runs one download through the window and waits for the save question.
    void Download(UIIeWnd& window, const QString& disposition, const QString& url)
    {
        // Counts from the questions asked so far, so a test can run several downloads in a row.
        // Callers look into the folder right after this returns, so they rely on the file being
        // written in the same turn as the question.
        const int asked = m_proposed.size();
        QMetaObject::invokeMethod(&window, "R_HandleDownloadUrl", Q_ARG(QString, disposition), Q_ARG(QString, url));
        TV_TRY_ASSERT_EQ(m_proposed.size(), asked + 1, TvTestTime::Scaled(5000));
    }

    QStringList m_proposed;
    QString m_answer;
};

TEST_F(LoginWebWindow, EmptyPageTitleGivesTheProductNameWithoutTellingAnyone)
{
    UIIeWnd window;
    // The window lives on the stack; deleting itself on close would free it a second time. The
    // other tests here do the same.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    QSignalSpy titles(&window, &UIIeWnd::S_SetWndTitle);
    auto* view = qobject_cast<QWebView*>(window.findChild<UIWebView*>(QStringLiteral("m_webView"))->EngineView());
    view->setHtml(QStringLiteral("<html><head><title>工单</title></head></html>"));
    TV_TRY_ASSERT_EQ(window.windowTitle(), QStringLiteral("工单"), TvTestTime::Scaled(5000));
    EXPECT_EQ(titles.size(), 1);
    view->setHtml(QStringLiteral("<html><head></head></html>"));
    TV_TRY_ASSERT_EQ(window.windowTitle(), QStringLiteral("Tovira智能在线客服系统"), TvTestTime::Scaled(5000));
    // Still 1: the fallback to the product name changes the window title but sends no signal,
    // unlike the page's own title.
    EXPECT_EQ(titles.size(), 1);
}

TEST_F(LoginWebWindow, SavesTheBodyUnderTheChosenPathWithTheNamesExtension)
{
    LoopbackHttpServer server;
    QTemporaryDir folder;
    UIIeWnd window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.NetworkManager()->AddServiceHost(QStringLiteral("127.0.0.1"));
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.Port());

    // The answer has no extension. The offered name, percent-encoded UTF-8 for 报表.zip, supplies
    // it, so "report" is saved as report.zip.
    m_answer = folder.filePath(QStringLiteral("report"));
    Download(window, QStringLiteral("attachment; filename=%E6%8A%A5%E8%A1%A8.zip"), base + QStringLiteral("/a"));
    EXPECT_EQ(m_proposed.last(), QStringLiteral("/报表.zip"));
    EXPECT_EQ(TestSupport::ReadAll(folder.filePath(QStringLiteral("report.zip"))), QByteArray("ok"));
    EXPECT_TRUE(TokenOf(server.heads.last()).isEmpty()); // no token set: empty header, still there
    EXPECT_TRUE(HasToken(server.heads.last()));

    // A path that already ends in the extension gets it once more.
    m_answer = folder.filePath(QStringLiteral("again.zip"));
    Download(window, QStringLiteral("attachment; filename=x.zip"), base + QStringLiteral("/b"));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("again.zip.zip"))));

    // Cancelled: nothing is written.
    m_answer.clear();
    Download(window, QString(), base + QStringLiteral("/c"));
    // The two files are report.zip and again.zip.zip from the steps above; the cancelled download
    // was asked about but added none.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

// The tips on show, closed once read.
QStringList TakeShownTips()
{
    QStringList texts;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A tip in a hidden window has been dealt with already and must not be counted again.
        if (!window->isVisible())
            continue;
        const QList<UIMessageTip*> tips = window->findChildren<UIMessageTip*>();
        for (UIMessageTip* tip : tips)
            texts << tip->Content();
        // The texts are read first, as closing the window may destroy its tips.
        if (!tips.isEmpty())
            window->close();
    }
    return texts;
}

TEST_F(LoginWebWindow, FailedDownloadWritesNoFileAndTellsTheAgent)
{
    WebTestHttpServer server;
    ASSERT_TRUE(server.Listen());
    // Redirects to itself, so the download can end only when the client gives up following.
    server.Route("/loop", WebTestHttpServer::Redirect("/loop"));
    server.Route("/denied", TestHttpResponse{403, "Forbidden", {}, "no"});
    QTcpServer closed; // a loopback port where nobody listens any more
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    // The port has to be read before the server closes, because it is 0 afterwards.
    const QString refused = QStringLiteral("http://127.0.0.1:%1/file").arg(closed.serverPort());
    closed.close();
    QTemporaryDir folder;
    m_answer = folder.filePath(QStringLiteral("saved"));
    UIIeWnd window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    // Clears tips left on show by earlier tests, which would otherwise count towards the first
    // address.
    TakeShownTips();
    for (const QString& url : {server.Url(QStringLiteral("/gone")), server.Url(QStringLiteral("/loop")),
                               server.Url(QStringLiteral("/denied")), refused}) {
        SCOPED_TRACE(url.toStdString());
        QMetaObject::invokeMethod(&window, "R_HandleDownloadUrl", Q_ARG(QString, QStringLiteral("attachment; filename=a.zip")),
                                  Q_ARG(QString, url));
        QStringList tips;
        // The condition is evaluated again and again while waiting. Each pass closes the tips it
        // reads, so += keeps them, and a further pass after success adds nothing.
        TV_TRY_ASSERT_EQ((tips += TakeShownTips()).size(), 1, TvTestTime::Scaled(10000));
        EXPECT_EQ(tips.first(), QStringLiteral("文件下载失败，未保存文件！"));
        // A failed download must also leave the pending set, or a later request for the same
        // address would start nothing.
        EXPECT_FALSE(window.IsDownloadPending(url));
    }
    // The agent is asked for a path only once a download has succeeded, so none of the four
    // failures may raise the question.
    EXPECT_TRUE(m_proposed.isEmpty());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(LoginWebWindow, ProposedNamesAndPendingDownloads)
{
    LoopbackHttpServer server;
    UIIeWnd window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.Port());
    // Without a disposition the name comes from the address: its extension is kept without the
    // query, and an address with none gets .xls. A disposition with folders in it is cut to the
    // last part, here "passwd".
    const struct
    {
        QString disposition;
        QString url;
        QString suffix;
    } cases[] = {
        {QString(), base + QStringLiteral("/file.tovira.com/pack.rar?id=1"), QStringLiteral(".rar")},
        {QString(), base + QStringLiteral("/export?id=2"), QStringLiteral(".xls")},
        {QStringLiteral("attachment; filename=../../etc/passwd"), base + QStringLiteral("/d"),
         QStringLiteral("passwd")},
    };
    // m_answer is left empty, so each save question is cancelled and only the proposed name
    // matters.
    for (const auto& c : cases) {
        Download(window, c.disposition, c.url);
        EXPECT_TRUE(m_proposed.last().endsWith(c.suffix)) << m_proposed.last().toStdString();
        EXPECT_FALSE(m_proposed.last().contains(QStringLiteral(".."))) << m_proposed.last().toStdString();
    }

    // A second request for an address still pending starts nothing.
    server.holdAnswers = true;
    // The three downloads above have already left their heads, so the count goes on from there.
    const int heads = server.heads.size();
    QMetaObject::invokeMethod(&window, "R_HandleDownloadUrl", Q_ARG(QString, QString()),
                              Q_ARG(QString, base + QStringLiteral("/e")));
    // The address is pending as soon as the call returns, before the event loop has run. That is
    // what stops the second call just below.
    EXPECT_TRUE(window.IsDownloadPending(base + QStringLiteral("/e")));
    QMetaObject::invokeMethod(&window, "R_HandleDownloadUrl", Q_ARG(QString, QString()),
                              Q_ARG(QString, base + QStringLiteral("/e")));
    TV_TRY_ASSERT_EQ(server.heads.size(), heads + 1, TvTestTime::Scaled(5000));
    // The wait above is met by the first request alone; these 100 ms give a second one time to
    // show up before the count is checked again.
    QTest::qWait(100);
    EXPECT_EQ(server.heads.size(), heads + 1);
}

} // namespace
