/*
 * Filters the events of one web view and turns wheel, key and drag input into vertical moves of
 * its main frame. Relative moves go through ScrollBy, which adds to the current position and hands
 * over to ScrollTo, the one place that sets it. A drag past an edge also starts a timer, which
 * repeats the last step while the mouse rests there.
 */
#include "UIHiddenBarScroller.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>
#include <QWheelEvent>

#include <cmath>

namespace {

// What the page's own scrolling moves: a line, and the part of the view a
// page step keeps.
constexpr int kLineStep = 40;
// A view 800 pixels high moves 700 per page step, so 100 stay in sight.
constexpr double kPageFraction = 0.875;
constexpr int kDragIntervalMs = 50;
// 160 pixels each 50 ms, so at most about 3200 pixels a second from the timer.
constexpr int kMaxDragStep = 4 * kLineStep;

} // namespace

void UIHiddenBarScroller::Install(QWebView* view)
{
    // A second call for the same view finds the first scroller among its direct children; two of
    // them would double each move.
    if (!view || view->findChild<UIHiddenBarScroller*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new UIHiddenBarScroller(view);
}

UIHiddenBarScroller::UIHiddenBarScroller(QWebView* view)
    : QObject(view)
    , m_view(view)
{
    m_dragTimer.setInterval(kDragIntervalMs);
    connect(&m_dragTimer, &QTimer::timeout, this, &UIHiddenBarScroller::DragStep);
    view->installEventFilter(this);
}

bool UIHiddenBarScroller::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view)
        return false;
    switch (event->type()) {
    case QEvent::Wheel:
        Wheel(static_cast<QWheelEvent*>(event));
        break;
    case QEvent::KeyPress:
        Key(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::MouseMove:
        Drag(static_cast<QMouseEvent*>(event));
        break;
    // After any of these the drag may send no further moves, so the timer has to be stopped here.
    case QEvent::MouseButtonRelease:
    case QEvent::FocusOut:
    case QEvent::Hide:
        m_dragTimer.stop();
        break;
    default:
        break;
    }
    return false;
}

QWebFrame* UIHiddenBarScroller::Frame() const
{
    return m_view && m_view->page() ? m_view->page()->mainFrame() : nullptr;
}

int UIHiddenBarScroller::PageStep() const
{
    return m_view ? qMax(1, int(m_view->height() * kPageFraction)) : 0;
}

void UIHiddenBarScroller::Wheel(const QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier || std::abs(delta.y()) < std::abs(delta.x()))
        return;
    // One notch up is 120: with 3 lines per notch this gives -120 * 3 * 40 / 120 = -120 pixels.
    // Dividing last keeps the integer arithmetic from losing the fraction early.
    ScrollBy(-delta.y() * QApplication::wheelScrollLines() * kLineStep / 120);
}

void UIHiddenBarScroller::Key(const QKeyEvent* event)
{
    // Arrow and paging keys on the number pad carry the keypad modifier; without dropping it they
    // would be ignored.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && !(event->key() == Qt::Key_Space && modifiers == Qt::ShiftModifier))
        return;
    switch (event->key()) {
    case Qt::Key_Up:
        ScrollBy(-kLineStep);
        break;
    case Qt::Key_Down:
        ScrollBy(kLineStep);
        break;
    case Qt::Key_PageUp:
        ScrollBy(-PageStep());
        break;
    case Qt::Key_PageDown:
        ScrollBy(PageStep());
        break;
    case Qt::Key_Space:
        ScrollBy(modifiers == Qt::ShiftModifier ? -PageStep() : PageStep());
        break;
    case Qt::Key_Home:
        ScrollTo(0);
        break;
    case Qt::Key_End:
        if (QWebFrame* frame = Frame())
            ScrollTo(frame->contentsSize().height());
        break;
    default:
        break;
    }
}

void UIHiddenBarScroller::Drag(const QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        m_dragTimer.stop();
        return;
    }
    const int y = event->pos().y();
    // Signed distance past the edge, 0 inside. With a height of 600, y = 600 gives 1, y = 650
    // gives 51 and y = -30 gives -30, so pulling further scrolls faster.
    const int past = y < 0 ? y : (y >= m_view->height() ? y - m_view->height() + 1 : 0);
    m_dragStep = qBound(-kMaxDragStep, past, kMaxDragStep);
    if (m_dragStep == 0) {
        m_dragTimer.stop();
        return;
    }
    DragStep();
    m_dragTimer.start();
}

void UIHiddenBarScroller::DragStep()
{
    if (!m_view) {
        m_dragTimer.stop();
        return;
    }
    ScrollBy(m_dragStep);
}

void UIHiddenBarScroller::ScrollBy(int dy)
{
    if (QWebFrame* frame = Frame())
        ScrollTo(frame->scrollPosition().y() + dy);
}

void UIHiddenBarScroller::ScrollTo(int y)
{
    QWebFrame* frame = Frame();
    if (!frame)
        return;
    // The page keeps a scroll position within its content itself.
    frame->setScrollPosition(QPoint(frame->scrollPosition().x(), qMax(0, y)));
}
