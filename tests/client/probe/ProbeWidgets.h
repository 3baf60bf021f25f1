#pragma once

#include <QApplication>
#include <QWidget>

// A shown top-level window that is, or holds, a widget of that type; the
// probes' hands look for the windows the agent sees this way.
template <class T>
T* FindShown()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (auto* widget = qobject_cast<T*>(top))
            return widget;
        if (auto* widget = top->findChild<T*>())
            return widget;
    }
    return nullptr;
}
