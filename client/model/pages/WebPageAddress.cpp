/*
 * Builds the web address an embedded page is opened with, from a numeric page type, the configured
 * base addresses and the session's identity. Build gathers the configuration, the extension entry
 * and the identity, TargetOf turns the type into a base address and page, and Compose appends the
 * query. TargetOf and Compose work only on what they are handed, while Build reads the services.
 * An unknown type or a missing base address comes out as an empty QUrl.
 */
#include "WebPageAddress.h"

#include "UICommonDataModel.h"

#include "CommInfo.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "GlobalConfig.h"
#include "SessionService.h"
#include "UIUserInfo.h"

#include <QDateTime>
#include <QUrlQuery>

#include <memory>

namespace {

// One row per page type. A row's position is its type, so a new row belongs at the end; inserting
// one earlier shifts the types after it.
struct PageKind
{
    const char* process;
    const char* configKey; // company-wide key of the base address
    const char* page;      // value of "url", none when null
};

// Indexed by type - 1; types 14 to 16 take base and page from their extension entry.
const PageKind kKinds[] = {
    {"report_webprocess", "reportLoginURL", nullptr},
    {"webprocess", "visitorLoginURL", nullptr},
    {"record_webprocess", "recordLoginURL", "/ChatInfo/ChatInfo"},
    {"crm_webprocess", "crmLoginURL", "formManage"},
    {"crm_webprocess", "crmLoginURL", "leaveMsgMan"},
    {"crm_webprocess", "crmLoginURL", "cardsMan"},
    {"console_webprocess", "consoleLoginURL", "/Visitor/VisitorFilter"},
    {"console_webprocess", "consoleLoginURL", "/Customer/AutoResp"},
    {"console_webprocess", "consoleLoginURL", "/CommonWord/Items/personnel"},
    {"console_webprocess", "consoleLoginURL", "/Console/Index"},
    {"console_webprocess", "consoleLoginURL", "/mihtml/index"},
    {"crm_webprocess", "crmLoginURL", "home"},
    {"crm_webprocess", "crmLoginURL", "freePhoneMan"},
    {"webprocess", nullptr, nullptr},
    {"webprocess", nullptr, nullptr},
    {"webprocess", nullptr, nullptr},
};

// Type 3 gives index 2, the record row; 0 and 17 fall outside the sixteen rows and give null.
const PageKind* KindOf(int type)
{
    if (type < 1 || type > int(sizeof(kKinds) / sizeof(kKinds[0])))
        return nullptr;
    return &kKinds[type - 1];
}

// The service's own console host answers the extensions whose entry names no login address.
const char kServiceConsole[] = "https://console.tovira.com";

// Used only when an extension entry exists but its "auth" value is empty.
QString DefaultAuthAddress(int type)
{
    switch (type) {
    case E_URI_CARD_ALLOCATION:
        return QLatin1String(kServiceConsole) + QStringLiteral("/cuour/authToken");
    case E_URI_WORK_ORDER:
        return QLatin1String(kServiceConsole) + QStringLiteral("/worder/authToken");
    case E_URI_AI:
        return QLatin1String(kServiceConsole) + QStringLiteral("/Wendel/Service/LoginConsole");
    default:
        return QString();
    }
}

// The scheme and host checks are needed because QUrl also accepts relative text such as "abc" as
// valid.
bool IsWebAddress(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        && !url.host().isEmpty();
}

// Already percent-encoded values pass through QUrlQuery unchanged.
QString Encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QString WebPageAddress::ProcessName(int type)
{
    const PageKind* kind = KindOf(type);
    return QLatin1String(kind ? kind->process : "webprocess");
}

// A non-empty key is also the test for an extension type, in both TargetOf and Build.
QString WebPageAddress::ExtensionKey(int type)
{
    switch (type) {
    case E_URI_CARD_ALLOCATION:
        return QStringLiteral("CARD_ALLOCATION");
    case E_URI_WORK_ORDER:
        return QStringLiteral("WORK_ORDER");
    case E_URI_AI:
        return QStringLiteral("AI");
    default:
        return QString();
    }
}

WebPageAddress::Target WebPageAddress::TargetOf(int type, const CommInfo* companyConfig, const CommInfo* extension)
{
    Target target;
    const PageKind* kind = KindOf(type);
    if (!kind)
        return target;
    if (!ExtensionKey(type).isEmpty()) {
        target.extension = true;
        // Without an entry the base stays empty and Compose returns no address; the default
        // applies only to an entry that exists.
        if (!extension)
            return target;
        target.base = extension->GetValueByKey(QStringLiteral("auth"));
        if (target.base.isEmpty())
            target.base = DefaultAuthAddress(type);
        target.page = extension->GetValueByKey(QStringLiteral("url"));
        if (target.page.isEmpty())
            target.page = QStringLiteral("/index");
        return target;
    }
    // Extension types have returned by now, which matters because their rows hold a null
    // configKey.
    if (companyConfig)
        target.base = companyConfig->GetValueByKey(QLatin1String(kind->configKey));
    if (kind->page)
        target.page = QLatin1String(kind->page);
    return target;
}

// Decides whether an extension's address may receive the session token. The host must equal the
// console host or the host of some web address among the company's configuration values; a
// subdomain of either does not match. Port and path are not compared.
bool WebPageAddress::IsServiceAddress(const QUrl& url, const CommInfo* companyConfig)
{
    if (!IsWebAddress(url))
        return false;
    const QString host = url.host().toLower();
    if (host == QUrl(QLatin1String(kServiceConsole)).host())
        return true;
    if (!companyConfig)
        return false;
    const QMap<QString, QString> values = companyConfig->InfoMap();
    for (const QString& value : values) {
        const QUrl own(value.trimmed());
        if (IsWebAddress(own) && own.host().toLower() == host)
            return true;
    }
    return false;
}

// Items are appended to any query the base already has, so its own parameters are kept.
QUrl WebPageAddress::Compose(const Target& target, const Identity& identity, const CommInfo* companyConfig)
{
    if (target.base.trimmed().isEmpty())
        return QUrl();
    QUrl url(target.base.trimmed());
    if (!url.isValid())
        return QUrl();
    QUrlQuery query(url);
    // Encoding comes first so that a value such as "a&b" travels as "a%26b" and does not split
    // into two parameters.
    query.addQueryItem(QStringLiteral("c"), Encoded(identity.companyId));
    query.addQueryItem(QStringLiteral("userName"), Encoded(identity.userId));
    query.addQueryItem(QStringLiteral("version"), Encoded(identity.version));
    query.addQueryItem(QStringLiteral("s"), QString::number(identity.msecs));
    // An extension's own address may lie outside the service: it gets no token.
    const bool withToken = !target.extension || IsServiceAddress(url, companyConfig);
    // When the token is withheld, "check" is still sent, with an empty value.
    query.addQueryItem(QStringLiteral("check"), withToken ? Encoded(identity.token) : QString());
    if (!target.page.isEmpty())
        query.addQueryItem(QStringLiteral("url"), Encoded(target.page));
    url.setQuery(query);
    return url;
}

QUrl WebPageAddress::Build(int type)
{
    DbUiService* data = DbUiService::GetInstance();
    const CommInfo* config = data->PersonalConfigService()->GetGlobalConfig();
    std::unique_ptr<CommInfo> extension;
    // The entry returned here is owned by this method and deleted when it returns.
    if (!ExtensionKey(type).isEmpty())
        extension.reset(UISingleton<UICommonDataModel>::GetInstance()->GetIconInfoByKey(ExtensionKey(type)));
    Identity identity;
    SessionService* session = SessionService::GetInstance();
    // With no user in the session, the company and user ids are left unset and the address is
    // still built.
    if (UIUserInfo* user = session->UserInfo()) {
        identity.companyId = user->CompanyId();
        identity.userId = user->UserId();
    }
    identity.version = data->SystemConfigService()->GetCurrentVersion();
    identity.token = session->Token();
    identity.msecs = QDateTime::currentDateTime().toMSecsSinceEpoch();
    return Compose(TargetOf(type, config, extension.get()), identity, config);
}

QString WebPageAddress::HelpPageAddress()
{
    return QStringLiteral("https://www.tovira.com/bzxq.html");
}
