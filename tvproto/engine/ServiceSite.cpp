/*
 * Answers HTTP requests for the service's web side from the scenario's current data and the
 * shipped page files. Start keeps the settings and opens a PageServer, whose callback brings each
 * request to Handle; Handle picks the client API, a page file or a generated page by the path.
 * Since the port in use can differ from the scenario's, both Served overloads rewrite addresses,
 * and they do so only while the server is listening. Start must therefore have run before
 * addresses are handed out.
 */
#include "ServiceSite.h"

#include "ScenarioEngine.h"
#include "ServiceApi.h"

#include "SessionService.h"

#include "UIUserInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QUrlQuery>

namespace {

Q_LOGGING_CATEGORY(lcSite, "tvproto.pages")

// The service's own page files, as the client ships them.
const char* const kPageFiles[] = {
    "messageRecordAll.html", "vistorTrack.html", "customerMonitoring.html", "pagecommon.js", "pagecommon.css",
    "textbreaks.js",
};

bool IsPageFile(const QString& name)
{
    // The whole name must match, case included. None of the listed names holds a folder, so a
    // request path with "../" in it can never reach the disk.
    for (const char* file : kPageFiles) {
        if (name == QLatin1String(file))
            return true;
    }
    return false;
}

QByteArray ContentTypeOf(const QString& file)
{
    if (file.endsWith(QLatin1String(".js")))
        return "application/javascript; charset=utf-8";
    if (file.endsWith(QLatin1String(".css")))
        return "text/css; charset=utf-8";
    return "text/html; charset=utf-8";
}

bool IsLoopbackName(const QString& host)
{
    // QHostAddress parses only literal addresses, so "localhost" is compared by name. Any other
    // host name gives a null address and is refused without a DNS lookup.
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString Escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QByteArray JsonError(const char* code, const QString& message)
{
    return QStringLiteral("{\"code\":\"%1\",\"msg\":\"%2\"}").arg(QLatin1String(code), message).toUtf8();
}

QString CompanyName()
{
    // Without a logged-in user, or with a user the current scenario has no account for, the name
    // is empty and NamedPage copes with that.
    const UIUserInfo* user = SessionService::GetInstance()->UserInfo();
    const ScenarioAccount* account = user ? ScenarioEngine::GetInstance()->Current().FindAccount(user->UserId()) : nullptr;
    return account ? account->companyConfig.GetValueByKey(QStringLiteral("companyName")) : QString();
}

} // namespace

ServiceSite* ServiceSite::GetInstance()
{
    static ServiceSite* instance = new ServiceSite();
    return instance;
}

void ServiceSite::Start(const ServiceWebSettings& settings)
{
    // The old server goes first, so a repeated Start never leaves two running, and an early return
    // below leaves none.
    Stop();
    m_settings = settings;
    if (settings.listen.isEmpty())
        return;
    const QUrl origin(QStringLiteral("http://") + settings.listen, QUrl::StrictMode);
    const int port = origin.port(-1);
    // The port must be written out: port(-1) gives -1 for a "listen" value without one, and that
    // is refused here.
    if (!origin.isValid() || port < 0 || !IsLoopbackName(origin.host())) {
        // Nothing of the stand-in may be reachable from outside the machine.
        qCWarning(lcSite).noquote() << "the service's pages are served only on a loopback address with a port, not"
                                    << settings.listen;
        return;
    }
    m_listenHost = origin.host().toLower();
    m_listenPort = quint16(port);
    m_server = new PageServer([this](const PageServer::Request& request) { return Handle(request); }, this);
    // "localhost" is no literal address, so it counts as IPv4; only a literal such as ::1 asks for
    // IPv6. If listening fails the pointer is cleared, and IsServing and Port then report false
    // and 0.
    if (!m_server->Listen(QHostAddress(m_listenHost).protocol() == QAbstractSocket::IPv6Protocol, m_listenPort)) {
        delete m_server;
        m_server = nullptr;
    }
}

void ServiceSite::Stop()
{
    delete m_server;
    m_server = nullptr;
}

bool ServiceSite::IsServing() const
{
    return m_server && m_server->IsListening();
}

quint16 ServiceSite::Port() const
{
    return m_server ? m_server->Port() : 0;
}

QString ServiceSite::Served(const QString& address) const
{
    // On the scenario's own port the addresses are right already, and with no server there is no
    // port to point them at.
    if (!IsServing() || Port() == m_listenPort)
        return address;
    QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("http")
        || url.host().compare(m_listenHost, Qt::CaseInsensitive) != 0 || url.port(80) != m_listenPort)
        return address;
    url.setPort(Port());
    return url.toString(QUrl::FullyEncoded);
}

