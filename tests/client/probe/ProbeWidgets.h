#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QWidget>

#include <cstdio>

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

// Where the agent would click a list's row, or nothing while the row is not
// on show: a list holds new rows hidden while the pointer rests over it.
inline bool ShownRowAt(QListWidget* list, QListWidgetItem* item, QPoint* center)
{
    if (!list || !item || list->isRowHidden(list->row(item)))
        return false;
    const QRect rect = list->visualItemRect(item);
    if (rect.isEmpty())
        return false;
    *center = rect.center();
    return true;
}

// An entry of a menu of the client's windows, chosen; false without it.
inline bool TriggerMenuEntry(const QString& text)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QList<QMenu*> menus = window->findChildren<QMenu*>();
        // Menus made without a parent are windows of their own.
        if (auto* self = qobject_cast<QMenu*>(window))
            menus << self;
        for (QMenu* menu : menus) {
            for (QAction* action : menu->actions()) {
                if (action->text() == text) {
                    action->trigger();
                    return true;
                }
            }
        }
    }
    return false;
}

// A period of the hand scaled as the tests scale theirs (TV_TEST_TIME_FACTOR).
inline int ProbeScaled(int ms)
{
    bool ok = false;
    const double factor = qEnvironmentVariable("TV_TEST_TIME_FACTOR").toDouble(&ok);
    return ok && factor > 1 ? int(ms * factor) : ms;
}

// A line the hand tells the test on standard error, "<probe> probe: <text>".
inline void ProbeTell(const char* probe, const QString& text)
{
    std::fprintf(stderr, "%s probe: %s\n", probe, text.toUtf8().constData());
    std::fflush(stderr);
}

// Typed as key events carrying the text: QTest's key clicks know ASCII only.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}
