/*
 * Shows one web page in a window, hands clicked links to the desktop and saves downloads. Content
 * the page cannot display goes from R_unsupportedContent to R_HandleDownloadUrl, which starts a
 * separate fetcher for it. The fetcher's result reaches R_Finished, which saves it, and its
 * dispose signal reaches R_DownloadDisposed, which cleans up. Running downloads are kept in
 * m_pending under the address first asked for, and an entry has to stay there until the dispose
 * signal.
 */
#include "ToviraWebBrowser.h"

#include "DownloadFileName.h"
#include "HttpImp.h"
#include "IWindowControl.h"
#include "UIErrorPageWebPage.h"
#include "UISaveFileDialog.h"
#include "UIWindowLeave.h"

#include <QDesktopServices>
#include <QDir>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QtDebug>

using WebBrowser::HttpImp;

namespace {
QString DefaultTitle()
{
    return QCoreApplication::translate("ToviraWebBrowserClass", "Tovira智能在线客服系统");
}

// Gives 0 for anything but a positive whole number, which means no minimum size: "800" gives 800,
// "800px" and "-5" give 0.
int SizeFromText(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value > 0 ? value : 0;
}
} // namespace

// Outside the unnamed namespace: the resource initialiser is a global symbol.
static void InitResources()
{
    Q_INIT_RESOURCE(webbrowser);
}

ToviraWebBrowser::ToviraWebBrowser(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    // Has to come before the icon is set, since its ":/" path is looked up in these resources.
    InitResources();
    m_ui.setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/Image/vantel.ico")));
    SetUpWebView();
}

ToviraWebBrowser::~ToviraWebBrowser()
{
    // The fetchers have no parent. They are deleted here while the web view and its network
    // manager still exist, and their destructor emits nothing that could change m_pending during
    // the loop.
    for (const PendingDownload& download : qAsConst(m_pending))
        delete download.fetcher;
}

void ToviraWebBrowser::SetUpWebView()
{
    // A page that fails shows our page, never its address with the token.
    UIErrorPageWebPage::Install(m_ui.m_webView);
    // Pages come from the network: nothing that runs outside the page's own
    // script engine, and no inspector.
    QWebSettings* settings = m_ui.m_webView->page()->settings();
    settings->setAttribute(QWebSettings::PluginsEnabled, false);
    settings->setAttribute(QWebSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebSettings::DeveloperExtrasEnabled, false);
    settings->setAttribute(QWebSettings::JavascriptCanOpenWindows, true);
    settings->setAttribute(QWebSettings::JavaEnabled, false);

    m_ui.m_webView->setContextMenuPolicy(Qt::NoContextMenu);
    connect(m_ui.m_webView, &QWebView::titleChanged, this, &ToviraWebBrowser::adjustTitle);

    QWebPage* page = m_ui.m_webView->page();
    // Without this QWebPage does not emit unsupportedContent, and downloads would never start.
    page->setForwardUnsupportedContent(true);
    connect(page, &QWebPage::unsupportedContent, this, &ToviraWebBrowser::R_unsupportedContent);
    connect(this, &ToviraWebBrowser::S_HandleDownloadUrl, this, &ToviraWebBrowser::R_HandleDownloadUrl);

    // The view follows no clicked link itself; R_NewsOnLinkClicked gets them all and opens them
    // outside this window.
    page->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    connect(page, &QWebPage::linkClicked, this, &ToviraWebBrowser::R_NewsOnLinkClicked);
}

bool ToviraWebBrowser::IsWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void ToviraWebBrowser::LoadPage(const QString& url, const QString& width, const QString& height)
{
    const QUrl address(url, QUrl::TolerantMode);
    // Repeats the test made by GFramework, so that it also holds for other callers.
    if (!IsWebAddress(address)) {
        qWarning() << "ToviraWebBrowser: refused to open a page that is not http or https:" << address.scheme();
        return;
    }
    m_ui.m_webView->setUrl(address);
    // The agent can always leave the window: without a window manager it
    // draws its own title bar with a close button.
    UIWindowLeave::Attach(this, !IWindowControl::Instance().HasWindowManager());
    // Set on every load, so a page without sizes clears the minimum left by the page before it.
    setMinimumSize(SizeFromText(width), SizeFromText(height));
    if (isMinimized())
        showNormal();
    IWindowControl::Instance().BringToFront(this);
    showMaximized();
    activateWindow();
}

void ToviraWebBrowser::adjustTitle()
{
    const QString title = m_ui.m_webView->title();
    // A page without a title shows the program's own, so the title bar does not stay empty.
    setWindowTitle(title.isEmpty() ? DefaultTitle() : title);
}

