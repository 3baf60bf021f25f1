/*
 * Drives the HTTP fetcher against a test server and checks what it announces and what it sends.
 * The fixture starts a new server for each test, and a FetcherRun records the fetcher's three
 * signals in the order they come. A test sets routes, starts a request and waits for the dispose
 * signal, which ends successful, failed and unfollowed requests alike. Then it compares the
 * recorded events and the server's own list of requests.
 */
#include <gtest/gtest.h>

#include "HttpImp.h"
#include "WebTestHttpServer.h"
#include "TvTestTime.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QStringList>

using WebBrowser::HttpImp;

namespace {

// Runs one request and keeps what the fetcher announced, in order.
class FetcherRun
{
public:
    // The manager is handed over before any request is started. The order of events is the order
    // of emission, as the slots are lambdas that run directly on the emitting thread.
    FetcherRun()
    {
        m_fetcher.SetNetWorkManager(&m_manager);
        QObject::connect(&m_fetcher, &HttpImp::S_SourceFinished, [this](QString code, QString reason, QByteArray body) {
            events << "source";
            sourceCode = code;
            sourceReason = reason;
            sourceBody = body;
        });
        QObject::connect(&m_fetcher, &HttpImp::S_Finished, [this](QString code, QString reason, QString body) {
            events << "finished";
            finishedCode = code;
            finishedReason = reason;
            finishedBody = body;
        });
        QObject::connect(&m_fetcher, &HttpImp::S_DisposeRequest, [this]() { events << "dispose"; });
    }

    HttpImp& Fetcher() { return m_fetcher; }

    // Gets the address and waits for the request's end.
    bool Get(const QString& address)
    {
        m_fetcher.AsyncGetHttpData(address);
        return WaitForEnd();
    }

    // The spy sees only signals emitted after it is made, and here it is made after the request
    // was started. That works because the reply arrives through the event loop, which runs inside
    // wait. A dispose emitted during the starting call would be missed, and this would return
    // false after the time limit.
    bool WaitForEnd()
    {
        QSignalSpy disposed(&m_fetcher, &HttpImp::S_DisposeRequest);
        return disposed.wait(TvTestTime::Scaled(10000));
    }

    QStringList events;
    QString sourceCode, sourceReason, finishedCode, finishedReason, finishedBody;
    QByteArray sourceBody;

private:
    // Declared before the fetcher so that it is destroyed after it; the fetcher holds a pointer to
    // it.
    QNetworkAccessManager m_manager;
    HttpImp m_fetcher;
};

class WebHttpImpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes googletest skip the test body, so no test runs against a
        // server that isn't listening.
        ASSERT_TRUE(server.Listen());
        server.Route("/hello", WebTestHttpServer::Html(QString::fromUtf8("你好").toUtf8()));
    }
    WebTestHttpServer server;
};

// Bytes come first, then text, then dispose. Comparing the whole list also catches a signal sent
// twice.
const QStringList kFullEnd{"source", "finished", "dispose"};

} // namespace

// The two characters are six bytes in UTF-8: the source signal must carry those bytes unchanged,
// and the finished signal the decoded text.
TEST_F(WebHttpImpTest, GetReportsBodyAsBytesAndTextThenDisposes)
{
    FetcherRun run;
    ASSERT_TRUE(run.Get(server.Url("/hello")));
    EXPECT_EQ(run.events, kFullEnd);
    EXPECT_EQ(run.sourceCode, "200");
    EXPECT_EQ(run.sourceReason, "ok");
    EXPECT_EQ(run.sourceBody, QString::fromUtf8("你好").toUtf8());
    EXPECT_EQ(run.finishedBody, QString::fromUtf8("你好"));
    EXPECT_EQ(server.Requests().value(0).method, "GET");
}

TEST_F(WebHttpImpTest, AddressWithoutSchemeIsFetchedOverHttpAndCapitalSchemeIsKept)
{
    for (const QString& address : {QString::fromLatin1(server.HostAndPort()) + "/hello",
                                   "HTTP://" + QString::fromLatin1(server.HostAndPort()) + "/hello"}) {
        // A new run for each address, since events and results would otherwise carry over from the
        // first one.
        FetcherRun run;
        ASSERT_TRUE(run.Get(address)) << address.toStdString();
        EXPECT_EQ(run.sourceCode, "200") << address.toStdString();
    }
    EXPECT_EQ(server.CountFor("/hello"), 2);
}

TEST_F(WebHttpImpTest, PostSendsBodyAndHeaders)
{
    server.Route("/form", [](const TestHttpRequest& request) {
        TestHttpResponse response;
        response.body = "got " + request.body;
        return response;
    });
    FetcherRun run;
    run.Fetcher().SetHeader("Content-Type", "application/x-www-form-urlencoded");
    run.Fetcher().PostHttpData(server.Url("/form"), "a=1&b=%E4%BD%A0");
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(run.events, kFullEnd);
    EXPECT_EQ(run.sourceBody, "got a=1&b=%E4%BD%A0");
    const TestHttpRequest request = server.Requests().value(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.headers.value("content-type"), "application/x-www-form-urlencoded");
}

