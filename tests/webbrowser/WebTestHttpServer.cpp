/*
 * Accepts connections on the loopback address, gathers the bytes of each one until a whole request
 * is there, records it and answers it from the route table. Listen must succeed before an address
 * is asked for, because the port is known only then. All the work happens in socket signals, so
 * the test has to keep the Qt event loop running while it waits for a request to be counted.
 */
#include "WebTestHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>

#include <memory>

namespace {
// Cuts the query off: "/page?n=1" gives "/page". Route lookup and counting both use it, so routes
// must be registered without a query.
QByteArray PathOf(const QByteArray& target)
{
    const int query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

// Parses a whole request from the buffer; false while it is incomplete.
bool ParseRequest(const QByteArray& buffer, TestHttpRequest* request)
{
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    // value() gives an empty array for a missing part, so a malformed first line leaves method or
    // target empty and does not fail.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request->method = first.value(0);
    request->target = first.value(1);
    request->headers.clear();
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            request->headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const int length = request->headers.value("content-length", "0").toInt();
    // The 4 is the blank-line separator: with headerEnd at 50 and a length of 10, the buffer must
    // hold 64 bytes.
    if (buffer.size() < headerEnd + 4 + length)
        return false;
    request->body = buffer.mid(headerEnd + 4, length);
    return true;
}
} // namespace

WebTestHttpServer::WebTestHttpServer()
{
    connect(&m_server, &QTcpServer::newConnection, this, &WebTestHttpServer::OnConnection);
}

bool WebTestHttpServer::Listen()
{
    // Port 0 lets the system pick a free port, so servers of parallel tests do not collide.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QByteArray WebTestHttpServer::HostAndPort() const
{
    return "127.0.0.1:" + QByteArray::number(m_server.serverPort());
}

QString WebTestHttpServer::Url(const QString& target) const
{
    return QStringLiteral("http://") + QString::fromLatin1(HostAndPort()) + target;
}

void WebTestHttpServer::Route(const QByteArray& path, Handler handler)
{
    m_routes.insert(path, std::move(handler));
}

void WebTestHttpServer::Route(const QByteArray& path, const TestHttpResponse& response)
{
    // The response is captured by value, so the caller's object may go away while the route stays.
    Route(path, [response](const TestHttpRequest&) { return response; });
}

int WebTestHttpServer::CountFor(const QByteArray& path) const
{
    int count = 0;
    for (const TestHttpRequest& request : m_requests)
        count += PathOf(request.target) == path ? 1 : 0;
    return count;
}

TestHttpResponse WebTestHttpServer::Redirect(const QByteArray& location, int status)
{
    TestHttpResponse response;
    response.status = status;
    response.reason = status == 301 ? "Moved Permanently" : "Found";
    response.headers.append(QPair<QByteArray, QByteArray>("Location", location));
    return response;
}

TestHttpResponse WebTestHttpServer::Html(const QByteArray& html)
{
    TestHttpResponse response;
    response.headers.append(QPair<QByteArray, QByteArray>("Content-Type", "text/html; charset=utf-8"));
    response.body = html;
    return response;
}

void WebTestHttpServer::OnConnection()
{
    // One signal can stand for several waiting connections, so the queue is emptied each time.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer]() {
            buffer->append(socket->readAll());
            TestHttpRequest request;
            if (!ParseRequest(*buffer, &request))
                return;
            // Emptied so that later bytes on this connection do not bring the same request up
            // again.
            buffer->clear();
            // Recorded before the answer, so a handler that asks for the count already finds its
            // own request in it.
            m_requests.append(request);
            Answer(socket, request);
            emit S_Request();
        });
    }
}

void WebTestHttpServer::Answer(QTcpSocket* socket, const TestHttpRequest& request)
{
    TestHttpResponse response;
    const auto route = m_routes.constFind(PathOf(request.target));
    if (route != m_routes.constEnd()) {
        response = route.value()(request);
    } else {
        response.status = 404;
        response.reason = "Not Found";
        response.body = "missing";
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
    for (const auto& header : qAsConst(response.headers))
        out += header.first + ": " + header.second + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += response.body;
    socket->write(out);
    // Closes only after the pending bytes are written; the disconnected signal then deletes the
    // socket.
    socket->disconnectFromHost();
}
