/*
 * Carries out the client's browser operations with QtWebKit, while callers hold only plain QWidget
 * and QObject pointers. Operations on an existing view cast the pointer back first, mostly through
 * the two helpers below, and a null or foreign pointer makes them do nothing or return an empty
 * value or false. The engine object has no state of its own; what a call changes lives in the
 * view, its page or QtWebKit's shared settings.
 */
#include "UIWebEngine.h"

#include "UIErrorPageWebPage.h"
#include "UIHiddenBarScroller.h"
#include "UIPageFonts.h"

#include <QUrl>
#include <QVariant>
#include <QVector>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

namespace {
QWebPage* PageOfView(QWidget* view)
{
    auto* web = qobject_cast<QWebView*>(view);
    return web ? web->page() : nullptr;
}

QWebFrame* FrameOfView(QWidget* view)
{
    QWebPage* page = PageOfView(view);
    return page ? page->mainFrame() : nullptr;
}
// Counts child elements but stops at enough, so a block with many children costs no more than the
// fan-out to check.
int TreeBlockChildCount(const QWebElement& block, int enough)
{
    int count = 0;
    for (QWebElement child = block.firstChild(); !child.isNull() && count < enough; child = child.nextSibling())
        ++count;
    return count;
}
} // namespace

void UIWebEngine::Start()
{
    UIPageFonts::UseSans();
}

QWidget* UIWebEngine::NewView(QWidget* parent)
{
    return new QWebView(parent);
}

void UIWebEngine::PreparePictures()
{
    // Asking for one makes them all.
    QWebSettings::webGraphic(QWebSettings::MissingImageGraphic);
}

// The page has no parent, so the caller must delete it or give it one.
QObject* UIWebEngine::NewPage()
{
    return new QWebPage;
}

// QtWebKit creates the main frame when it is first asked for, which is why the result can be
// dropped.
void UIWebEngine::MakeMainFrame(QObject* page)
{
    if (auto* webPage = qobject_cast<QWebPage*>(page))
        webPage->mainFrame();
}

void UIWebEngine::LoadEmptyDocument(QObject* page)
{
    // Markup given inline loads at once, with nothing asked of the network.
    if (auto* webPage = qobject_cast<QWebPage*>(page))
        webPage->mainFrame()->setHtml(QStringLiteral("<html><body></body></html>"));
}

void UIWebEngine::RunFirstScript(QObject* page)
{
    if (auto* webPage = qobject_cast<QWebPage*>(page))
        webPage->mainFrame()->evaluateJavaScript(QStringLiteral("0"));
}

QObject* UIWebEngine::PageOf(QWidget* view)
{
    return PageOfView(view);
}

QObject* UIWebEngine::MainFrameOf(QWidget* view)
{
    return FrameOfView(view);
}

void UIWebEngine::Load(QWidget* view, const QUrl& url)
{
    if (auto* web = qobject_cast<QWebView*>(view))
        web->setUrl(url);
}

void UIWebEngine::Stop(QWidget* view)
{
    if (auto* web = qobject_cast<QWebView*>(view))
        web->stop();
}

QUrl UIWebEngine::Url(QWidget* view)
{
    auto* web = qobject_cast<QWebView*>(view);
    return web ? web->url() : QUrl();
}

QUrl UIWebEngine::DocumentUrl(QWidget* view)
{
    QWebFrame* frame = FrameOfView(view);
    return frame ? frame->url() : QUrl();
}

QString UIWebEngine::Title(QWidget* view)
{
    auto* web = qobject_cast<QWebView*>(view);
    return web ? web->title() : QString();
}

QVariant UIWebEngine::Evaluate(QWidget* view, const QString& script)
{
    QWebFrame* frame = FrameOfView(view);
    return frame ? frame->evaluateJavaScript(script) : QVariant();
}

// Adds markup as the last leaf of a tree of nested blocks, none of which gets more than fanOut
// children; only the root grows without limit. With fanOut 2 and levels 2, items 1 and 2 share an
// inner block, item 3 opens a second inner block in the same outer one, and item 5 opens a new
// outer block. blockMarkup must make exactly one element, because lastChild is taken to be the new
// block, and markup should make one to count as one child.
bool UIWebEngine::AppendInTree(QWidget* view, const QString& rootId, const QString& blockMarkup, int fanOut,
                               int levels, const QString& markup)
{
    QWebFrame* frame = FrameOfView(view);
    if (!frame || levels < 1 || fanOut < 1)
        return false;
    QWebElement root = frame->findFirstElement(QLatin1Char('#') + rootId);
    if (root.isNull())
        return false;
    // The open block of each level is the last one inside that of the level above.
    QVector<QWebElement> open(levels);
    QWebElement parent = root;
    // Stops at the first missing block; the deeper entries stay null and count as having no room
    // below.
    for (int level = 0; level < levels && !parent.isNull(); ++level)
        parent = open[level] = parent.lastChild();
    int level = levels - 1;
    // Climbs from the innermost level to the deepest block that still has room; -1 means that
    // every open block is full or missing.
    while (level >= 0 && (open[level].isNull() || TreeBlockChildCount(open[level], fanOut) >= fanOut))
        --level;
    if (level < 0) {
        root.appendInside(blockMarkup);
        open[0] = root.lastChild();
        level = 0;
    }
    // Builds a fresh chain of blocks below the one with room. If the innermost block had room,
    // this loop does not run.
    for (int inner = level + 1; inner < levels; ++inner) {
        open[inner - 1].appendInside(blockMarkup);
        open[inner] = open[inner - 1].lastChild();
    }
    open[levels - 1].appendInside(markup);
    return true;
}

