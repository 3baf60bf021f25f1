#pragma once

#include <QByteArray>
#include <QMap>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QAuthenticator;
class QNetworkAccessManager;

namespace WebBrowser {

// One HTTP request at a time through a network access manager that the caller
// owns. GET requests follow 301 and 302 redirects; the outcome arrives through
// the finish signals, and S_DisposeRequest always comes last.
class HttpImp : public QObject
{
    Q_OBJECT
public:
    // Redirects followed in a row before a GET gives up.
    static constexpr int kMaxRedirects = 10;

    HttpImp();
    ~HttpImp() override;

    void SetNetWorkManager(QNetworkAccessManager* manager);
    void AsyncGetHttpData(const QString& url);
    void PostHttpData(const QString& url, const QByteArray& body);
    void SetHeader(const QString& name, const QString& value);
    void SetParam(const QString& key, const QString& value);

signals:
    void S_SourceFinished(QString code, QString reason, QByteArray body);
    void S_Finished(QString code, QString reason, QString body);
    void S_DisposeRequest();
    void S_UploadProgress(qint64 bytesSent, qint64 bytesTotal);
    void S_DownLoadProgress(qint64 bytesReceived, qint64 bytesTotal);

private slots:
    void R_AuthenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator);
    void R_readyRead();
    void R_finished();
    void R_error(QNetworkReply::NetworkError error);
    void R_uploadProgress(qint64 bytesSent, qint64 bytesTotal);
    void R_downloadProgress(qint64 bytesReceived, qint64 bytesTotal);

private:
    static QUrl GetAddress(const QString& url);
    QNetworkRequest MakeRequest(const QUrl& url, bool withAcceptEncoding) const;
    void StartGet(const QUrl& url);
    void Track(QNetworkReply* reply);
    void DropCurrentReply();
    void FollowRedirect(QNetworkReply* reply);
    void EndWithResult(const QString& code, const QString& reason, const QByteArray& body);

    QPointer<QNetworkAccessManager> m_manager;
    QNetworkReply* m_reply = nullptr;
    bool m_followRedirect = false;
    QMap<QString, QString> m_headers;
    QMap<QString, QString> m_params;
    int m_redirects = 0;
    bool m_authAnswered = false;
};

} // namespace WebBrowser