ScenarioAccount ServiceSite::Served(const ScenarioAccount& account) const
{
    ScenarioAccount served = account;
    // The configuration is rebuilt value by value; values that are not addresses on the listen
    // host and port pass through Served unchanged.
    served.companyConfig = CommInfo();
    const QMap<QString, QString> given = account.companyConfig.InfoMap();
    for (auto it = given.begin(); it != given.end(); ++it)
        served.companyConfig.SetValueByKey(it.key(), Served(it.value()));
    return served;
}

QString ServiceSite::PageFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/html");
}

PageServer::Response ServiceSite::Handle(const PageServer::Request& request) const
{
    const QString path = request.url.path(QUrl::FullyDecoded);
    // The API comes before the method check because it has to answer OPTIONS as well as GET.
    if (!m_settings.clientApiPath.isEmpty() && path == m_settings.clientApiPath)
        return ClientApi(request);
    if (request.method != "GET")
        return NotFound();
    // The configured folder must end in a slash: with "/pages/" the path "/pages/pagecommon.js"
    // leaves "pagecommon.js", but with "/pages" it leaves "/pagecommon.js", which is not in the
    // list. A path that fails here can still match a named page below.
    if (!m_settings.clientPagePath.isEmpty() && path.startsWith(m_settings.clientPagePath)) {
        const QString file = path.mid(m_settings.clientPagePath.size());
        if (IsPageFile(file))
            return ClientPage(file);
    }
    const auto page = m_settings.pages.constFind(path);
    if (page != m_settings.pages.constEnd())
        return NamedPage(page.value(), QUrlQuery(request.url));
    return NotFound();
}

PageServer::Response ServiceSite::ClientApi(const PageServer::Request& request) const
{
    PageServer::Response response;
    // Set before any branch, so the refusals carry the origin header too and a page can read their
    // status.
    AllowPageOrigin(request, &response);
    // A browser's preflight request does not carry the token's value, so it is answered before the
    // token check.
    if (request.method == "OPTIONS") {
        response.status = 204;
        response.AddHeader("Access-Control-Allow-Methods", "GET");
        response.AddHeader("Access-Control-Allow-Headers", "token");
        response.AddHeader("Access-Control-Max-Age", "600");
        return response;
    }
    const QUrlQuery query(request.url);
    // A lone "cmd" that has a page is redirected before the token check, because a browser opening
    // an address cannot add the "token" header. A second query item makes it a data request.
    const QString page = ServiceApi::PageOfCommand(query.queryItemValue(QStringLiteral("cmd"), QUrl::FullyDecoded));
    // The page's own address names only its command; its data requests say more.
    if (query.queryItems().size() == 1 && !page.isEmpty() && !m_settings.clientPagePath.isEmpty()) {
        response.status = 302;
        response.location = QUrl(m_settings.clientPagePath + page).toEncoded();
        return response;
    }
    response.contentType = "application/json; charset=utf-8";
    const QString token = SessionService::GetInstance()->Token();
    // The empty case is tested by itself: with no session token, a request without the header
    // would otherwise compare equal and be let in.
    if (token.isEmpty() || QString::fromUtf8(request.headers.value("token")) != token) {
        response.status = 401;
        response.body = JsonError("401", QStringLiteral("token 无效，请重新登录"));
        return response;
    }
    // Answer writes straight into the response body, and for an unknown command the error text
    // replaces whatever is there.
    if (ServiceApi::Answer(ScenarioEngine::GetInstance()->Current(), query, &response.body)
        == ServiceApi::UnknownCommand) {
        response.status = 404;
        response.body = JsonError("404", QStringLiteral("未知的请求"));
    }
    return response;
}

