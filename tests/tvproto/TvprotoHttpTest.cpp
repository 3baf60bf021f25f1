/*
 * Checks HTTP fetching through HttpCmd and HttpImp against a small server inside the test process.
 * A test builds an address with LoopbackServer::Url, starts a GET and runs the event loop, in
 * which both the client and the server do their work, until the finished signal brings code,
 * reason and body. The server's list of received requests then shows which headers really went
 * out. Resets around each test drop the service addresses that a test registered.
 */
#include "HttpCmd.h"
#include "HttpImp.h"
#include "ServiceAddressManager.h"
#include "TvprotoTesting.h"
#include "TvTestTime.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// A loopback HTTP server with a few fixed answers; it keeps the headers of
// every request it served.
class LoopbackServer : public QObject
{
public:
    LoopbackServer()
    {
        // Takes waiting sockets until nextPendingConnection gives null, so connections that arrive
        // together are all served.
        connect(&m_server, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { Serve(socket); });
        });
        // No port is given, so the system picks a free one and parallel test runs do not collide;
        // Url reads it back.
        m_server.listen(QHostAddress::LocalHost);
    }

    QString Url(const QString& host, const QString& path) const
    {
        return QStringLiteral("http://%1:%2%3").arg(host).arg(m_server.serverPort()).arg(path);
    }

    QList<QByteArray> requests;

private:
    // Runs whenever bytes arrive, which may be only part of a request. They gather per socket
    // until the blank line that ends the headers; before that nothing is recorded or answered.
    void Serve(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        requests.append(buffer);
        // The second word of the request line is the path: "GET /ok HTTP/1.1" gives "/ok". If
        // there is no second word, value gives an empty array and the request ends as a 404.
        const QByteArray path = buffer.split(' ').value(1);
        buffer.clear();
        QByteArray status = "200 OK";
        QByteArray extra;
        QByteArray body;
        if (path == "/ok") {
            body = "hello";
        } else if (path == "/redirect") {
            status = "302 Found";
            extra = "Location: /ok\r\n";
        } else if (path == "/loop") {
            status = "302 Found";
            extra = "Location: /loop\r\n";
        } else {
            status = "404 Not Found";
            body = "nope";
        }
        socket->write("HTTP/1.1 " + status + "\r\n" + extra + "Content-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n\r\n" + body);
        // Qt sends what is still waiting to be written before it closes, so the answer is not cut
        // off. Following a redirect therefore takes a new connection.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QTcpSocket*, QByteArray> m_buffers;
};

class HttpTest : public ::testing::Test
{
protected:
    void SetUp() override { TvprotoTesting::Reset(); }
    void TearDown() override { TvprotoTesting::Reset(); }

    // Starts a GET through HttpCmd and waits for its one answer.
    QList<QVariant> Fetch(const QString& url, bool withToken = false)
    {
        // The command is a local that has to outlive both waits below, since destroying it would
        // end the request.
        HttpCmd command;
        command.AddCmdData(QStringLiteral("id"), QStringLiteral("p1"));
        command.SetHeader(QStringLiteral("Content-Type"), QStringLiteral("application/octet-stream"));
        if (withToken)
            command.SetHeader(QStringLiteral("token"), QStringLiteral("secret-token"));
        command.Uri(url);
        // The spy is in place before Get, so an answer given too early, inside the call, would be
        // seen and reported.
        QSignalSpy finished(&command, &HttpCmd::S_SourceFinished);
        command.Get();
        EXPECT_TRUE(finished.isEmpty()) << "answered inside Get";
        EXPECT_TRUE(finished.wait(TvTestTime::Scaled(5000)));
        // This wait is meant to time out: a second signal within 50 ms fails the test.
        EXPECT_FALSE(finished.wait(50)) << "more than one answer";
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(command.GetCmdDataByKey(QStringLiteral("id")), QStringLiteral("p1"));
        // Without an answer the list is empty, which is why callers check for three values before
        // they index into it.
        return finished.isEmpty() ? QList<QVariant>() : finished.at(0);
    }

    LoopbackServer m_server;
};

struct FetchCase
{
    const char* path;
    const char* code;
    const char* reason;
    const char* body;
};

void PrintTo(const FetchCase& fetchCase, std::ostream* out)
{
    *out << fetchCase.path;
}

