/*
 * Serves pages to local clients through a handler function, one request per connection.
 * R_NewConnection gives each socket a buffer and a time limit, Read collects bytes until the
 * header block is complete and checks it, and Answer writes the response and closes. The buffer is
 * kept as a property on the socket, and its presence is also the sign that the request is still
 * unanswered.
 */
#include "PageServer.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

Q_LOGGING_CATEGORY(lcPages, "tvproto.pages")

// A client that sends no complete request within this time is dropped.
constexpr int kRequestTimeoutMs = 10000;
// While this property is valid the header block is still being collected. Setting it to an invalid
// QVariant marks the request as dealt with, which stops both further reading and the timeout.
const char kBufferProperty[] = "tvRequestHead";

QByteArray StatusText(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Error";
    }
}

PageServer::Response Plain(int status)
{
    PageServer::Response response;
    response.status = status;
    response.contentType = "text/plain; charset=utf-8";
    response.body = StatusText(status) + '\n';
    return response;
}

} // namespace

PageServer::PageServer(Handler handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
}

PageServer::~PageServer()
{
    Close();
}

bool PageServer::Listen(bool ipv6, quint16 port)
{
    // A second Listen replaces the first server, and its port may differ, so Port has to be asked
    // again afterwards.
    Close();
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &PageServer::R_NewConnection);
    const QHostAddress address = ipv6 ? QHostAddress(QHostAddress::LocalHostIPv6) : QHostAddress(QHostAddress::LocalHost);
    if (port != 0 && m_server->listen(address, port))
        return true;
    if (port != 0)
        qCInfo(lcPages) << "port" << port << "is taken:" << m_server->errorString() << "- using a free one";
    if (m_server->listen(address, 0))
        return true;
    qCWarning(lcPages) << "the service's pages cannot be served:" << m_server->errorString();
    Close();
    return false;
}

quint16 PageServer::Port() const
{
    return m_server ? m_server->serverPort() : 0;
}

bool PageServer::IsListening() const
{
    return m_server && m_server->isListening();
}

void PageServer::Close()
{
    if (!m_server)
        return;
    m_server->close();
    m_server->deleteLater();
    m_server = nullptr;
}

void PageServer::R_NewConnection()
{
    auto* server = qobject_cast<QTcpServer*>(sender());
    if (!server)
        return;
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QPointer<QTcpSocket> guard(socket);
        // The socket is the timer's context, so the timer goes with it. After ten seconds the
        // connection is aborted only if the buffer is still there; an answer still being sent is
        // left to finish.
        QTimer::singleShot(kRequestTimeoutMs, socket, [guard] {
            if (guard && guard->state() == QAbstractSocket::ConnectedState && guard->property(kBufferProperty).isValid())
                guard->abort();
        });
        // An empty byte array still makes a valid QVariant. Without this line Read would take the
        // request for an answered one and return.
        socket->setProperty(kBufferProperty, QByteArray());
    }
}

void PageServer::Read(QTcpSocket* socket)
{
    if (!socket->property(kBufferProperty).isValid())
        return; // answered already: what follows (a body) is not read
    QByteArray head = socket->property(kBufferProperty).toByteArray() + socket->readAll();
    // The search covers the earlier bytes too, so a blank line split between two reads is found.
    const int end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (head.size() > kMaxHeaderBytes) {
            socket->setProperty(kBufferProperty, QVariant());
            Answer(socket, Plain(431), true);
            return;
        }
        socket->setProperty(kBufferProperty, head);
        return;
    }
    socket->setProperty(kBufferProperty, QVariant());
    head.truncate(end);
    Request request;
    if (end > kMaxHeaderBytes || !ParseRequest(head, &request)) {
        Answer(socket, Plain(400), true);
        return;
    }
    // Checked before the handler sees anything. A missing Host header gives an empty value, which
    // is refused as well.
    if (!IsLoopbackHost(request.headers.value("host"))) {
        Answer(socket, Plain(403), true);
        return;
    }
    const bool headOnly = request.method == "HEAD";
    if (request.method != "GET" && !headOnly && request.method != "OPTIONS") {
        Response refused = Plain(405);
        refused.AddHeader("Allow", "GET, HEAD, OPTIONS");
        Answer(socket, refused, true);
        return;
    }
    // The handler sees HEAD as GET, so it needs no case of its own; the body it returns is left
    // out when the answer is written.
    if (headOnly)
        request.method = "GET";
    Answer(socket, m_handler(request), !headOnly);
}

void PageServer::Answer(QTcpSocket* socket, const Response& response, bool withBody)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + StatusText(response.status) + "\r\n";
    if (!response.contentType.isEmpty() && response.status != 204)
        out += "Content-Type: " + response.contentType + "\r\n";
    if (!response.location.isEmpty())
        out += "Location: " + response.location + "\r\n";
    for (const auto& header : response.headers)
        out += header.first + ": " + header.second + "\r\n";
    // Counts the body even when it is not sent, so HEAD reports the length GET would have. Status
    // 204 has no body and gives 0.
    out += "Content-Length: " + QByteArray::number(response.status == 204 ? 0 : response.body.size()) + "\r\n";
    out += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\nConnection: close\r\n\r\n";
    if (withBody && response.status != 204)
        out += response.body;
    socket->write(out);
    // Closes only after the bytes written above have gone out.
    socket->disconnectFromHost();
}

bool PageServer::ParseRequest(const QByteArray& head, Request* request)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    // "GET /a?b=1 HTTP/1.1" splits into three parts and passes. The target must start with a
    // slash, so a full address or "*" is refused.
    if (first.size() != 3 || !first.at(2).startsWith("HTTP/1.") || !first.at(1).startsWith('/'))
        return false;
    request->method = first.at(0);
    request->url = QUrl::fromEncoded(first.at(1), QUrl::StrictMode);
    if (!request->url.isValid())
        return false;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        // A line without a colon, or with nothing before it, fails the whole request. When a name
        // is repeated, the later value replaces the earlier one.
        if (colon <= 0)
            return false;
        request->headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    return true;
}

bool PageServer::IsLoopbackHost(const QByteArray& hostHeader)
{
    QByteArray host = hostHeader.trimmed().toLower();
    if (host.startsWith('[')) {
        // For "[::1]:8080" the bracket closes at index 4, so three characters are taken from index
        // 1, giving "::1".
        host = host.mid(1, host.indexOf(']') - 1);
    } else {
        const int colon = host.lastIndexOf(':');
        if (colon >= 0)
            host.truncate(colon);
    }
    if (host == "localhost")
        return true;
    // A name other than localhost does not parse as an address, stays null and is refused; no name
    // lookup is made.
    const QHostAddress address(QString::fromLatin1(host));
    return !address.isNull() && address.isLoopback();
}
