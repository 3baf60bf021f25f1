#include "UIModalHand.h"

#include "UIRowSpots.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QScopedValueRollback>
#include <QWidget>

UIModalHand::UIModalHand()
{
    qApp->installEventFilter(this);
    m_look.setInterval(LookMs);
    connect(&m_look, &QTimer::timeout, this, &UIModalHand::Look);
}

void UIModalHand::Install()
{
    static UIModalHand* hand = new UIModalHand();
    Q_UNUSED(hand);
}

bool UIModalHand::ModalOver(const QWidget* widget)
{
    // Looked up among the windows: as a box opens, the window system's list
    // of modal windows leaves it out while it tells the others the pointer left.
    const QWidget* own = widget->window();
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (top != own && top->isVisible() && top->isModal() && !top->isAncestorOf(own))
            return true;
    }
    return false;
}

bool UIModalHand::PointerOn(const QWidget* widget)
{
    return widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(QCursor::pos()));
}

bool UIModalHand::InRows(const QWidget* widget)
{
    for (const QWidget* at = widget; at && !at->isWindow(); at = at->parentWidget()) {
        if (UIRowSpots::ViewOfViewport(const_cast<QWidget*>(at)))
            return true;
    }
    return false;
}

bool UIModalHand::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter && !m_kept.isEmpty() && watched->isWidgetType()) {
        // The window system follows the hand there again.
        m_kept.removeAll(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }
    if (event->type() != QEvent::Leave || m_leaving || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    // A widget already told the pointer left is not told it came back here:
    // those watching it would not know.
    if (widget->isWindow() || !widget->underMouse() || !InRows(widget) || !ModalOver(widget) || !PointerOn(widget))
        return QObject::eventFilter(watched, event);
    // The hand is still there: the rows keep it, until it moves off them.
    widget->setAttribute(Qt::WA_UnderMouse, true);
    if (!m_kept.contains(widget))
        m_kept.append(widget);
    m_look.start();
    return true;
}

void UIModalHand::Look()
{
    const QList<QPointer<QWidget>> kept = m_kept;
    for (const QPointer<QWidget>& widget : kept) {
        if (!widget) {
            m_kept.removeAll(widget);
            continue;
        }
        // Once the box went, the hand is looked for until the window
        // system follows it again (an Enter, at its next move): it may
        // leave before.
        if (!PointerOn(widget)) {
            m_kept.removeAll(widget);
            Leave(widget);
        }
    }
    if (m_kept.isEmpty())
        m_look.stop();
}

void UIModalHand::Leave(QWidget* widget)
{
    const QScopedValueRollback<bool> leaving(m_leaving, true);
    widget->setAttribute(Qt::WA_UnderMouse, false);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}