class HttpCmdAnswerTest : public HttpTest, public ::testing::WithParamInterface<FetchCase>
{
};

TEST_P(HttpCmdAnswerTest, AnswersOnceWithCodeReasonAndBody)
{
    const QList<QVariant> answer = Fetch(m_server.Url(QStringLiteral("127.0.0.1"), QString::fromUtf8(GetParam().path)));
    ASSERT_EQ(answer.size(), 3);
    EXPECT_EQ(answer.at(0).toString(), QString::fromUtf8(GetParam().code));
    EXPECT_EQ(answer.at(1).toString(), QString::fromUtf8(GetParam().reason));
    EXPECT_EQ(answer.at(2).toByteArray(), QByteArray(GetParam().body));
}

// "/missing" expects an empty body although the server sends "nope": an error answer does not pass
// its body on. "/redirect" ends with the answer of "/ok", and "/loop", which points to itself, has
// to be given up with the last status, 302.
INSTANTIATE_TEST_SUITE_P(Paths, HttpCmdAnswerTest,
                         ::testing::Values(FetchCase { "/ok", "200", "ok", "hello" },
                                           FetchCase { "/missing", "404", "Not Found", "" },
                                           FetchCase { "/redirect", "200", "ok", "hello" },
                                           FetchCase { "/loop", "302", "too many redirects", "" }),
                         [](const ::testing::TestParamInfo<FetchCase>& info) {
                             // Skips the leading slash, which a GoogleTest name may not contain:
                             // "/ok" becomes "ok".
                             return std::string(info.param.path + 1);
                         });

TEST_F(HttpTest, UnreachableHostGivesCodeZero)
{
    // Listening once and closing again yields a port on which nothing listens any more, so the
    // connection is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    const QList<QVariant> answer = Fetch(QStringLiteral("http://127.0.0.1:%1/ok").arg(port));
    ASSERT_EQ(answer.size(), 3);
    EXPECT_EQ(answer.at(0).toString(), QStringLiteral("0"));
    // The wording of the failure is left open; only its presence is required.
    EXPECT_FALSE(answer.at(1).toString().isEmpty());
}

TEST_F(HttpTest, NonWebAddressIsAnsweredLaterWithCodeZero)
{
    const QList<QVariant> answer = Fetch(QStringLiteral("file:///etc/passwd"));
    ASSERT_EQ(answer.size(), 3);
    EXPECT_EQ(answer.at(0).toString(), QStringLiteral("0"));
    EXPECT_TRUE(answer.at(2).toByteArray().isEmpty());
}

TEST_F(HttpTest, TokenHeaderGoesOnlyToTheServicesOwnHosts)
{
    // The port registered here, 1890, is not the port the server listens on, so the token is
    // granted by host name alone.
    ServiceAddressManager::GetInstance()->AddAddressInfo(QStringLiteral("localhost"), QStringLiteral("1890"), false);
    Fetch(m_server.Url(QStringLiteral("127.0.0.1"), QStringLiteral("/ok")), true);
    Fetch(m_server.Url(QStringLiteral("localhost"), QStringLiteral("/ok")), true);
    ASSERT_EQ(m_server.requests.size(), 2);
    EXPECT_FALSE(m_server.requests.at(0).toLower().contains("token:"));
    EXPECT_TRUE(m_server.requests.at(0).contains("application/octet-stream"));
    EXPECT_TRUE(m_server.requests.at(1).contains("secret-token"));
}

TEST_F(HttpTest, HttpImpDownloadsThroughTheNamedManager)
{
    // Declared before the download that uses it, so it is destroyed after it.
    QNetworkAccessManager manager;
    HttpImp download;
    download.SetNetWorkManager(&manager);
    QSignalSpy finished(&download, &HttpImp::S_SourceFinished);
    download.AsyncGetHttpData(m_server.Url(QStringLiteral("127.0.0.1"), QStringLiteral("/redirect")));
    EXPECT_TRUE(finished.isEmpty());
    ASSERT_TRUE(finished.wait(TvTestTime::Scaled(5000)));
    EXPECT_FALSE(finished.wait(50));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toString(), QStringLiteral("200"));
    EXPECT_EQ(finished.at(0).at(2).toByteArray(), QByteArray("hello"));
}

} // namespace
