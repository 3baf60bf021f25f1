#include "UIChatListHold.h"

#include "UIPointerHold.h"
#include "UIViewAnchor.h"

#include <QListWidget>
#include <QMouseEvent>

UIChatListHold::UIChatListHold(QListWidget* list, GoesBefore goesBefore)
    : QObject(list)
    , m_list(list)
    , m_goesBefore(std::move(goesBefore))
    , m_pointer(new UIPointerHold(list))
{
    connect(m_pointer, &UIPointerHold::S_Release, this, &UIChatListHold::Release);
    list->viewport()->installEventFilter(this);
}

bool UIChatListHold::Holding() const
{
    return m_pointer->Holding();
}

bool UIChatListHold::IsShown(QListWidgetItem* item) const
{
    return item && IsShownAt(m_list->row(item));
}

bool UIChatListHold::IsShownAt(int row) const
{
    return row >= 0 && row < m_list->count() && !m_list->isRowHidden(row)
           && (m_empty.isEmpty() || !m_empty.contains(m_list->item(row)));
}

void UIChatListHold::Insert(int index, QListWidgetItem* item, QWidget* row)
{
    if (!Holding()) {
        const UIViewAnchor anchor(m_list);
        m_list->insertItem(index, item);
        m_list->setItemWidget(item, row);
        return;
    }
    // Below every row and hidden: nothing moves, nothing new under the hand.
    m_list->addItem(item);
    m_list->setItemWidget(item, row);
    m_list->setRowHidden(m_list->row(item), true);
    m_waiting.append(item);
    m_pointer->Held();
}

void UIChatListHold::Remove(QListWidgetItem* item)
{
    if (!item)
        return;
    m_moving.removeAll(item);
    const bool waited = m_waiting.removeAll(item) > 0;
    if (!Holding() || waited || m_empty.contains(item)) {
        const UIViewAnchor anchor(m_list);
        m_empty.remove(item);
        delete m_list->takeItem(m_list->row(item));
        return;
    }
    // The row stays, empty, and a click on it opens nothing.
    m_list->removeItemWidget(item);
    item->setFlags(Qt::NoItemFlags);
    m_empty.insert(item);
    m_pointer->Held();
}

void UIChatListHold::Move(QListWidgetItem* item)
{
    if (!item)
        return;
    if (!Holding()) {
        const UIViewAnchor anchor(m_list);
        PlaceNow(item);
        return;
    }
    if (!m_moving.contains(item) && !m_waiting.contains(item))
        m_moving.append(item);
    m_pointer->Held();
}

void UIChatListHold::Forget()
{
    m_waiting.clear();
    m_moving.clear();
    m_empty.clear();
    m_pointer->Forget();
}

void UIChatListHold::PlaceNow(QListWidgetItem* item)
{
    // Where it goes among the shown rows, as if taken out and placed again.
    const int from = m_list->row(item);
    const QWidget* moving = m_list->itemWidget(item);
    if (from < 0 || !moving)
        return;
    int to = m_list->count();
    for (int i = 0; i < m_list->count(); ++i) {
        if (i == from || !IsShownAt(i))
            continue;
        const QWidget* existing = m_list->itemWidget(m_list->item(i));
        if (existing && m_goesBefore(moving, existing)) {
            to = i;
            break;
        }
    }
    // Moved in the model, the row keeps its widget.
    if (to != from && to != from + 1)
        m_list->model()->moveRow(QModelIndex(), from, QModelIndex(), to);
}

void UIChatListHold::Release()
{
    const UIViewAnchor anchor(m_list);
    for (QListWidgetItem* item : qAsConst(m_empty))
        delete m_list->takeItem(m_list->row(item));
    m_empty.clear();
    const QList<QListWidgetItem*> waiting = std::exchange(m_waiting, {});
    for (QListWidgetItem* item : waiting) {
        m_list->setRowHidden(m_list->row(item), false);
        PlaceNow(item);
    }
    const QList<QListWidgetItem*> moving = std::exchange(m_moving, {});
    for (QListWidgetItem* item : moving)
        PlaceNow(item);
}

bool UIChatListHold::eventFilter(QObject* watched, QEvent* event)
{
    // An empty row takes no click: it stands only so nothing moves.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        if (!m_empty.isEmpty() && watched == m_list->viewport()) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (m_empty.contains(m_list->itemAt(mouse->pos())))
                return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
