// The web window's network access: the token goes to the service's hosts only.
#include "UINetworkAccessManager.h"

#include <QBuffer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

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
    quint16 Port() const { return m_server.serverPort(); }
    QList<QByteArray> heads;

private:
    void Read(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        int length = 0;
        for (const QByteArray& line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toInt();
        }
        if (buffer.size() < end + 4 + length)
            return;
        heads << head;
        buffer.clear();
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QTcpSocket*, QByteArray> m_buffers;
};

// The value of the "token" header in a request head (empty when absent).
QByteArray TokenOf(const QByteArray& head)
{
    for (const QByteArray& line : head.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "token")
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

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
    if (!reply->isFinished())
        ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
    reply->deleteLater();
}

TEST(LoginNetworkAccess, TokenGoesToServiceHostsOnly)
{
    LoopbackHttpServer server;
    ASSERT_NE(server.Port(), 0);
    UINetworkAccessManager manager;
    manager.SetToken(QStringLiteral("tok-8001"));
    manager.AddServiceHostOfAddress(QStringLiteral("http://127.0.0.1:8080/api/client"));
    EXPECT_EQ(manager.GetToken(), QStringLiteral("tok-8001"));

    const QString port = QString::number(server.Port());
    QNetworkRequest service(QUrl(QStringLiteral("http://127.0.0.1:%1/page").arg(port)));
    Finish(manager.get(service));
    QBuffer form;
    form.setData("a=1");
    form.open(QIODevice::ReadOnly);
    QNetworkRequest post(QUrl(QStringLiteral("http://127.0.0.1:%1/form").arg(port)));
    post.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    Finish(manager.post(post, &form));
    QNetworkRequest other(QUrl(QStringLiteral("http://localhost:%1/elsewhere").arg(port)));
    Finish(manager.get(other));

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
    manager.AddServiceHost(QStringLiteral("127.0.0.1"));
    Finish(manager.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.Port())))));
    ASSERT_EQ(server.heads.size(), 1);
    EXPECT_TRUE(HasToken(server.heads.at(0)));
    EXPECT_TRUE(TokenOf(server.heads.at(0)).isEmpty());
}

TEST(LoginNetworkAccess, OnlyWebAddressesNameServiceHosts)
{
    UINetworkAccessManager manager;
    manager.AddServiceHostOfAddress(QStringLiteral("ftp://files.example.com/x"));
    manager.AddServiceHostOfAddress(QStringLiteral("https://Pages.Example.com/a?b=1"));
    EXPECT_FALSE(manager.IsServiceHost(QUrl(QStringLiteral("http://files.example.com/"))));
    EXPECT_TRUE(manager.IsServiceHost(QUrl(QStringLiteral("http://pages.example.com/other"))));
    EXPECT_FALSE(manager.IsServiceHost(QUrl(QStringLiteral("file:///pages.example.com"))));
}

} // namespace
