#include "UIWebView.h"

#include "UILaterTurns.h"
#include "UIPutOffViews.h"
#include "UIWebEngineLoader.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {
// Views put off load their first pages one at a time: a first page is some
// 10-25 ms of parsing and layout in one event, and two finishing in one pass
// of the event loop held it for both.
QPointer<UIWebView> g_firstPageLoading;
QList<QPointer<UIWebView>> g_firstPagesWaiting;
} // namespace

void UIWebView::PutOffViews(bool on)
{
    UIPutOffViews::Set(on);
}

UIWebView::UIWebView(QWidget* parent, int firstPageWaitMs)
    : QWidget(parent)
    , m_firstPageWaitMs(firstPageWaitMs)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Put off, or made while the engine's library loads: the engine view
    // comes on a later turn instead of waiting here.
    if (UIPutOffViews::IsOn() || UIWebEngineLoader::GetInstance()->IsLoading()) {
        m_waiting = true;
        UILaterTurns::GetInstance()->Post(this, [this] { MakeEngineViewWhenLoaded(); });
        return;
    }
    MakeEngineView();
}

void UIWebView::MakeEngineViewWhenLoaded()
{
    UIWebEngineLoader* loader = UIWebEngineLoader::GetInstance();
    if (!loader->IsInstalled())
        loader->LoadInBackground();
    if (loader->IsLoading()) {
        // Its own turn once the library is in, not inside the load's report.
        m_loadFinished = connect(loader, &UIWebEngineLoader::S_LoadFinished, this, [this] {
            disconnect(m_loadFinished);
            UILaterTurns::GetInstance()->Post(this, [this] { MakeEngineView(); });
        });
        return;
    }
    MakeEngineView();
}

void UIWebView::MakeEngineView()
{
    const bool putOff = m_waiting;
    m_waiting = false;
    m_engine = UIWebEngineLoader::GetInstance()->Engine();
    if (!m_engine)
        return;
    MakeView();
    if (!putOff)
        return;
    emit S_EngineViewMade();
    if (m_kept.isEmpty())
        return;
    // The calls made before (the page to load first of all) on a turn of
    // their own: the engine's first view and its first page are each some
    // milliseconds of work. Calls made meanwhile join them, in order.
    m_keepingCalls = true;
    g_firstPagesWaiting.append(this);
    if (!g_firstPageLoading)
        StartNextFirstPage();
}

void UIWebView::StartNextFirstPage()
{
    g_firstPageLoading = nullptr;
    while (!g_firstPagesWaiting.isEmpty()) {
        UIWebView* next = g_firstPagesWaiting.takeFirst();
        if (!next)
            continue;
        g_firstPageLoading = next;
        UILaterTurns::GetInstance()->Post(next, [next] { next->RunKeptCalls(); });
        return;
    }
}

void UIWebView::RunKeptCalls()
{
    m_keepingCalls = false;
    const bool loads = std::exchange(m_keptLoad, false);
    if (loads) {
        connect(this, &UIWebView::S_LoadFinished, this, &UIWebView::FirstPageDone);
        QTimer::singleShot(m_firstPageWaitMs, this, &UIWebView::FirstPageDone);
    }
    const QList<std::function<void()>> kept = std::exchange(m_kept, {});
    for (const std::function<void()>& call : kept)
        call();
    if (!loads)
        FirstPageDone();
}

void UIWebView::FirstPageDone()
{
    if (g_firstPageLoading == this)
        StartNextFirstPage();
}

void UIWebView::MakeView()
{
    m_view = m_engine->NewView(this);
    m_view->setObjectName(QStringLiteral("engineView"));
    setFocusProxy(m_view);
    // By name: the engine's classes are not linked into the program.
    connect(m_view, SIGNAL(loadFinished(bool)), this, SIGNAL(S_LoadFinished(bool)));
    connect(m_view, SIGNAL(urlChanged(QUrl)), this, SIGNAL(S_UrlChanged(QUrl)));
    connect(m_view, SIGNAL(titleChanged(QString)), this, SIGNAL(S_TitleChanged(QString)));
    layout()->addWidget(m_view);
    FollowPage();
}

QSize UIWebView::sizeHint() const
{
    // The engine's views ask for 800 x 600: one still to come asks the same,
    // so the window is laid out as it will be with it.
    if (m_waiting)
        return QSize(800, 600);
    return QWidget::sizeHint();
}

bool UIWebView::Keep(std::function<void()> call)
{
    if (!m_waiting && !m_keepingCalls)
        return false;
    m_kept.append(std::move(call));
    return true;
}

