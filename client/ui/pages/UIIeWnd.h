#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QWidget>

class QNetworkReply;
class UINetworkAccessManager;

namespace Ui {
class UIIeWnd;
}

// The client's own web window: one service page whose requests carry the
// agent's token (to the service's hosts only) and whose downloads are saved
// where the agent chooses. Deletes itself when closed.
class UIIeWnd : public QWidget
{
    Q_OBJECT
public:
    explicit UIIeWnd(QWidget* parent = nullptr);
    ~UIIeWnd() override;

    // Loads http and https addresses only.
    void LoadUrl(const QString& url);

    UINetworkAccessManager* NetworkManager() const { return m_manager; }
    QString DownloadFileName() const { return m_fileName; }
    bool IsDownloadPending(const QString& url) const { return m_pending.contains(url); }

    // Hosts of the service's file servers, whose downloads keep the
    // extension of their address.
    static QStringList FileServerHosts();

signals:
    void S_SetWndTitle(QString title);
    void S_HandleDownloadUrl(QString strDisposition, QString url);
    void S_Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void R_loadFinished(bool ok);
    void R_urlChanged(const QUrl& url);
    void adjustTitle();
    void R_unsupportedContent(QNetworkReply* reply);
    void R_Finished(QString code, QString reason, QByteArray body);
    void R_HandleDownloadUrl(QString strDisposition, QString url);
    void R_NewsOnLinkClicked(const QUrl& url);

private:
    void SetUpTokenManager();
    QString ProposedFileName(const QString& disposition, const QString& url) const;

    Ui::UIIeWnd* m_ui;
    UINetworkAccessManager* m_manager = nullptr;
    QString m_fileName;
    QMap<QString, QString> m_pending;
};
