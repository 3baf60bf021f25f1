/*
 * Replaces the engine's handling of a failed load with an HTML page built here. Install puts such
 * a page into a view; WebKit then asks supportsExtension and, on a failure, calls extension with
 * the address, error domain and code. That call either fills in the reply from ErrorPageHtml or
 * declines by returning false. The address passes through ShownAddress both for the visible text
 * and for the base address.
 */
#include "UIErrorPageWebPage.h"

#include <QNetworkReply>
#include <QWebFrame>
#include <QWebView>

namespace {

// WebKit's own errors: a load stopped because the page forwards its content
// (a download) or because another load replaced it. The page shown stays.
constexpr int kWebKitFrameLoadInterrupted = 102;

// The meaning of error depends on the domain: an HTTP status for Http, so 404 gives 服务器返回错误（404）,
// and a QNetworkReply::NetworkError for QtNetwork. The domain must therefore be settled before the
// switch.
QString Reason(QWebPage::ErrorDomain domain, int error)
{
    if (domain == QWebPage::Http)
        return QStringLiteral("服务器返回错误（%1）").arg(error);
    if (domain != QWebPage::QtNetwork)
        return QStringLiteral("页面无法显示");
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("服务器拒绝了连接");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("服务器关闭了连接");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("找不到服务器");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("连接服务器超时");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("无法建立安全连接");
    case QNetworkReply::ContentNotFoundError:
        return QStringLiteral("页面不存在");
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::AuthenticationRequiredError:
        return QStringLiteral("没有访问该页面的权限");
    default:
        return QStringLiteral("网络错误");
    }
}

} // namespace

UIErrorPageWebPage::UIErrorPageWebPage(QObject* parent)
    : QWebPage(parent)
{
}

void UIErrorPageWebPage::Install(QWebView* view)
{
    // Read before setPage, which deletes the old page when the view is its parent.
    const QUrl address = view->page()->mainFrame()->requestedUrl();
    // Connections made to the old page object do not carry over, so code that connects to the page
    // has to do so after Install.
    view->setPage(new UIErrorPageWebPage(view));
    // Starts the load again in the new page; a view that had no address stays empty.
    if (!address.isEmpty())
        view->setUrl(address);
}

// Without this answer for ErrorPageExtension the engine would not ask for an error page.
bool UIErrorPageWebPage::supportsExtension(Extension extension) const
{
    return extension == ErrorPageExtension || QWebPage::supportsExtension(extension);
}

bool UIErrorPageWebPage::extension(Extension extension, const ExtensionOption* option, ExtensionReturn* output)
{
    if (extension != ErrorPageExtension)
        return QWebPage::extension(extension, option, output);
    const auto* failure = static_cast<const ErrorPageExtensionOption*>(option);
    auto* page = static_cast<ErrorPageExtensionReturn*>(output);
    if (!failure || !page)
        return false;
    // A cancelled load is no failure to report, for instance when the user follows another link
    // before the page is done. Returning false supplies no error page.
    if ((failure->domain == QtNetwork && failure->error == QNetworkReply::OperationCanceledError)
        || (failure->domain == WebKit && failure->error == kWebKitFrameLoadInterrupted))
        return false;
    page->baseUrl = ShownAddress(failure->url);
    page->contentType = QStringLiteral("text/html");
    // Has to agree with toUtf8 below and with the charset in the page's head, or the Chinese text
    // comes out garbled.
    page->encoding = QStringLiteral("utf-8");
    page->content = ErrorPageHtml(failure->url, failure->domain, failure->error).toUtf8();
    return true;
}

// Of a path /a/b followed by ?x=1#top only /a/b is left; a user name and password before the host
// go too.
QUrl UIErrorPageWebPage::ShownAddress(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

QString UIErrorPageWebPage::Title()
{
    return QStringLiteral("页面加载失败");
}

QString UIErrorPageWebPage::ErrorPageHtml(const QUrl& url, ErrorDomain domain, int error)
{
    // The texts go in through one arg call, which fills the places in a single pass: a %2 inside
    // an address stays text. Each is escaped first, so an address cannot add markup to the page.
    return QStringLiteral(
               "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
               "<style>body{margin:0;background:#f4f6f9;font-family:\"Microsoft YaHei\",\"WenQuanYi Micro Hei\","
               "sans-serif;color:#333;}div{margin:120px auto;max-width:600px;padding:24px 32px;background:#fff;"
               "border:1px solid #e2e6ec;}h1{font-size:20px;font-weight:normal;color:#259de2;}"
               ".address{color:#999;word-break:break-all;}</style></head>\n"
               "<body><div><h1>%1</h1><p>%2</p><p class=\"address\">%3</p><p>请稍后重试。</p></div></body></html>\n")
        .arg(Title().toHtmlEscaped(), Reason(domain, error).toHtmlEscaped(),
             ShownAddress(url).toDisplayString().toHtmlEscaped());
}
