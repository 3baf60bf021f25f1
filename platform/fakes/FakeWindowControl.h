/*
 * Stands in for window control in tests: requests go into one log, read through Calls or Count,
 * while the two desktop answers are plain flags a test can set.
 */
#pragma once

#include "IWindowControl.h"

#include <QList>
#include <QPointer>
#include <QWidget>

// Records alerts and bring-to-front requests without touching the windows.
class FakeWindowControl : public IWindowControl
{
public:
    enum class Op { Alert, BringToFront, Restack };
    struct Call
    {
        Op op;
        // Becomes null when the widget is destroyed, so a logged call may outlive its window;
        // Restack calls hold null from the start.
        QPointer<QWidget> window;
    };

    void Alert(QWidget* window) override;
    void BringToFront(QWidget* window) override;
    bool HasWindowManager() override { return m_hasWindowManager; }
    void SetHasWindowManager(bool has) { m_hasWindowManager = has; }
    bool HasSystemTray() override { return m_hasSystemTray; }
    void SetHasSystemTray(bool has) { m_hasSystemTray = has; }
    // Runs restack and records the call (without a window).
    void RestackBelowPages(const QString& pageProgram, const std::function<void()>& restack) override;

    const QList<Call>& Calls() const { return m_calls; }
    int Count(Op op) const;

private:
    QList<Call> m_calls;
    bool m_hasWindowManager = true;
    bool m_hasSystemTray = false;
};