UIWebView::~UIWebView()
{
    // The next view waiting to load its first page does not wait for this one.
    if (g_firstPageLoading == this)
        StartNextFirstPage();
    // A view that goes while loading reports the load as finished from its
    // destructor: nobody may hear that from a holder that is half gone.
    if (m_view) {
        m_view->disconnect(this);
        if (m_page)
            m_page->disconnect(this);
        if (m_frame)
            m_frame->disconnect(this);
        delete m_view;
    }
}

void UIWebView::FollowPage()
{
    if (m_page)
        m_page->disconnect(this);
    if (m_frame)
        m_frame->disconnect(this);
    m_page = m_engine ? m_engine->PageOf(m_view) : nullptr;
    m_frame = m_engine ? m_engine->MainFrameOf(m_view) : nullptr;
    if (m_page) {
        connect(m_page, SIGNAL(linkClicked(QUrl)), this, SIGNAL(S_LinkClicked(QUrl)));
        connect(m_page, SIGNAL(unsupportedContent(QNetworkReply*)), this,
                SIGNAL(S_UnsupportedContent(QNetworkReply*)));
    }
    if (m_frame) {
        connect(m_frame, SIGNAL(loadStarted()), this, SIGNAL(S_LoadStarted()));
        connect(m_frame, SIGNAL(javaScriptWindowObjectCleared()), this, SIGNAL(S_WindowObjectCleared()));
    }
}

void UIWebView::Load(const QUrl& url)
{
    if (Keep([this, url] { Load(url); })) {
        m_keptLoad = true;
        return;
    }
    if (m_engine)
        m_engine->Load(m_view, url);
}

void UIWebView::Stop()
{
    if (Keep([this] { Stop(); }))
        return;
    if (m_engine)
        m_engine->Stop(m_view);
}

QUrl UIWebView::Url() const
{
    return m_engine ? m_engine->Url(m_view) : QUrl();
}

QUrl UIWebView::DocumentUrl() const
{
    return m_engine ? m_engine->DocumentUrl(m_view) : QUrl();
}

QString UIWebView::Title() const
{
    return m_engine ? m_engine->Title(m_view) : QString();
}

QVariant UIWebView::Evaluate(const QString& script)
{
    return m_engine ? m_engine->Evaluate(m_view, script) : QVariant();
}

bool UIWebView::AppendInTree(const QString& rootId, const QString& blockMarkup, int fanOut, int levels,
                             const QString& markup)
{
    if (m_waiting || m_keepingCalls || !m_engine || !m_view)
        return false;
    return m_engine->AppendInTree(m_view, rootId, blockMarkup, fanOut, levels, markup);
}

bool UIWebView::SetElementText(const QString& selector, const QString& text)
{
    if (m_waiting || m_keepingCalls || !m_engine || !m_view)
        return false;
    return m_engine->SetElementText(m_view, selector, text);
}

bool UIWebView::SetElementAttribute(const QString& selector, const QString& name, const QString& value)
{
    if (m_waiting || m_keepingCalls || !m_engine || !m_view)
        return false;
    return m_engine->SetElementAttribute(m_view, selector, name, value);
}

void UIWebView::Publish(const QString& name, QObject* object)
{
    const QPointer<QObject> guarded(object);
    if (Keep([this, name, guarded] {
            if (guarded)
                Publish(name, guarded);
        }))
        return;
    if (m_engine)
        m_engine->Publish(m_view, name, object);
}

void UIWebView::RestrictContent(bool scriptWindows)
{
    if (Keep([this, scriptWindows] { RestrictContent(scriptWindows); }))
        return;
    if (m_engine)
        m_engine->RestrictContent(m_view, scriptWindows);
}

void UIWebView::CopyAllText()
{
    if (m_engine)
        m_engine->CopyAllText(m_view);
}

void UIWebView::DelegateLinks()
{
    if (Keep([this] { DelegateLinks(); }))
        return;
    if (m_engine)
        m_engine->DelegateLinks(m_view);
}

void UIWebView::ForwardUnsupportedContent()
{
    if (Keep([this] { ForwardUnsupportedContent(); }))
        return;
    if (m_engine)
        m_engine->ForwardUnsupportedContent(m_view);
}

void UIWebView::SetNetworkAccessManager(QNetworkAccessManager* manager)
{
    const QPointer<QNetworkAccessManager> guarded(manager);
    if (Keep([this, guarded] {
            if (guarded)
                SetNetworkAccessManager(guarded);
        }))
        return;
    if (m_engine)
        m_engine->SetNetworkAccessManager(m_view, manager);
}

void UIWebView::ShowErrorPages()
{
    if (Keep([this] { ShowErrorPages(); }))
        return;
    if (!m_engine)
        return;
    m_engine->ShowErrorPages(m_view);
    FollowPage();
}