bool UIWebEngine::SetElementText(QWidget* view, const QString& selector, const QString& text)
{
    QWebFrame* frame = FrameOfView(view);
    QWebElement element = frame ? frame->findFirstElement(selector) : QWebElement();
    // HTML parsing turns a carriage return into a line feed and does not keep a NUL, so such text
    // could not be stored exactly. It is refused before the element is touched.
    if (element.isNull() || text.contains(QLatin1Char('\r')) || text.contains(QChar(0)))
        return false;
    // As markup, which keeps line ends as text (a plain text set here turns
    // them into breaks); a style sheet's text is taken as it stands.
    const bool rawText = element.tagName().compare(QLatin1String("style"), Qt::CaseInsensitive) == 0;
    // Style text goes in unescaped, where an end tag could close the element early. In other
    // elements the same characters are escaped and accepted.
    if (rawText && text.contains(QLatin1String("</")))
        return false;
    element.setInnerXml(rawText ? text : text.toHtmlEscaped());
    return true;
}

bool UIWebEngine::SetElementAttribute(QWidget* view, const QString& selector, const QString& name,
                                      const QString& value)
{
    QWebFrame* frame = FrameOfView(view);
    QWebElement element = frame ? frame->findFirstElement(selector) : QWebElement();
    if (element.isNull())
        return false;
    element.setAttribute(name, value);
    return true;
}

// QtWebKit clears the window object when a new document loads, so the object has to be published
// again for each one.
void UIWebEngine::Publish(QWidget* view, const QString& name, QObject* object)
{
    if (QWebFrame* frame = FrameOfView(view))
        frame->addToJavaScriptWindowObject(name, object);
}

void UIWebEngine::RestrictContent(QWidget* view, bool scriptWindows)
{
    QWebPage* page = PageOfView(view);
    if (!page)
        return;
    // These are the page's own settings, so other views keep theirs.
    QWebSettings* settings = page->settings();
    settings->setAttribute(QWebSettings::PluginsEnabled, false);
    settings->setAttribute(QWebSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebSettings::DeveloperExtrasEnabled, false);
    settings->setAttribute(QWebSettings::JavascriptCanOpenWindows, scriptWindows);
    settings->setAttribute(QWebSettings::JavaEnabled, false);
}

void UIWebEngine::CopyAllText(QWidget* view)
{
    QWebPage* page = PageOfView(view);
    if (!page)
        return;
    // Copy acts on the selection, so everything must be selected first. The user's own selection
    // and the clipboard's content are replaced.
    page->triggerAction(QWebPage::SelectAll);
    page->triggerAction(QWebPage::Copy);
    page->triggerAction(QWebPage::SelectStartOfDocument);
}

// The page then emits linkClicked instead of following a link, so without a receiver clicks lead
// nowhere.
void UIWebEngine::DelegateLinks(QWidget* view)
{
    if (QWebPage* page = PageOfView(view))
        page->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
}

void UIWebEngine::ForwardUnsupportedContent(QWidget* view)
{
    if (QWebPage* page = PageOfView(view))
        page->setForwardUnsupportedContent(true);
}

// Call this before the page loads anything; QtWebKit does not support changing the manager once
// the page has used it.
void UIWebEngine::SetNetworkAccessManager(QWidget* view, QNetworkAccessManager* manager)
{
    if (QWebPage* page = PageOfView(view))
        page->setNetworkAccessManager(manager);
}

void UIWebEngine::ShowErrorPages(QWidget* view)
{
    if (auto* web = qobject_cast<QWebView*>(view))
        UIErrorPageWebPage::Install(web);
}

// Repeating the call is harmless: the policy is merely set again and Install adds no second
// scroller.
void UIWebEngine::HideVerticalScrollBar(QWidget* view)
{
    QWebFrame* frame = FrameOfView(view);
    if (!frame)
        return;
    frame->setScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAlwaysOff);
    // Without its bar the page cannot be scrolled by the agent any more.
    UIHiddenBarScroller::Install(qobject_cast<QWebView*>(view));
}

// The caches belong to the whole process, so this affects every view.
void UIWebEngine::ClearMemoryCaches()
{
    QWebSettings::clearMemoryCaches();
}

// Created on the first call and shared by all callers, who must not delete it.
IUIWebEngine* TvClientWebEngine()
{
    static UIWebEngine engine;
    return &engine;
}
