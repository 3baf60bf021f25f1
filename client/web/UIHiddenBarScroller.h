#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QKeyEvent;
class QMouseEvent;
class QWebFrame;
class QWebView;
class QWheelEvent;

// Scrolls the page of a web view whose vertical scroll bar is turned off: the
// page then cannot be scrolled by the agent, so the wheel, the paging keys and
// a selection dragged past the top or bottom move it here as the bar would.
// The page still sees every event (its own handlers run after the scroll).
class UIHiddenBarScroller : public QObject
{
    Q_OBJECT

public:
    // Watches the view; goes with it.
    static void Install(QWebView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit UIHiddenBarScroller(QWebView* view);

    void Wheel(const QWheelEvent* event);
    void Key(const QKeyEvent* event);
    void Drag(const QMouseEvent* event);
    void DragStep();
    void ScrollBy(int dy);
    void ScrollTo(int y);
    QWebFrame* Frame() const;
    int PageStep() const;

    QPointer<QWebView> m_view;
    QTimer m_dragTimer; // keeps scrolling while a drag stays past an edge
    int m_dragStep = 0;
};
