/*
 * Fetches one address over HTTP and reports the outcome through S_Done. Start checks the address
 * and resets the counters, Send issues one hop, and R_Finished either sends the next hop or ends
 * the fetch through Finish. Failures found before a request is sent go through FinishLater, so the
 * caller can still connect to S_Done after Start returns.
 */
#include "HttpFetch.h"

#include "ServiceHosts.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// Applied to the first address and to each redirect target, so a redirect cannot lead to another
// scheme such as file.
bool IsWebScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

HttpFetch::HttpFetch(QNetworkAccessManager* manager, QObject* parent)
    : QObject(parent)
    , m_manager(manager)
{
    if (!m_manager) {
        m_ownManager = new QNetworkAccessManager(this);
        m_manager = m_ownManager;
    }
}

HttpFetch::~HttpFetch()
{
    if (m_reply) {
        // Disconnected first because abort emits finished at once, which would call R_Finished on
        // an object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void HttpFetch::Start(const QString& address, const QMap<QString, QString>& headers)
{
    m_headers = headers;
    m_redirects = 0;
    m_done = false;
    const QUrl url(address.trimmed());
    if (!url.isValid() || !IsWebScheme(url) || url.host().isEmpty()) {
        FinishLater(QStringLiteral("0"), QStringLiteral("not an http or https address"));
        return;
    }
    Send(url);
}

void HttpFetch::Send(const QUrl& url)
{
    // The pointer turns null if the caller's manager is deleted, which can happen between two
    // hops.
    if (!m_manager) {
        FinishLater(QStringLiteral("0"), QStringLiteral("network access manager gone"));
        return;
    }
    QNetworkRequest request(url);
    // Redirects are ours to follow (see R_Finished); TLS stays Qt's default.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const bool ownHost = ServiceHosts::GetInstance()->IsServiceHost(url);
    for (auto it = m_headers.begin(); it != m_headers.end(); ++it) {
        // The token goes to the service's own hosts only; other headers go to every hop.
        if (!ownHost && it.key().compare(QLatin1String("token"), Qt::CaseInsensitive) == 0)
            continue;
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    }
    m_reply = m_manager->get(request);
    connect(m_reply.data(), &QNetworkReply::finished, this, &HttpFetch::R_Finished);
}

void HttpFetch::R_Finished()
{
    QNetworkReply* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply || reply != m_reply)
        return;
    // Cleared before Send stores the next hop's reply here.
    m_reply = nullptr;
    reply->deleteLater();

    const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusValue.isValid() ? statusValue.toInt() : 0;
    const QString reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();

    if (status >= 300 && status < 400 && reply->hasRawHeader("Location")) {
        // With a limit of 10 the tenth redirect is still followed and the eleventh ends the fetch.
        if (m_redirects >= kMaxRedirects) {
            Finish(QString::number(status), QStringLiteral("too many redirects"), QByteArray());
            return;
        }
        // Location may be relative: "c" received from path /a/b leads to /a/c.
        const QUrl target = reply->url().resolved(QUrl(QString::fromUtf8(reply->rawHeader("Location"))));
        if (!target.isValid() || !IsWebScheme(target)) {
            Finish(QString::number(status), QStringLiteral("redirect to an unsupported address"), QByteArray());
            return;
        }
        ++m_redirects;
        Send(target);
        return;
    }
    if (reply->error() == QNetworkReply::NoError && status == 200) {
        Finish(QStringLiteral("200"), QStringLiteral("ok"), reply->readAll());
        return;
    }
    const QString reason = !reasonPhrase.isEmpty() ? reasonPhrase : reply->errorString();
    Finish(QString::number(status), reason, QByteArray());
}

void HttpFetch::Finish(const QString& code, const QString& reason, const QByteArray& body)
{
    if (m_done)
        return;
    m_done = true;
    emit S_Done(code, reason, body);
}

void HttpFetch::FinishLater(const QString& code, const QString& reason)
{
    // With this as context, the call is dropped if the fetch is deleted first.
    QTimer::singleShot(0, this, [this, code, reason]() { Finish(code, reason, QByteArray()); });
}
