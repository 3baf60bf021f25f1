/*
 * Runs GET and POST requests over a borrowed network manager and reports their outcome through
 * signals. Both kinds drop the running reply, start a new one and pass it to Track, whose
 * connections lead to R_finished. That slot reports a result, or sends a GET through
 * FollowRedirect back to StartGet. The current reply, the redirect count and the authentication
 * flag are shared along this path. Headers and parameters stay set from one request to the next,
 * so they have to be set before the request they are meant for.
 */
#include "HttpImp.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QtDebug>

namespace WebBrowser {

namespace {
// Other redirect statuses, such as 307, are not followed; they end as a result with their own
// status code.
bool IsRedirect(int status)
{
    return status == 301 || status == 302;
}

bool IsWebScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}
} // namespace

HttpImp::HttpImp() = default;

HttpImp::~HttpImp()
{
    // Disconnects and aborts a running reply without emitting a signal, so nothing calls back into
    // the destroyed object.
    DropCurrentReply();
}

void HttpImp::SetNetWorkManager(QNetworkAccessManager* manager)
{
    // Without this, a replaced manager would go on asking this object for credentials.
    if (m_manager)
        disconnect(m_manager, nullptr, this, nullptr);
    m_manager = manager;
    if (m_manager)
        connect(m_manager, &QNetworkAccessManager::authenticationRequired, this,
                &HttpImp::R_AuthenticationRequired);
}

QUrl HttpImp::GetAddress(const QString& url)
{
    const QString trimmed = url.trimmed();
    const bool hasScheme = trimmed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
                           || trimmed.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    const QString address = hasScheme ? url : QStringLiteral("http://") + url;
    // Percent escapes already in the text are kept and not encoded a second time.
    return QUrl::fromEncoded(address.toUtf8(), QUrl::TolerantMode);
}

void HttpImp::AsyncGetHttpData(const QString& url)
{
    // Reset here and not in StartGet, which also runs for every redirect; the limit would
    // otherwise never be reached.
    m_redirects = 0;
    StartGet(GetAddress(url));
}

void HttpImp::PostHttpData(const QString& url, const QByteArray& body)
{
    if (!m_manager) {
        qWarning() << "HttpImp: POST without a network manager";
        // The signals go out before this call returns, so callers must be connected, and have
        // their own state ready, before they start a request.
        EndWithResult(QStringLiteral("600"), QStringLiteral("no network manager"), QByteArray());
        return;
    }
    DropCurrentReply();
    // A redirected POST is not repeated at the new address; R_finished ends it with
    // S_DisposeRequest alone.
    m_followRedirect = false;
    m_authAnswered = false;
    // Unlike a GET address, this one must bring its own scheme.
    const QUrl address = QUrl::fromEncoded(url.toUtf8(), QUrl::TolerantMode);
    Track(m_manager->post(MakeRequest(address, false), body));
}

void HttpImp::SetHeader(const QString& name, const QString& value)
{
    // A later value replaces an earlier one of the same spelling.
    m_headers.insert(name, value);
}

void HttpImp::SetParam(const QString& key, const QString& value)
{
    // R_AuthenticationRequired looks up "username" and "password" here; without a "username" it
    // leaves the request for credentials unanswered.
    m_params.insert(key, value);
}

QNetworkRequest HttpImp::MakeRequest(const QUrl& url, bool withAcceptEncoding) const
{
    // Qt's default TLS configuration applies: peer verification stays on.
    QNetworkRequest request(url);
    for (auto it = m_headers.constBegin(); it != m_headers.constEnd(); ++it) {
        // GET sets this header itself, so the caller's value is left out whatever its letter case.
        if (withAcceptEncoding && it.key().compare(QLatin1String("Accept-Encoding"), Qt::CaseInsensitive) == 0)
            continue;
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    }
    // Setting the header by hand also turns off Qt's automatic decompression, so the body holds
    // the bytes as the server sent them.
    if (withAcceptEncoding)
        request.setRawHeader("Accept-Encoding", "none");
    return request;
}

void HttpImp::StartGet(const QUrl& url)
{
    if (!m_manager) {
        qWarning() << "HttpImp: GET without a network manager";
        EndWithResult(QStringLiteral("600"), QStringLiteral("no network manager"), QByteArray());
        return;
    }
    DropCurrentReply();
    m_followRedirect = true;
    // Each redirect passes through here, so every address on the way may be answered once.
    m_authAnswered = false;
    Track(m_manager->get(MakeRequest(url, true)));
}

