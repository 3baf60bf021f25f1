#pragma once

class QNetworkAccessManager;
class QObject;
class QString;
class QUrl;
class QVariant;
class QWidget;

// The web engine of the client's pages, in a library of its own that the
// client loads at run time (UIWebEngineLoader): the program itself never
// links the engine, whose loading would otherwise come before the first
// window. Views are the engine's own widgets, seen here as QWidget; every
// call takes such a view and does nothing with null or a foreign widget.
// Header only, so the library needs nothing of the program.
class IUIWebEngine
{
public:
    virtual ~IUIWebEngine() = default;

    // Called once on the GUI thread when the engine is installed.
    virtual void Start() = 0;

    virtual QWidget* NewView(QWidget* parent) = 0;
    // The engine sets itself up with its first page, its first document and
    // its first script, some tens of milliseconds in one go: here in parts,
    // each some milliseconds, which the loader puts on turns of their own.
    // Its built-in pictures (those of missing images and of form controls).
    virtual void PreparePictures() = 0;
    // A page without a view, and its main frame made.
    virtual QObject* NewPage() = 0;
    virtual void MakeMainFrame(QObject* page) = 0;
    // An empty document in the page (the engine's own style sheets), then a
    // script run in it (the script engine and a page's script objects).
    virtual void LoadEmptyDocument(QObject* page) = 0;
    virtual void RunFirstScript(QObject* page) = 0;
    // The objects whose signals a view's holder follows: the page
    // (linkClicked(QUrl), unsupportedContent(QNetworkReply*)) and its main
    // frame (loadStarted(), javaScriptWindowObjectCleared()).
    virtual QObject* PageOf(QWidget* view) = 0;
    virtual QObject* MainFrameOf(QWidget* view) = 0;

    virtual void Load(QWidget* view, const QUrl& url) = 0;
    virtual void Stop(QWidget* view) = 0;
    // The address the view was asked for, and that of the document it shows.
    virtual QUrl Url(QWidget* view) = 0;
    virtual QUrl DocumentUrl(QWidget* view) = 0;
    virtual QString Title(QWidget* view) = 0;
    virtual QVariant Evaluate(QWidget* view, const QString& script) = 0;
    // Appends the markup as the last child of the innermost open block of the
    // tree under the document's element of id rootId, without running any
    // script: blocks (elements of blockMarkup) hold at most fanOut children,
    // levels deep, new ones opened at the end when full. False, and nothing
    // changed, when the document has no such element.
    virtual bool AppendInTree(QWidget* view, const QString& rootId, const QString& blockMarkup, int fanOut,
                              int levels, const QString& markup) = 0;
    // Sets the text of the document's first element matching the selector,
    // without a script: its children become that one text. False, and
    // nothing changed, when there is no such element, or for a text the
    // markup parser would change (carriage returns, NUL; "</" in a style
    // element).
    virtual bool SetElementText(QWidget* view, const QString& selector, const QString& text) = 0;
    // Sets an attribute of the document's first element matching the
    // selector, without a script; false when there is no such element.
    virtual bool SetElementAttribute(QWidget* view, const QString& selector, const QString& name,
                                     const QString& value) = 0;
    // Publishes the object into the view's document under the name.
    virtual void Publish(QWidget* view, const QString& name, QObject* object) = 0;

    // Pages show outside text: no plug-ins, no Java, no developer extras;
    // scripts on, and allowed to open windows when scriptWindows.
    virtual void RestrictContent(QWidget* view, bool scriptWindows) = 0;
    virtual void CopyAllText(QWidget* view) = 0;
    // Links are reported (linkClicked) instead of followed.
    virtual void DelegateLinks(QWidget* view) = 0;
    // Content the engine cannot show is reported (unsupportedContent).
    virtual void ForwardUnsupportedContent(QWidget* view) = 0;
    virtual void SetNetworkAccessManager(QWidget* view, QNetworkAccessManager* manager) = 0;
    // Failed loads show a page of ours instead of the engine's. Replaces the
    // view's page: its holder follows the new one's signals afterwards.
    virtual void ShowErrorPages(QWidget* view) = 0;
    // Turns off the page's vertical scroll bar and scrolls it for the agent instead.
    virtual void HideVerticalScrollBar(QWidget* view) = 0;
    virtual void ClearMemoryCaches() = 0;
};

// The library's one entry, resolved by name.
using TvClientWebEngineFn = IUIWebEngine* (*)();
#define TV_CLIENT_WEB_ENGINE "TvClientWebEngine"
