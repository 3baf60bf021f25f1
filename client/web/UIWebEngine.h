/*
 * Declares the QtWebKit implementation of the engine interface and the function that hands out its
 * single instance. Callers go through that function and the interface, and so need no QtWebKit
 * types: views travel as QWidget, pages and frames as QObject.
 */
#pragma once

#include "IUIWebEngine.h"

#include <QtGlobal>

// The client's web engine: QtWebKit's views behind IUIWebEngine.
class UIWebEngine : public IUIWebEngine
{
public:
    void Start() override;
    QWidget* NewView(QWidget* parent) override;
    void PreparePictures() override;
    QObject* NewPage() override;
    void MakeMainFrame(QObject* page) override;
    void LoadEmptyDocument(QObject* page) override;
    void RunFirstScript(QObject* page) override;
    QObject* PageOf(QWidget* view) override;
    QObject* MainFrameOf(QWidget* view) override;
    void Load(QWidget* view, const QUrl& url) override;
    void Stop(QWidget* view) override;
    QUrl Url(QWidget* view) override;
    QUrl DocumentUrl(QWidget* view) override;
    QString Title(QWidget* view) override;
    QVariant Evaluate(QWidget* view, const QString& script) override;
    // False if the view has no frame, the root is not found, or fanOut or levels is below 1;
    // nothing is added then.
    bool AppendInTree(QWidget* view, const QString& rootId, const QString& blockMarkup, int fanOut, int levels,
                      const QString& markup) override;
    // False leaves the element unchanged.
    bool SetElementText(QWidget* view, const QString& selector, const QString& text) override;
    bool SetElementAttribute(QWidget* view, const QString& selector, const QString& name,
                             const QString& value) override;
    void Publish(QWidget* view, const QString& name, QObject* object) override;
    void RestrictContent(QWidget* view, bool scriptWindows) override;
    void CopyAllText(QWidget* view) override;
    void DelegateLinks(QWidget* view) override;
    void ForwardUnsupportedContent(QWidget* view) override;
    void SetNetworkAccessManager(QWidget* view, QNetworkAccessManager* manager) override;
    void ShowErrorPages(QWidget* view) override;
    void HideVerticalScrollBar(QWidget* view) override;
    void ClearMemoryCaches() override;
};

// C linkage keeps the exported name unmangled, so it can be looked up by this exact string in a
// loaded library.
extern "C" Q_DECL_EXPORT IUIWebEngine* TvClientWebEngine();
