#pragma once

#include "UIServiceSlot.h"

class QString;
class QWidget;

// What the views ask of the framework about the client's web pages.
// Provided by GToviraFramework.
class IUIPageHost
{
public:
    virtual ~IUIPageHost();

    // Address of one of the client's web pages; empty for an unknown name.
    virtual QString GetHtmlPagePath(const QString& page) = 0;
    // The view is the web engine's own (UIWebView::EngineView).
    virtual void SetWebViewScrollBar(QWidget* view) = 0;
    // Opens the address in the client's own web window, maximised.
    virtual void OpenWebWindow(const QString& url) = 0;
};
