#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "ShownName.h"
#include "UIWebView.h"

// Base of the objects published into the client's HTML pages. It binds to one
// web view, publishes itself again whenever the page clears its window object,
// holds page calls back until the page reports that it is ready, and answers
// the calls every page may make. Public slots are callable from the page.
class BaseJsCommonHelper : public QObject
{
    Q_OBJECT

public:
    BaseJsCommonHelper();
    ~BaseJsCommonHelper() override;

    void BindWebView(UIWebView* view, const QString& objectName);
    // The view comes later (when its page is first shown): calls made before
    // then wait for it as they wait for the page's handshake.
    void AwaitWebView() { m_awaitingView = true; }
    bool HasWebView() const { return !m_view.isNull(); }
    virtual void Load(const QString& path);

    // Runs one page call, or queues it until the page has reported that it is ready.
    void CallJs(const QString& script);

    // Ends the object later. Pages can call deleteLater() on a published object,
    // so a deferred delete that the owner did not ask for through here is refused.
    void Release();

    void CopyAllText();
    virtual void OnSizeChanged(int width, int height);
    void ScrollBottom();

    bool IsLoaded() const { return m_loaded; }
    int PendingCount() const { return m_pending.size(); }
    // The waiting page calls as the page would run them.
    QStringList PendingScripts() const;
    QString ObjectName() const { return m_objectName; }

    // Page-call arguments are always JSON literals written by JsonHelper::ToScriptText:
    // an object of text members (keys in ascending order) or one text.
    static QString JsonObjectText(const QMap<QString, QString>& members);
    static QString JsonText(const QString& text);
    // A page call "name(arg1, arg2, ...)" from arguments that are JSON literals already.
    static QString JsCall(const QString& function, const QStringList& jsonArguments);
    static QString SizeCall(int width, int height);
    // A name as a page gets it: no page shows more than kPageNameLength
    // characters of a name, and a name of a million would stall every page it
    // reaches.
    static constexpr int kPageNameLength = ShownName::kLength;
    static QString PageName(const QString& name);
    // A message text as a page gets it: a text of any length shows at once,
    // its first kPageBodyLength characters and a mark that it goes on; the
    // whole text stays with the chat's records and its history.
    static constexpr int kPageBodyLength = 20000;
    static QString PageBody(const QString& text);
    // What the log keeps of a page call: its head, enough to follow it.
    static constexpr int kLoggedScriptLength = 4096;

    // Ids that name files in the download folder: letters, digits, "_", "-" and
    // inner dots, at most 128 characters.
    static bool IsFileNameToken(const QString& id);
    // Addresses a page may have opened: absolute http or https with a host.
    static bool IsWebAddress(const QUrl& url);

public slots:
    void OnTest(QString arg);
    void OnLog(QString arg);
    QString GetClientApiUrl();
    virtual void IsLoadFinished();
    void GotoUrl(QString url);
    void OpenFileDir(QString fileName);
    void OpenPicture(QString fileName);
    void DownloadUrl(QString uri);
    void DownloadPictureUrl(QString id, QString uri);
    void DownloadUrlByType(QString id, QString uri, QString type);
    void DoCopyContent(QString content);
    virtual QString GetDisplayNameById(QString vid);
    QString GetCustomerNameById(QString userid);
    int GetMemberTypeById(QString id);
    // A text the page shows from the service or a visitor, with mobile
    // numbers hidden when the company hides them, as everywhere else in the client.
    QString ShownText(QString text);

protected:
    bool event(QEvent* event) override;
    UIWebView* WebView() const { return m_view.data(); }
    // Opens an address with the desktop's handler when it is a web address; logs a refusal otherwise.
    static bool OpenWebAddress(const QUrl& url, const QString& caller);
    // The "images" folder of the pages, ending in "/".
    static QString ImagesPath();
    static void Log(int line, const QString& message);
    static void LogError(int line, const QString& message);
    // The ready handshake in two steps, so a page bridge can send first calls between them.
    void MarkLoaded() { m_loaded = true; }
    void RunPending();
    // CallJs keeps or runs calls: the page has its view, or is to get one.
    bool TakesCalls() const { return m_view || m_awaitingView; }
    // Runs a call on the loaded page, in the order of the calls.
    virtual void RunScript(const QString& script);
    // The page call a queued entry stands for: a bridge may queue a short
    // name for a call it writes out only when the call is run.
    virtual QString QueuedCall(const QString& queued) const { return queued; }

private slots:
    void R_populateJavaScriptWindowObject();
    void R_WebLoadfinished(bool ok);
    void R_WebLoadStarted();
    void R_DownloadPictureUrlFinished(QString code, QString reason, QByteArray body);
    void R_DownloadUrlByTypeFinished(QString code, QString reason, QByteArray body);

private:
    static QString DisplayNameOf(const QString& vid);
    void Publish();
    void SetScrollBar(UIWebView* view);
    void PictureReady(const QString& id, const QString& path);
    static bool WriteDownload(const QString& path, const QByteArray& body);

    QPointer<UIWebView> m_view;
    bool m_loaded = false;
    // A load that ends without a new document leaves the earlier, ready page in place.
    bool m_readyBeforeLoad = false;
    bool m_documentReplaced = false;
    bool m_releaseRequested = false;
    bool m_awaitingView = false;
    QString m_objectName;
    QStringList m_pending;
};
