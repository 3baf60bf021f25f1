#pragma once

#include "UIServiceSlot.h"

class QString;
class QWebView;

// What the views ask of the framework about the client's web pages.
// Provided by GToviraFramework.
class IUIPageHost
{
public:
    virtual ~IUIPageHost();

    // Address of one of the client's web pages; empty for an unknown name.
    virtual QString GetHtmlPagePath(const QString& page) = 0;
    virtual void SetWebViewScrollBar(QWebView* view) = 0;
};