PageServer::Response ServiceSite::ClientPage(const QString& file) const
{
    QFile source(PageFolder() + QLatin1Char('/') + file);
    if (!source.open(QIODevice::ReadOnly)) {
        qCWarning(lcSite).noquote() << "the service's page" << file << "cannot be read:" << source.errorString();
        return NotFound();
    }
    PageServer::Response response;
    response.contentType = ContentTypeOf(file);
    response.body = source.readAll();
    return response;
}

// A page of the stand-in's own for a page of the service: its kind and, from
// the address's "url", the part of it. The address's other values (the
// agent's token among them) are never shown.
PageServer::Response ServiceSite::NamedPage(const QString& kind, const QUrlQuery& query) const
{
    // The address's "url" only selects a configured name and is never shown itself; an unlisted
    // value leaves the part empty and the title is the kind alone.
    const QString part = m_settings.pageParts.value(query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded));
    const QString title = part.isEmpty() ? kind : QStringLiteral("%1 - %2").arg(kind, part);
    const QString agent = query.queryItemValue(QStringLiteral("userName"), QUrl::FullyDecoded);
    const QString company = CompanyName();
    // All inserted text is escaped, since the agent's name comes from the request. Both values go
    // in through one arg call, so a "%2" inside the title is not taken for a placeholder.
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
        "<style>body{margin:0;font-family:\"Microsoft YaHei\",\"WenQuanYi Micro Hei\",sans-serif;color:#333;}"
        "header{background:#259de2;color:#fff;padding:18px 32px;font-size:22px;}"
        "main{padding:24px 32px;font-size:14px;line-height:1.8;}"
        ".part{font-size:18px;color:#259de2;}.note{color:#999;}</style></head>\n"
        "<body><header>%2</header><main>")
                       .arg(Escaped(title), Escaped(kind));
    if (!part.isEmpty())
        html += QStringLiteral("<div class=\"part\">%1</div>").arg(Escaped(part));
    if (!company.isEmpty() || !agent.isEmpty())
        html += QStringLiteral("<div>%1 · 客服 %2</div>").arg(Escaped(company), Escaped(agent));
    html += QStringLiteral("<div class=\"note\">这是演示服务的%1页面。</div></main></body></html>\n").arg(Escaped(kind));
    PageServer::Response response;
    response.body = html.toUtf8();
    return response;
}

PageServer::Response ServiceSite::NotFound()
{
    PageServer::Response response;
    response.status = 404;
    response.body = QByteArrayLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>页面不存在</title></head>"
                                      "<body><p>演示服务没有这个页面。</p></body></html>\n");
    return response;
}

void ServiceSite::AllowPageOrigin(const PageServer::Request& request, PageServer::Response* response)
{
    const QByteArray origin = request.headers.value("origin");
    // Local page files have no origin of their own; web pages of other hosts get nothing.
    const bool local = origin == "null" || origin == "file://";
    // Only the host of the origin counts, so a page on any loopback port is accepted.
    const bool own = !origin.isEmpty() && IsLoopbackName(QUrl(QString::fromLatin1(origin)).host());
    if (local || own) {
        // The caller's own origin is sent back instead of a wildcard, and Vary keeps a cache from
        // reusing the answer for another origin.
        response->AddHeader("Access-Control-Allow-Origin", origin);
        response->AddHeader("Vary", "Origin");
    }
}
