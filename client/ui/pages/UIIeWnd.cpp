/*
 * Opens one web page in a window of its own and saves the files it offers. The constructor wires
 * the view's signals and gives it a network manager that knows the agent's token and the service's
 * hosts, all before LoadUrl can be called. Content the view can't show goes from
 * R_unsupportedContent by signal to R_HandleDownloadUrl, which picks a name and starts the fetch,
 * and then to R_Finished, which asks for a place and writes the file. Both m_fileName and
 * m_pending carry state between those steps.
 */
#include "UIIeWnd.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "GlobalConfig.h"
#include "DbUiSystemConfigService.h"
#include "DbUiUserInfoService.h"
#include "HttpImp.h"
#include "LogHelper.h"
#include "ServiceAddressManager.h"
#include "UICommUtilsHelper.h"
#include "UINetworkAccessManager.h"
#include "UISaveFileDialog.h"
#include "UIUserInfo.h"
#include "ui_UIIeWnd.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QUuid>
#include "UIWebEngineLoader.h"

namespace {
const char kLogSource[] = "ui\\uiiewnd";
const char kDefaultTitle[] = "Tovira智能在线客服系统";

// Messages pass through MaskSecrets first, so page addresses should be logged through here and not
// by WriteLog directly.
void LogPage(int line, const QString& message)
{
    LogHelper::GetInstance()->WriteLog(QLatin1String(kLogSource), line, LogHelper::MaskSecrets(message));
}

// From the last "." to the end, or the fallback when there is none.
QString ExtensionOf(const QString& text, const QString& fallback)
{
    // Only the last dot counts: "a.tar.gz" gives ".gz".
    const int dot = text.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fallback : text.mid(dot);
}

// A name offered by a server stays a plain file name in the chosen folder.
QString BaseNameOf(const QString& name)
{
    // Backslashes become slashes first, so one search finds the last separator of either kind:
    // "..\docs/a.xls" gives "a.xls". Without a separator the search returns -1 and the whole name
    // is kept.
    QString plain = name;
    plain.replace(QLatin1Char('\\'), QLatin1Char('/'));
    plain = plain.mid(plain.lastIndexOf(QLatin1Char('/')) + 1);
    // These would name a folder, not a file; the empty result makes ProposedFileName fall back to
    // a generated name.
    if (plain == QLatin1String(".") || plain == QLatin1String(".."))
        return QString();
    return plain;
}
// Page and upload addresses of the company configuration: their hosts are the
// service's own.
QStringList ServiceAddresses()
{
    GlobalConfig* global = DbUiService::GetInstance()->PersonalConfigService()->GetGlobalConfig();
    // Without a configuration the window still has the hosts SetUpTokenManager adds itself.
    if (!global)
        return {};
    return global->InfoMap().values();
}
} // namespace

UIIeWnd::UIIeWnd(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIIeWnd)
{
    m_ui->setupUi(this);
    // A page that fails shows our page, never its address with the token.
    UIWebView* view = m_ui->m_webView;
    view->ShowErrorPages();
    connect(view, &UIWebView::S_LoadFinished, this, &UIIeWnd::R_loadFinished);
    connect(view, &UIWebView::S_UrlChanged, this, &UIIeWnd::R_urlChanged);
    connect(view, &UIWebView::S_TitleChanged, this, &UIIeWnd::adjustTitle);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/Image/vantel.png")));

    // If the engine view is still to come, UIWebView keeps these calls and runs them in this order
    // once it is there.
    view->RestrictContent(false);
    view->ForwardUnsupportedContent();
    connect(view, &UIWebView::S_UnsupportedContent, this, &UIIeWnd::R_unsupportedContent);
    connect(view, &UIWebView::S_LinkClicked, this, &UIIeWnd::R_NewsOnLinkClicked);
    connect(this, &UIIeWnd::S_HandleDownloadUrl, this, &UIIeWnd::R_HandleDownloadUrl);
    setAttribute(Qt::WA_DeleteOnClose);
    SetUpTokenManager();
}

UIIeWnd::~UIIeWnd()
{
    m_ui->m_webView->Load(QUrl());
    if (IUIWebEngine* engine = UIWebEngineLoader::GetInstance()->Engine())
        engine->ClearMemoryCaches();
    m_ui->m_webView->Stop();
    m_ui->m_webView->close();
    // Taken out of the window so that the window's own destructor does not delete it as a child.
    // It goes on a later turn of the event loop, and deferred deletions run in the order they were
    // posted, so the manager's must be posted after the view's.
    m_ui->m_webView->setParent(nullptr);
    m_ui->m_webView->deleteLater();
    delete m_ui;
    // The view (and its page) goes later, so the manager must outlive it.
    if (m_manager)
        m_manager->deleteLater();
}

void UIIeWnd::SetUpTokenManager()
{
    // It has no parent, so the destructor has to free it.
    m_manager = new UINetworkAccessManager();
    DbUiService* data = DbUiService::GetInstance();
    // The token is copied once, here; a token renewed later reaches this window only by another
    // SetToken. Without a user it stays empty, and service hosts get an empty header.
    if (UIUserInfo* user = data->UserInfoService()->UserInfo())
        m_manager->SetToken(user->Token());
    // The service's hosts: the login server and the command line's server.
    m_manager->AddServiceHost(
        data->SystemConfigService()->GetSystemConfigByKey(QStringLiteral("loginurl"), QString()));
    if (S_ADDRESSINFO* address = ServiceAddressManager::GetInstance()->GetAddressInfo())
        m_manager->AddServiceHost(address->host);
    // The whole configuration can be passed in, as values that are not http or https addresses are
    // ignored.
    for (const QString& value : ServiceAddresses())
        m_manager->AddServiceHostOfAddress(value);
    // A view still waiting for its engine keeps this call ahead of any later Load, so the first
    // page is already requested through this manager.
    m_ui->m_webView->SetNetworkAccessManager(m_manager);
}

