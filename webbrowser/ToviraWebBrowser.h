#pragma once

#include "ui_ToviraWebBrowser.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QString>

class QNetworkReply;
class QUrl;
namespace WebBrowser {
class HttpImp;
}

// The one window of the web-page window program: a web view that shows the
// page the client asks for, hands clicked links to the default browser and
// saves what the view cannot show.
class ToviraWebBrowser : public QMainWindow
{
    Q_OBJECT
public:
    explicit ToviraWebBrowser(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ToviraWebBrowser() override;

    // Shows the page maximised and in front, at least width x height pixels.
    void LoadPage(const QString& url, const QString& width, const QString& height);

    // Pages and links are opened only over http and https.
    static bool IsWebAddress(const QUrl& url);

    QWebView* WebView() const { return m_ui.m_webView; }
    int PendingDownloadCount() const { return m_pending.size(); }

signals:
    void S_HandleDownloadUrl(QString strDisposition, QString url);

public slots:
    void adjustTitle();
    void R_unsupportedContent(QNetworkReply* reply);
    void R_HandleDownloadUrl(QString strDisposition, QString url);
    void R_Finished(QString code, QString reason, QByteArray body);
    void R_NewsOnLinkClicked(QUrl url);

private slots:
    void R_DownloadDisposed();

private:
    // One download in flight: each keeps its own name until it ends.
    struct PendingDownload
    {
        QString disposition;
        QString fileName;
        QPointer<WebBrowser::HttpImp> fetcher;
    };

    void SetUpWebView();
    QString PendingAddressOf(const QObject* fetcher) const;
    void SaveDownload(const QString& fileName, const QByteArray& body);

    Ui::ToviraWebBrowserClass m_ui;
    QMap<QString, PendingDownload> m_pending;
};
