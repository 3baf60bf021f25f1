#pragma once

// The top-level windows already open when a test began. A test that clears
// away its windows leaves these alone: they belong to earlier tests, and some
// own others (a main window deletes its menus, which are windows too).

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

class EarlierWindows
{
public:
    EarlierWindows()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            m_windows << window;
    }

    bool IsEarlier(const QWidget* window) const
    {
        for (const QPointer<QWidget>& earlier : m_windows) {
            if (earlier.data() == window)
                return true;
        }
        return false;
    }

    // Deletes, once control is back in the event loop, every top-level window
    // opened since.
    void DeleteLaterTheNewOnes() const
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!IsEarlier(window))
                window->deleteLater();
        }
    }

private:
    QList<QPointer<QWidget>> m_windows;
};
