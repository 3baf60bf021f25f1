/*
 * Adds the agent's token to requests that go to a known set of hosts. The set is filled beforehand
 * through the two AddServiceHost methods, which store names trimmed and in lower case;
 * createRequest then checks each request's host against it.
 */
#include "UINetworkAccessManager.h"

#include "UISslDefaults.h"

#include <QNetworkRequest>
#include <QUrl>

UINetworkAccessManager::UINetworkAccessManager()
    : QNetworkAccessManager(nullptr)
{
}

void UINetworkAccessManager::SetToken(const QString& token)
{
    m_token = token;
}

void UINetworkAccessManager::AddServiceHost(const QString& host)
{
    const QString normal = host.trimmed().toLower();
    if (!normal.isEmpty())
        m_serviceHosts.insert(normal);
}

void UINetworkAccessManager::AddServiceHostOfAddress(const QString& address)
{
    const QUrl url(address.trimmed());
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        AddServiceHost(url.host());
}

bool UINetworkAccessManager::IsServiceHost(const QUrl& url) const
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    // The whole host name must match, so a subdomain needs its own entry; the port plays no part.
    return m_serviceHosts.contains(url.host().toLower());
}

QNetworkReply* UINetworkAccessManager::createRequest(Operation op, const QNetworkRequest& request,
                                                     QIODevice* outgoingData)
{
    UISslDefaults::GetInstance()->WaitReady();
    // The request is const, so the header goes on a copy.
    QNetworkRequest copy(request);
    if (IsServiceHost(copy.url()))
        copy.setRawHeader("token", m_token.isEmpty() ? QByteArray("") : m_token.toUtf8());
    return QNetworkAccessManager::createRequest(op, copy, outgoingData);
}
