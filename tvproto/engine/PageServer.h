#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on the loopback interface: one request per
// connection, answered by the handler it was given. Nothing outside the
// machine can reach it, and a request for another host name than a loopback
// one is refused (a web page elsewhere cannot rebind its name onto it).
class PageServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QUrl url; // path and query only
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    struct Response
    {
        int status = 200;
        QByteArray contentType = "text/html; charset=utf-8";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        // A redirect to this address (status 302) when set.
        QByteArray location;

        void AddHeader(const QByteArray& name, const QByteArray& value) { headers.append(qMakePair(name, value)); }
    };

    using Handler = std::function<Response(const Request&)>;

    explicit PageServer(Handler handler, QObject* parent = nullptr);
    ~PageServer() override;

    // Listens on the loopback address of that family at the port; a busy
    // port (or port 0) gives a free one. False when nothing could be bound.
    bool Listen(bool ipv6, quint16 port);
    quint16 Port() const;
    bool IsListening() const;
    void Close();

    // A header block longer than this is refused.
    static constexpr int kMaxHeaderBytes = 16 * 1024;

private:
    void R_NewConnection();
    void Read(QTcpSocket* socket);
    void Answer(QTcpSocket* socket, const Response& response, bool withBody);
    static bool ParseRequest(const QByteArray& head, Request* request);
    static bool IsLoopbackHost(const QByteArray& hostHeader);

    Handler m_handler;
    QTcpServer* m_server = nullptr;
};