void HttpImp::Track(QNetworkReply* reply)
{
    m_reply = reply;
    connect(reply, &QNetworkReply::readyRead, this, &HttpImp::R_readyRead);
    connect(reply, &QNetworkReply::downloadProgress, this, &HttpImp::R_downloadProgress);
    connect(reply, &QNetworkReply::errorOccurred, this, &HttpImp::R_error);
    connect(reply, &QNetworkReply::finished, this, &HttpImp::R_finished);
    connect(reply, &QNetworkReply::uploadProgress, this, &HttpImp::R_uploadProgress);
}

// A request started while another runs replaces it: the old reply is cut off
// so its end can never be mistaken for the new one's.
void HttpImp::DropCurrentReply()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    // Cleared and disconnected before abort, because abort emits finished at once and R_finished
    // would otherwise run for a reply that is being dropped.
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    if (reply->isRunning())
        reply->abort();
    // Deferred, since this can run inside a slot called by the reply itself.
    reply->deleteLater();
}

void HttpImp::R_AuthenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator)
{
    // The manager may be shared with a web page: only this fetcher's own
    // request gets its credentials, and only once per request.
    if (reply != m_reply || m_authAnswered || !m_params.contains(QStringLiteral("username")))
        return;
    // If the server refuses the credentials, Qt asks again; leaving that second request unanswered
    // ends it with an authentication error instead of offering the same password repeatedly.
    m_authAnswered = true;
    authenticator->setUser(m_params.value(QStringLiteral("username")));
    authenticator->setPassword(m_params.value(QStringLiteral("password")));
}

// Nothing is read in pieces: the body stays in the reply until R_finished takes it whole.
void HttpImp::R_readyRead() {}

// An error is followed by finished, and R_finished reads it from the reply.
void HttpImp::R_error(QNetworkReply::NetworkError) {}

void HttpImp::R_uploadProgress(qint64, qint64) {}

void HttpImp::R_downloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    emit S_DownLoadProgress(bytesReceived, bytesTotal);
}

void HttpImp::R_finished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    // A reply other than the current one must not touch the state of the running request.
    if (!m_reply || reply != m_reply) {
        if (reply)
            reply->deleteLater();
        emit S_Finished(QStringLiteral("600"), QStringLiteral("unkown error"), QString());
        emit S_DisposeRequest();
        return;
    }

    // A failure before any HTTP answer, such as an unknown host, has no status attribute and is
    // reported as code "0".
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString statusText = QString::number(status);
    const QNetworkReply::NetworkError error = reply->error();

    if (error == QNetworkReply::NoError && status == 200) {
        // Read before the reply is given up in the next step; the same goes for the error text
        // below.
        const QByteArray body = reply->readAll();
        DropCurrentReply();
        EndWithResult(QStringLiteral("200"), QStringLiteral("ok"), body);
        return;
    }
    if (IsRedirect(status) && m_followRedirect && error != QNetworkReply::AuthenticationRequiredError) {
        FollowRedirect(reply);
        return;
    }
    const QString reason = reply->errorString();
    DropCurrentReply();
    // These two outcomes emit no finish signal, so a listener has to clean up on S_DisposeRequest
    // and not on a result.
    if ((error == QNetworkReply::NoError && IsRedirect(status))
        || error == QNetworkReply::AuthenticationRequiredError) {
        emit S_DisposeRequest();
        return;
    }
    // Covers every remaining status, including successful ones other than 200; the body is not
    // passed on.
    EndWithResult(statusText, reason, QByteArray());
}

void HttpImp::FollowRedirect(QNetworkReply* reply)
{
    const QString statusText = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toString();
    const QByteArray location = reply->rawHeader("Location");
    const QUrl target = reply->url().resolved(QUrl::fromEncoded(location, QUrl::TolerantMode));
    DropCurrentReply();
    // The count is 0 at the first redirect, so ten are followed and the eleventh ends the request.
    if (m_redirects >= kMaxRedirects) {
        qWarning() << "HttpImp: more than" << kMaxRedirects << "redirects, stopped at" << target.toString();
        EndWithResult(statusText, QStringLiteral("too many redirects"), QByteArray());
        return;
    }
    // The raw header is tested because an empty one resolves to the same address again. The scheme
    // test keeps a server from redirecting to something like a file address.
    if (location.trimmed().isEmpty() || !target.isValid() || !IsWebScheme(target)) {
        qWarning() << "HttpImp: redirect to an unusable address:" << location;
        EndWithResult(statusText, QStringLiteral("redirect to an unusable address"), QByteArray());
        return;
    }
    ++m_redirects;
    StartGet(target);
}

void HttpImp::EndWithResult(const QString& code, const QString& reason, const QByteArray& body)
{
    // The raw bytes go out first for binary content, then the same body as UTF-8 text; disposal
    // comes last, because listeners may discard this object on it.
    emit S_SourceFinished(code, reason, body);
    emit S_Finished(code, reason, QString::fromUtf8(body));
    emit S_DisposeRequest();
}

} // namespace WebBrowser
