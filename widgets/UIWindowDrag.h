#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

// Moves a window by a press and drag on a title bar of its own: without a
// window manager nothing else moves a window.
class UIWindowDrag : public QObject
{
    Q_OBJECT

public:
    // Once per bar; the helper lives as long as the bar.
    static void Attach(QWidget* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit UIWindowDrag(QWidget* bar);

    QWidget* m_bar;
    // Where the press was, from the window's corner.
    QPoint m_grab;
    bool m_dragging = false;
};
