#pragma once

#include <QNetworkAccessManager>
#include <QSet>
#include <QString>

// Network access of the client's own web window: every request to one of the
// service's own hosts carries the agent's "token" header. Requests to other
// hosts (links and embedded content of third parties) go without it, so the
// token never leaves the service.
class UINetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT
public:
    UINetworkAccessManager();

    void SetToken(const QString& token);
    QString GetToken() const { return m_token; }

    // Hosts that may see the token; an address is taken by its host.
    void AddServiceHost(const QString& host);
    void AddServiceHostOfAddress(const QString& address);
    bool IsServiceHost(const QUrl& url) const;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* outgoingData) override;

private:
    QString m_token;
    QSet<QString> m_serviceHosts;
};
