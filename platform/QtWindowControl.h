#pragma once

#include "IWindowControl.h"
#include "X11PageStacking.h"

#include <QElapsedTimer>
#include <QList>
#include <QSet>
#include <QString>

// QApplication::alert for attention, raise() and activateWindow() for front.
class QtWindowControl : public IWindowControl
{
public:
    void Alert(QWidget* window) override;
    void BringToFront(QWidget* window) override;
    // On X11: a manager that follows the desktop conventions names its check
    // window on the root window. Elsewhere the platform draws the frames.
    bool HasWindowManager() override;
    bool HasSystemTray() override;
    void RestackBelowPages(const QString& pageProgram, const std::function<void()>& restack) override;

private:
    // The windows as the last restack left them. A burst of new chats brings
    // the frame forward again and again: while nothing else stacked itself
    // since, the same restack leaves the same order, and each page window
    // goes back where it went then, without asking after every window again.
    struct Settled
    {
        QString pageProgram;
        QSet<unsigned long> ours;
        QList<unsigned long> order;
        QList<X11PageStacking::Step> steps;
        // Since the windows were last looked at: a window shown again in
        // its old place changes no order, so the look is taken anew after
        // a while even when the order holds.
        QElapsedTimer since;
    };
    static constexpr int SettledForMs = 1000;
    bool RestackAsSettled(const QString& pageProgram, const QSet<unsigned long>& ours,
                          const std::function<void()>& restack);

    Settled m_settled;
};
