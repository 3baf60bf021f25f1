#include "UIWebView.h"

#include "UIWebEngineLoader.h"

#include <QVBoxLayout>

UIWebView::UIWebView(QWidget* parent)
    : QWidget(parent)
    , m_engine(UIWebEngineLoader::GetInstance()->Engine())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!m_engine)
        return;
    m_view = m_engine->NewView(this);
    m_view->setObjectName(QStringLiteral("engineView"));
    layout->addWidget(m_view);
    setFocusProxy(m_view);
    // By name: the engine's classes are not linked into the program.
    connect(m_view, SIGNAL(loadFinished(bool)), this, SIGNAL(S_LoadFinished(bool)));
    connect(m_view, SIGNAL(urlChanged(QUrl)), this, SIGNAL(S_UrlChanged(QUrl)));
    connect(m_view, SIGNAL(titleChanged(QString)), this, SIGNAL(S_TitleChanged(QString)));
    FollowPage();
}

UIWebView::~UIWebView()
{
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
    if (m_engine)
        m_engine->Load(m_view, url);
}

void UIWebView::Stop()
{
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

void UIWebView::Publish(const QString& name, QObject* object)
{
    if (m_engine)
        m_engine->Publish(m_view, name, object);
}

void UIWebView::RestrictContent(bool scriptWindows)
{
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
    if (m_engine)
        m_engine->DelegateLinks(m_view);
}

void UIWebView::ForwardUnsupportedContent()
{
    if (m_engine)
        m_engine->ForwardUnsupportedContent(m_view);
}

void UIWebView::SetNetworkAccessManager(QNetworkAccessManager* manager)
{
    if (m_engine)
        m_engine->SetNetworkAccessManager(m_view, manager);
}

void UIWebView::ShowErrorPages()
{
    if (!m_engine)
        return;
    m_engine->ShowErrorPages(m_view);
    FollowPage();
}
