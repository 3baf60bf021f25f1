#pragma once

#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>

class IUIWebEngine;
class QNetworkAccessManager;
class QNetworkReply;

// Where the client shows a web page: holds a view of the web engine, which
// lives in a library loaded at run time, and passes on what it reports. Without
// the engine (library missing) it stays empty and every call does nothing.
//
// A view made while views are put off (PutOffViews) gets its engine view on a
// later turn, once the engine's library has loaded, so that a window made in
// one event neither waits for the library nor makes its pages then; calls
// made before that are kept and made on the engine view in their order.
class UIWebView : public QWidget
{
    Q_OBJECT

public:
    // How long a put-off view's first page that does not finish (a server
    // that does not answer) holds the next one back.
    static constexpr int kFirstPageWaitMs = 1000;

    explicit UIWebView(QWidget* parent = nullptr, int firstPageWaitMs = kFirstPageWaitMs);
    ~UIWebView() override;

    // While on (calls nest), views made get their engine view on a later turn.
    static void PutOffViews(bool on);

    // The engine's own view; null without the engine, or before it is made.
    QWidget* EngineView() const { return m_view.data(); }
    // The engine view is still to be made.
    bool IsWaiting() const { return m_waiting; }
    QSize sizeHint() const override;

    void Load(const QUrl& url);
    void Stop();
    QUrl Url() const;
    // The address of the document shown (empty before the first one).
    QUrl DocumentUrl() const;
    QString Title() const;
    QVariant Evaluate(const QString& script);
    // IUIWebEngine::AppendInTree on the engine view; false, and nothing done,
    // while the view has none or calls are kept for it.
    bool AppendInTree(const QString& rootId, const QString& blockMarkup, int fanOut, int levels,
                      const QString& markup);
    // IUIWebEngine::SetElementText and SetElementAttribute on the engine
    // view; false, and nothing done, as AppendInTree.
    bool SetElementText(const QString& selector, const QString& text);
    bool SetElementAttribute(const QString& selector, const QString& name, const QString& value);
    void Publish(const QString& name, QObject* object);
    void RestrictContent(bool scriptWindows);
    void CopyAllText();
    void DelegateLinks();
    void ForwardUnsupportedContent();
    void SetNetworkAccessManager(QNetworkAccessManager* manager);
    void ShowErrorPages();
    // Follows the signals of the engine view's page again (after it changed).
    void FollowPage();

signals:
    void S_LoadStarted();
    void S_LoadFinished(bool ok);
    void S_UrlChanged(const QUrl& url);
    void S_TitleChanged(const QString& title);
    void S_LinkClicked(const QUrl& url);
    void S_WindowObjectCleared();
    void S_UnsupportedContent(QNetworkReply* reply);
    // The engine view of a view that was put off is made.
    void S_EngineViewMade();

private:
    void MakeEngineView();
    void MakeEngineViewWhenLoaded();
    void MakeView();
    void RunKeptCalls();
    void FirstPageDone();
    static void StartNextFirstPage();
    // Keeps the call for the engine view while it is still to be made, and
    // until the calls kept before have been made.
    bool Keep(std::function<void()> call);

    bool m_waiting = false;
    const int m_firstPageWaitMs;
    bool m_keepingCalls = false;
    bool m_keptLoad = false;
    QList<std::function<void()>> m_kept;
    QMetaObject::Connection m_loadFinished;
    IUIWebEngine* m_engine = nullptr;
    QPointer<QWidget> m_view;
    QPointer<QObject> m_page;
    QPointer<QObject> m_frame;
};
