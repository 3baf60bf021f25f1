#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>

#include <functional>

struct TestHttpRequest
{
    QByteArray method;
    QByteArray target; // path and query as sent
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

struct TestHttpResponse
{
    int status = 200;
    QByteArray reason = "OK";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

// A small HTTP/1.1 server on 127.0.0.1 for the fetcher and window tests: one
// answer per connection, routes by path (query ignored), 404 for the rest.
class WebTestHttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<TestHttpResponse(const TestHttpRequest&)>;

    WebTestHttpServer();
    bool Listen();
    QString Url(const QString& target) const;
    QByteArray HostAndPort() const;

    void Route(const QByteArray& path, Handler handler);
    void Route(const QByteArray& path, const TestHttpResponse& response);

    const QList<TestHttpRequest>& Requests() const { return m_requests; }
    int CountFor(const QByteArray& path) const;

    static TestHttpResponse Redirect(const QByteArray& location, int status = 302);
    static TestHttpResponse Html(const QByteArray& html);

signals:
    void S_Request();

private:
    void OnConnection();
    void Answer(class QTcpSocket* socket, const TestHttpRequest& request);

    QTcpServer m_server;
    QMap<QByteArray, Handler> m_routes;
    QList<TestHttpRequest> m_requests;
};
