#pragma once

#include <QMutex>
#include <QSet>
#include <QString>
#include <QUrl>

// The service's own hosts: the login server and the hosts of the company
// configuration's addresses. Only requests to these carry the agent's token.
class ServiceHosts
{
public:
    static ServiceHosts* GetInstance();

    void AddHost(const QString& host);
    // Takes the host of every value that reads as an http or https address.
    void AddHostsOfAddress(const QString& address);
    bool IsServiceHost(const QUrl& url) const;
    void Clear();

private:
    ServiceHosts() = default;

    mutable QMutex m_mutex;
    QSet<QString> m_hosts;
};
