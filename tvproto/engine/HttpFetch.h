#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// One GET with the answer as (code, reason, body): "200" and the body on
// success, else the HTTP status (or "0" without one) and the reason. Redirects
// are followed here, at most 10, each hop sent through the manager again so
// the token header is checked against every host. Always answers exactly
// once and never inside Start.
class HttpFetch : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxRedirects = 10;

    // manager may be null: the fetch then makes one of its own.
    HttpFetch(QNetworkAccessManager* manager, QObject* parent);
    ~HttpFetch() override;

    void Start(const QString& address, const QMap<QString, QString>& headers);

signals:
    void S_Done(QString code, QString reason, QByteArray body);

private slots:
    void R_Finished();

private:
    void Send(const QUrl& url);
    void Finish(const QString& code, const QString& reason, const QByteArray& body);
    void FinishLater(const QString& code, const QString& reason);

    QPointer<QNetworkAccessManager> m_manager;
    QNetworkAccessManager* m_ownManager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QMap<QString, QString> m_headers;
    int m_redirects = 0;
    bool m_done = false;
};
