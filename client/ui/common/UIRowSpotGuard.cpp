#include "UIRowSpotGuard.h"

#include "TvClock.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QWindow>
#include <QWidget>

#include <limits>

namespace {
// Roles that tell one row from another beside its text; a row of a table is
// told apart by its first cell, so a clock ticking in another cell of the
// same visitor is no change.
const int kRowSpotKeyRoles[] = {Qt::DisplayRole, Qt::UserRole, Qt::UserRole + 1, Qt::UserRole + 2};
// A gap between rows (list spacing) is passed over up to this height.
const int kRowSpotLongestGap = 12;
} // namespace

UIRowSpotGuard::UIRowSpotGuard()
{
    qApp->installEventFilter(this);
}

UIRowSpotGuard* UIRowSpotGuard::Instance()
{
    static UIRowSpotGuard* guard = new UIRowSpotGuard();
    return guard;
}

void UIRowSpotGuard::Install()
{
    Instance();
}

qint64 UIRowSpotGuard::Now()
{
    return TvClock::MonotonicMs();
}

QAbstractItemView* UIRowSpotGuard::ViewOfViewport(QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    auto* view = widget ? qobject_cast<QAbstractItemView*>(widget->parentWidget()) : nullptr;
    if (!view || view->viewport() != widget)
        return nullptr;
    // Completer and combo box pop-ups change as the agent types: their rows
    // are aimed at as they show.
    if (view->window()->windowType() == Qt::Popup)
        return nullptr;
    return view;
}

QAbstractItemView* UIRowSpotGuard::ViewAt(QObject* window, const QPoint& globalPos)
{
    QWidget* top = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (static_cast<QObject*>(widget->windowHandle()) == window) {
            top = widget;
            break;
        }
    }
    if (!top)
        return nullptr;
    for (QWidget* widget = top->childAt(top->mapFromGlobal(globalPos)); widget; widget = widget->parentWidget()) {
        if (QAbstractItemView* view = ViewOfViewport(widget))
            return view;
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

QString UIRowSpotGuard::KeyOf(QAbstractItemView* view, const QModelIndex& index)
{
    const QModelIndex first = index.sibling(index.row(), 0);
    QString key;
    for (int role : kRowSpotKeyRoles) {
        key += first.data(role).toString();
        key += QChar(0x1f);
    }
    // Rows drawn by widgets of their own are told apart by the widget.
    const QWidget* widget = view->indexWidget(first);
    key += QString::number(reinterpret_cast<quintptr>(widget), 16);
    return key;
}

QVector<UIRowSpotGuard::Band> UIRowSpotGuard::Drawn(QAbstractItemView* view)
{
    QVector<Band> bands;
    const QRect area = view->viewport()->rect();
    const int x = area.left() + 1;
    for (int y = area.top(); y <= area.bottom();) {
        QModelIndex index = view->indexAt(QPoint(x, y));
        int gap = 0;
        while (!index.isValid() && gap < kRowSpotLongestGap && y + gap < area.bottom())
            index = view->indexAt(QPoint(x, y + ++gap));
        // Blank room taller than a gap (above the rows of a list scrolled
        // past its top while the pointer rests): rows may stand below it.
        while (!index.isValid() && y + gap < area.bottom()) {
            gap = qMin(gap + kRowSpotLongestGap, area.bottom() - y);
            index = view->indexAt(QPoint(x, y + gap));
        }
        if (!index.isValid())
            break;
        const QRect rect = view->visualRect(index);
        // The row's own top, above the viewport for a row half in sight: a
        // scroll by a few pixels moves it too.
        const int top = qMin(rect.top(), y + gap);
        const int bottom = qMin(area.bottom(), qMax(rect.bottom(), y + gap));
        bands.append({top, bottom, KeyOf(view, index), QPersistentModelIndex(index.sibling(index.row(), 0))});
        y = bottom + 1;
    }
    return bands;
}

void UIRowSpotGuard::Look(QAbstractItemView* view)
{
    if (view)
        Instance()->Compare(view, true);
}

void UIRowSpotGuard::Compare(QAbstractItemView* view, bool drawn)
{
    const bool known = m_views.contains(view);
    Spots& spots = m_views[view];
    if (!known) {
        connect(view, &QObject::destroyed, this, [this, view] { m_views.remove(view); });
    }
    const int height = qMax(0, view->viewport()->height());
    QVector<Band> now = Drawn(view);
    if (spots.changedAt.size() != height)
        spots.changedAt.resize(height);
    if (!spots.seen) {
        // What a view shows as it comes up was not aimed at before.
        spots.changedAt.fill(std::numeric_limits<qint64>::min());
        spots.bands = std::move(now);
        spots.seen = true;
        return;
    }
    const qint64 at = Now();
    const QVector<Band>& was = spots.bands;
    int i = 0;
    int j = 0;
    for (int y = 0; y < height; ++y) {
        while (i < was.size() && was[i].bottom < y)
            ++i;
        while (j < now.size() && now[j].bottom < y)
            ++j;
        const Band* before = i < was.size() && was[i].top <= y ? &was[i] : nullptr;
        const Band* after = j < now.size() && now[j].top <= y ? &now[j] : nullptr;
        bool same = !before && !after;
        if (before && after) {
            // The same row, at the same height, with the same first cell. A
            // row gone is a change even when the next looks alike: rows of
            // some views share their widgets and roles.
            same = before->top == after->top && before->key == after->key && before->index.isValid()
                   && before->index == after->index;
        }
        if (!same)
            spots.changedAt[y] = at;
    }
    // Rows changed but not drawn yet change again for the agent as they are.
    if (drawn)
        spots.bands = std::move(now);
}

bool UIRowSpotGuard::Fresh(QAbstractItemView* view, int y)
{
    Compare(view, false);
    const Spots& spots = m_views[view];
    if (y < 0 || y >= spots.changedAt.size())
        return false;
    const qint64 at = spots.changedAt[y];
    const qint64 now = Now();
    return at != std::numeric_limits<qint64>::min() && now >= at && now - at < kSettleMs;
}

bool UIRowSpotGuard::Unsettled(QAbstractItemView* view, const QPoint& viewportPos)
{
    return view && Instance()->Fresh(view, viewportPos.y());
}

bool UIRowSpotGuard::JudgePress(QObject* watched, QMouseEvent* mouse, bool doubleClick)
{
    const Qt::MouseButton button = mouse->button();
    if (doubleClick && (m_lastRefused & button)) {
        m_refused |= button;
        return true;
    }
    QAbstractItemView* view = ViewAt(watched, mouse->globalPos());
    const bool refuse = view && Fresh(view, view->viewport()->mapFromGlobal(mouse->globalPos()).y());
    if (refuse) {
        m_refused |= button;
        m_lastRefused |= button;
    } else if (!doubleClick) {
        m_lastRefused &= ~button;
    }
    return refuse;
}

bool UIRowSpotGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        if (QAbstractItemView* view = ViewOfViewport(watched))
            Compare(view, true);
        break;
    // Judged where the window system hands the press to a window of the
    // program, before any widget sees it.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (watched->isWindowType()
            && JudgePress(watched, static_cast<QMouseEvent*>(event), event->type() == QEvent::MouseButtonDblClick))
            return true;
        break;
    case QEvent::MouseButtonRelease:
        if (watched->isWindowType()) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (m_refused & mouse->button()) {
                m_refused &= ~mouse->button();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