void ToviraWebBrowser::R_NewsOnLinkClicked(QUrl url)
{
    // The desktop would open other schemes, such as file addresses, with whatever program is
    // registered for them.
    if (!IsWebAddress(url)) {
        qWarning() << "ToviraWebBrowser: link not opened, not http or https:" << url.scheme();
        return;
    }
    QDesktopServices::openUrl(url);
}

void ToviraWebBrowser::R_unsupportedContent(QNetworkReply* reply)
{
    if (!reply)
        return;
    const QString disposition = QString::fromUtf8(reply->rawHeader("Content-Disposition"));
    // Just the header and the address are taken from this reply; the content is requested anew by
    // an HttpImp.
    emit S_HandleDownloadUrl(disposition, reply->url().toString());
}

void ToviraWebBrowser::R_HandleDownloadUrl(QString strDisposition, QString url)
{
    // Repeated clicks on one address start a single download; it can be started again once the
    // first has been disposed of.
    if (m_pending.contains(url))
        return;
    if (!IsWebAddress(QUrl(url, QUrl::TolerantMode))) {
        qWarning() << "ToviraWebBrowser: download refused, not http or https";
        return;
    }
    PendingDownload download;
    download.disposition = strDisposition;
    // Chosen now, because the finish signal carries only the bytes and no header.
    download.fileName = DownloadFileName::Choose(strDisposition, url);

    auto* fetcher = new HttpImp;
    download.fetcher = fetcher;
    // The page's own manager also holds its cookies, so the download runs in the page's session.
    fetcher->SetNetWorkManager(m_ui.m_webView->page()->networkAccessManager());
    // The signal with raw bytes is used, since the text form would damage binary files.
    connect(fetcher, &HttpImp::S_SourceFinished, this, &ToviraWebBrowser::R_Finished);
    connect(fetcher, &HttpImp::S_DisposeRequest, this, &ToviraWebBrowser::R_DownloadDisposed);
    // Inserted before the start, because a fetcher without a manager reports its failure during
    // the call and both slots look for this entry.
    m_pending.insert(url, download);
    fetcher->AsyncGetHttpData(url);
}

QString ToviraWebBrowser::PendingAddressOf(const QObject* fetcher) const
{
    // Searches by fetcher because the signals carry no address, and after a redirect the reply's
    // address would differ from the key.
    for (auto it = m_pending.constBegin(); it != m_pending.constEnd(); ++it) {
        if (it.value().fetcher == fetcher)
            return it.key();
    }
    return QString();
}

void ToviraWebBrowser::R_Finished(QString code, QString reason, QByteArray body)
{
    const QString address = PendingAddressOf(sender());
    if (address.isEmpty())
        return;
    // A failed download just logs here; R_DownloadDisposed removes its entry.
    if (code != QLatin1String("200")) {
        qWarning().noquote() << "ToviraWebBrowser: download failed, nothing saved:" << code << reason;
        return;
    }
    // The entry stays pending while the user picks a path, so the same address cannot start a
    // second download meanwhile.
    SaveDownload(m_pending.value(address).fileName, body);
}

void ToviraWebBrowser::R_DownloadDisposed()
{
    QObject* fetcher = sender();
    const QString address = PendingAddressOf(fetcher);
    if (!address.isEmpty())
        m_pending.remove(address);
    // Deferred, because the fetcher is still emitting the signal that led here.
    if (fetcher)
        fetcher->deleteLater();
}

void ToviraWebBrowser::SaveDownload(const QString& fileName, const QByteArray& body)
{
    const QString extension = DownloadFileName::Extension(fileName);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // The home folder stands in when the system names no download folder.
    const QString proposed = QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(fileName);
    QString path = UISaveFileDialog::Ask(this, QStringLiteral("另存为"), proposed,
                                      QStringLiteral("Zip file(*.zip);;All file(*.*)"));
    if (path.isEmpty()) {
        qInfo() << "ToviraWebBrowser: save cancelled, nothing written";
        return;
    }
    // Keeps the type of the proposed name: with ".xls" proposed, "report" becomes "report.xls" and
    // "report.zip" becomes "report.zip.xls".
    if (!extension.isEmpty() && !path.endsWith(extension, Qt::CaseInsensitive))
        path += extension;

    QSaveFile file(path);
    // QSaveFile replaces the target only in commit. A failed open or a short write stops before
    // it, so an existing file of that name keeps its content.
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit())
        qWarning().noquote() << "ToviraWebBrowser: could not save the download to" << path << ":"
                             << file.errorString();
}
