/*
 * Keeps one set of host names for the whole process, filled by the two Add methods and asked by
 * IsServiceHost. Names are stored trimmed and in lower case, and a mutex guards each access to the
 * set.
 */
#include "ServiceHosts.h"

#include <QMutexLocker>

ServiceHosts* ServiceHosts::GetInstance()
{
    static ServiceHosts* instance = new ServiceHosts();
    return instance;
}

void ServiceHosts::AddHost(const QString& host)
{
    const QString normal = host.trimmed().toLower();
    if (normal.isEmpty())
        return;
    QMutexLocker lock(&m_mutex);
    m_hosts.insert(normal);
}

void ServiceHosts::AddHostsOfAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    AddHost(url.host());
}

bool ServiceHosts::IsServiceHost(const QUrl& url) const
{
    // The whole name must match: a subdomain of a stored host is not a service host, and the port
    // plays no part.
    const QString host = url.host().toLower();
    if (host.isEmpty())
        return false;
    QMutexLocker lock(&m_mutex);
    return m_hosts.contains(host);
}

void ServiceHosts::Clear()
{
    QMutexLocker lock(&m_mutex);
    m_hosts.clear();
}
