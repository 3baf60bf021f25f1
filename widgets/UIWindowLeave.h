#pragma once

#include <QObject>

class QLabel;
class QPushButton;
class QWidget;

// Makes a top-level window of ours one the agent can always leave. Escape that
// no part of the window took clicks its visible 取消 or, without one, closes
// the window. Without a window manager nothing draws a title bar, so the
// window also gets one of its own: its icon, its title and a close button,
// and a drag on it moves the window.
class UIWindowLeave : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTitleHeight = 30;

    // Once per window; the helper lives as long as the window. ownTitleBar:
    // there is no window manager.
    static UIWindowLeave* Attach(QWidget* window, bool ownTitleBar);
    // A window that must be left only its own way (the screen lock) never gets one.
    static void Exempt(QWidget* window);
    static UIWindowLeave* Of(const QWidget* window);
    // The own title bar, or null with a window manager.
    QWidget* TitleBar() const { return m_bar; }
    QPushButton* CloseButton() const { return m_close; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UIWindowLeave(QWidget* window, bool ownTitleBar);
    void BuildTitleBar();
    void Leave();

    QWidget* m_window;
    QWidget* m_bar = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_close = nullptr;
};