TEST_F(WebHttpImpTest, GetFollowsRelativeRedirectAndReportsOnlyTheFinalPage)
{
    server.Route("/old", WebTestHttpServer::Redirect("/moved", 301));
    // The target has no leading slash, so it is resolved against /moved and gives /hello. The
    // chain is /old, /moved, /hello, and the single source event shows that the two redirects were
    // not announced.
    server.Route("/moved", WebTestHttpServer::Redirect("hello"));
    FetcherRun run;
    ASSERT_TRUE(run.Get(server.Url("/old?x=1")));
    EXPECT_EQ(run.events, kFullEnd);
    EXPECT_EQ(run.sourceCode, "200");
    EXPECT_EQ(run.sourceBody, QString::fromUtf8("你好").toUtf8());
    EXPECT_EQ(server.CountFor("/moved"), 1);
    EXPECT_EQ(server.CountFor("/hello"), 1);
}

TEST_F(WebHttpImpTest, PostRedirectIsNotFollowedAndEndsWithDisposeOnly)
{
    server.Route("/form", WebTestHttpServer::Redirect("/hello"));
    FetcherRun run;
    run.Fetcher().PostHttpData(server.Url("/form"), "a=1");
    ASSERT_TRUE(run.WaitForEnd());
    // Neither result signal comes in this case, so code that has to clean up after a request must
    // rely on dispose and not on finished.
    EXPECT_EQ(run.events, QStringList{"dispose"});
    EXPECT_EQ(server.CountFor("/hello"), 0);
}

TEST_F(WebHttpImpTest, NotFoundIsReportedWithItsCodeAndText)
{
    FetcherRun run;
    ASSERT_TRUE(run.Get(server.Url("/missing")));
    EXPECT_EQ(run.events, kFullEnd);
    EXPECT_EQ(run.sourceCode, "404");
    EXPECT_TRUE(run.sourceReason.contains("Not Found")) << run.sourceReason.toStdString();
    EXPECT_TRUE(run.sourceBody.isEmpty());
    EXPECT_EQ(run.finishedCode, "404");
    EXPECT_EQ(run.finishedReason, run.sourceReason);
    EXPECT_TRUE(run.finishedBody.isEmpty());
}

TEST_F(WebHttpImpTest, GetAlwaysAsksForNoEncodingAndKeepsTheOtherHeaders)
{
    FetcherRun run;
    run.Fetcher().SetHeader("Accept-Encoding", "gzip");
    run.Fetcher().SetHeader("X-Agent", "a1");
    ASSERT_TRUE(run.Get(server.Url("/hello")));
    const TestHttpRequest request = server.Requests().value(0);
    // The fetcher's own value replaces the gzip set above, while headers it has no rule for pass
    // through.
    EXPECT_EQ(request.headers.value("accept-encoding"), "none");
    EXPECT_EQ(request.headers.value("x-agent"), "a1");
}

TEST_F(WebHttpImpTest, RedirectLoopStopsAfterTheLimitWithAFailure)
{
    server.Route("/loop", WebTestHttpServer::Redirect("/loop"));
    FetcherRun run;
    ASSERT_TRUE(run.Get(server.Url("/loop")));
    EXPECT_EQ(run.events, kFullEnd);
    EXPECT_EQ(run.sourceCode, "302");
    EXPECT_TRUE(run.sourceBody.isEmpty());
    // The first request is not a redirect, hence the one added to the limit. The run ends with the
    // last reply's own code, 302, and an empty body.
    EXPECT_EQ(server.CountFor("/loop"), 1 + HttpImp::kMaxRedirects);
}

// The refused redirect is still reported in full, with the code of the redirecting reply and no
// body, unlike a redirected POST, which ends with dispose alone.
TEST_F(WebHttpImpTest, RedirectToALocalFileIsRefused)
{
    server.Route("/sly", WebTestHttpServer::Redirect("file:///etc/hostname"));
    FetcherRun run;
    ASSERT_TRUE(run.Get(server.Url("/sly")));
    EXPECT_EQ(run.events, kFullEnd);
    EXPECT_EQ(run.sourceCode, "302");
    EXPECT_TRUE(run.sourceBody.isEmpty());
}

TEST_F(WebHttpImpTest, UnreachableServerGivesCodeZero)
{
    // Listening and closing again yields a port number that was free a moment ago, so the
    // connection is refused and the test needn't wait for a timeout. Without a reply there is no
    // HTTP status, which is why the code is 0.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    FetcherRun run;
    ASSERT_TRUE(run.Get(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
    EXPECT_EQ(run.events, kFullEnd);
    EXPECT_EQ(run.sourceCode, "0");
    EXPECT_FALSE(run.sourceReason.isEmpty());
}