QStringList UIIeWnd::FileServerHosts()
{
    return {QStringLiteral("file.tovira.com"), QStringLiteral("down.tovira.com")};
}

void UIIeWnd::LoadUrl(const QString& url)
{
    LogPage(__LINE__, QStringLiteral("LoadUrl: %1").arg(url));
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    // An address without a scheme, such as a bare host name, is refused as well, and the current
    // page stays.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        LogHelper::GetInstance()->WriteErrorLog(QLatin1String(kLogSource), __LINE__,
                                                QStringLiteral("网页窗口只打开 http 和 https 地址"));
        return;
    }
    m_ui->m_webView->Load(address);
}

void UIIeWnd::closeEvent(QCloseEvent* event)
{
    // Sent before the base class handles the event, while the window still exists for its
    // receivers.
    emit S_Closed();
    QWidget::closeEvent(event);
}

void UIIeWnd::R_loadFinished(bool) {}

void UIIeWnd::R_urlChanged(const QUrl&) {}

void UIIeWnd::R_NewsOnLinkClicked(const QUrl&) {}

void UIIeWnd::adjustTitle()
{
    const QString title = m_ui->m_webView->Title();
    // An untitled page sets the default title on this window only; S_SetWndTitle is not sent.
    if (title.isEmpty()) {
        setWindowTitle(QString::fromUtf8(kDefaultTitle));
        return;
    }
    emit S_SetWndTitle(title);
    setWindowTitle(title);
}

void UIIeWnd::R_unsupportedContent(QNetworkReply* reply)
{
    if (!reply)
        return;
    // Only the header and the address are taken from the reply; the file itself is fetched anew by
    // R_HandleDownloadUrl. A missing header reads as empty, which leads to a generated name.
    const QString disposition = QString::fromUtf8(reply->rawHeader("Content-Disposition"));
    emit S_HandleDownloadUrl(disposition, reply->url().toString());
}

QString UIIeWnd::ProposedFileName(const QString& disposition, const QString& url) const
{
    // Decoded before the folder part is cut off, so that an encoded separator is cut too:
    // "filename=x%2Fa%20b.xls" gives "a b.xls".
    const QString decoded = QUrl::fromPercentEncoding(disposition.toUtf8());
    const QString marker = QStringLiteral("filename=");
    const int at = decoded.indexOf(marker);
    if (at >= 0) {
        const QString name = BaseNameOf(decoded.mid(at + marker.size()));
        if (!name.isEmpty())
            return name;
    }
    const QString uuid = QUuid::createUuid().toString();
    for (const QString& host : FileServerHosts()) {
        if (url.contains(host)) {
            // The query is cut first, as it may hold dots of its own: a path ending in
            // "report.rar?v=1.2" must give ".rar", not ".2".
            const QString beforeQuery = url.section(QLatin1Char('?'), 0, 0);
            return uuid + ExtensionOf(beforeQuery, QStringLiteral(".zip"));
        }
    }
    return QStringLiteral("%1.xls").arg(uuid);
}

void UIIeWnd::R_HandleDownloadUrl(QString strDisposition, QString url)
{
    // An address stays pending until R_Finished clears the map, so clicking the same link again
    // meanwhile starts no second fetch.
    if (m_pending.contains(url))
        return;
    m_fileName = ProposedFileName(strDisposition, url);
    // Owned by the window too: a download still pending when it closes is freed with it.
    HttpImp* download = new HttpImp(this);
    // Through the window's manager, the download carries the token to service hosts just as the
    // page's requests do.
    download->SetNetWorkManager(m_manager);
    connect(download, &HttpImp::S_SourceFinished, this, &UIIeWnd::R_Finished);
    // Connected after R_Finished, so the slot has run before the deletion is posted.
    connect(download, &HttpImp::S_SourceFinished, download, &QObject::deleteLater);
    download->AsyncGetHttpData(url);
    m_pending.insert(url, strDisposition);
}

void UIIeWnd::R_Finished(QString code, QString reason, QByteArray body)
{
    // Only an exact 200 counts as success; even a 206 is reported as a failure.
    if (code != QLatin1String("200")) {
        // A failed fetch has no file to offer: nothing is written, and the agent hears why.
        m_pending.clear();
        LogHelper::GetInstance()->WriteErrorLog(QLatin1String(kLogSource), __LINE__,
                                                QStringLiteral("下载失败, 未保存文件: %1 %2").arg(code, reason));
        UICommUtilsHelper::ShowMessageTip(QStringLiteral("提示"), QStringLiteral("文件下载失败，未保存文件！"));
        return;
    }
    const QString extension = ExtensionOf(m_fileName, m_fileName);
    const QString chosen = UISaveFileDialog::Ask(this, QStringLiteral("另存为"), QStringLiteral("/%1").arg(m_fileName),
                                                 QStringLiteral("Zip file(*.zip);;All file(*.*)"));
    m_pending.clear();
    if (chosen.isEmpty())
        return; // cancelled: nothing is written
    // The extension of the proposed name is added to the chosen path: with "report.xls" proposed,
    // choosing "D:/out" writes "D:/out.xls".
    QFile file(chosen + extension);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        LogHelper::GetInstance()->WriteErrorLog(QLatin1String(kLogSource), __LINE__,
                                                QStringLiteral("无法写入下载文件: %1").arg(file.fileName()));
        return;
    }
    file.write(body);
}
