#pragma once

#include "UIWebView.h"

#include <QWebView>

// The engine's own view behind one of the client's views.
inline QWebView* EngineOf(const UIWebView* view)
{
    return view ? qobject_cast<QWebView*>(view->EngineView()) : nullptr;
}
