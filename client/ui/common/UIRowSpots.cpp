#include "UIRowSpots.h"

#include "UIScreenTime.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QWindow>

#include <limits>

namespace {
// Roles that tell one row from another beside its text; a row of a table is
// told apart by its first cell, so a clock ticking in another cell of the
// same visitor is no change.
const int kRowSpotKeyRoles[] = {Qt::DisplayRole, Qt::UserRole, Qt::UserRole + 1, Qt::UserRole + 2};
// A gap between rows (list spacing) is passed over up to this height.
const int kRowSpotLongestGap = 12;
// The property a row widget names its row by.
const char kRowSpotName[] = "tvRowSpotName";
} // namespace

void UIRowSpots::NameRow(QWidget* row, const QString& key)
{
    if (row)
        row->setProperty(kRowSpotName, key);
}

QAbstractItemView* UIRowSpots::ViewOfViewport(QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    auto* view = widget ? qobject_cast<QAbstractItemView*>(widget->parentWidget()) : nullptr;
    if (!view || view->viewport() != widget)
        return nullptr;
    if (view->window()->windowType() == Qt::Popup)
        return nullptr;
    // A header's sections sort and size the rows; it holds none.
    if (qobject_cast<QHeaderView*>(view))
        return nullptr;
    return view;
}

QAbstractItemView* UIRowSpots::ViewAt(QObject* window, const QPoint& globalPos)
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

QString UIRowSpots::KeyOf(QAbstractItemView* view, const QModelIndex& index, bool* named)
{
    const QModelIndex first = index.sibling(index.row(), 0);
    QString key;
    for (int role : kRowSpotKeyRoles) {
        key += first.data(role).toString();
        key += QChar(0x1f);
    }
    // A row is told apart by the name its model or its widget gives it, or
    // else by its widget (rows drawn by widgets of their own).
    const QWidget* widget = view->indexWidget(first);
    QString name = first.data(NameRole).toString();
    if (name.isEmpty() && widget)
        name = widget->property(kRowSpotName).toString();
    *named = !name.isEmpty();
    key += *named ? QStringLiteral("name:") + name : QString::number(reinterpret_cast<quintptr>(widget), 16);
    return key;
}

QVector<UIRowSpots::Band> UIRowSpots::Drawn(QAbstractItemView* view)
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
        bool named = false;
        const QString key = KeyOf(view, index, &named);
        bands.append({top, bottom, key, QPersistentModelIndex(index.sibling(index.row(), 0)), named});
        y = bottom + 1;
    }
    return bands;
}

bool UIRowSpots::SameRow(const Band* before, const Band* after)
{
    if (!before || !after)
        return !before && !after;
    // The same row, at the same height, with the same first cell. A row gone
    // is a change even when the next looks alike: rows of some views share
    // their widgets and roles. A row that names itself is the row named.
    if (before->named && after->named)
        return before->top == after->top && before->key == after->key;
    return before->top == after->top && before->key == after->key && before->index.isValid()
           && before->index == after->index;
}

QString UIRowSpots::Describe(const Band* band)
{
    if (!band)
        return QStringLiteral("nothing");
    QString key = band->key;
    key.replace(QChar(0x1f), QLatin1Char('|'));
    return QStringLiteral("row %1 at %2 [%3]").arg(band->index.row()).arg(band->top).arg(key.left(60));
}

bool UIRowSpots::Compare(QAbstractItemView* view, bool drawn, qint64 at, QStringList* told)
{
    const bool known = m_views.contains(view);
    Spots& spots = m_views[view];
    if (!known)
        connect(view, &QObject::destroyed, this, [this, view] { m_views.remove(view); });
    const int height = qMax(0, view->viewport()->height());
    QVector<Band> now = Drawn(view);
    if (spots.changedAt.size() != height)
        spots.changedAt.resize(height);
    if (!spots.seen) {
        // What a view shows as it comes up was not aimed at before.
        spots.changedAt.fill(Never);
        spots.bands = std::move(now);
        spots.seen = true;
        return false;
    }
    const QVector<Band>& was = spots.bands;
    bool changed = false;
    // The heights as they stood while the drawing before showed.
    QVector<qint64> stood;
    int i = 0;
    int j = 0;
    for (int y = 0; y < height; ++y) {
        while (i < was.size() && was[i].bottom < y)
            ++i;
        while (j < now.size() && now[j].bottom < y)
            ++j;
        const Band* before = i < was.size() && was[i].top <= y ? &was[i] : nullptr;
        const Band* after = j < now.size() && now[j].top <= y ? &now[j] : nullptr;
        if (!SameRow(before, after)) {
            if (!changed)
                stood = spots.changedAt;
            spots.changedAt[y] = at;
            changed = true;
            if (told) {
                // One line per run of heights with the same change.
                const QString line = QStringLiteral(": %1 -> %2").arg(Describe(before), Describe(after));
                if (told->isEmpty() || !told->last().endsWith(line))
                    told->append(QStringLiteral("y%1").arg(y) + line);
            }
        }
    }
    if (changed)
        Keep(spots, stood, at);
    if (drawn)
        spots.bands = std::move(now);
    return changed;
}

void UIRowSpots::Keep(Spots& spots, const QVector<qint64>& changedAt, qint64 endedAt)
{
    spots.past.append({spots.bands, changedAt, spots.shownAt, endedAt, UIScreenTime::Now()});
    spots.shownAt = endedAt;
    if (spots.past.size() > kLongestPast)
        spots.past.removeFirst();
}

const UIRowSpots::Band* UIRowSpots::BandAt(const QVector<Band>& bands, int y)
{
    for (const Band& band : bands) {
        if (band.top <= y && y <= band.bottom)
            return &band;
    }
    return nullptr;
}

bool UIRowSpots::SameIdentity(const Band& before, const Band& now)
{
    if (before.named)
        return now.named && before.key == now.key;
    // The same row of the model, still showing what it showed.
    return before.index.isValid() && before.index == now.index && before.key == now.key;
}

void UIRowSpots::Where(QAbstractItemView* view, const Band& band, int y, Aimed* aimed)
{
    const QVector<Band> drawn = Drawn(view);
    const Band* found = nullptr;
    for (const Band& now : drawn) {
        if (!SameIdentity(band, now))
            continue;
        // Two rows of one name (a node shown twice): which one was aimed at
        // is not known, and the press goes to neither.
        if (found)
            return;
        found = &now;
    }
    if (!found)
        return;
    // The part of the row that was pressed must be in sight now.
    const int shifted = y + found->top - band.top;
    if (shifted >= qMax(0, found->top) && shifted <= found->bottom) {
        aimed->present = true;
        aimed->shift = found->top - band.top;
    }
}

UIRowSpots::Aimed UIRowSpots::AimedAt(QAbstractItemView* view, int y, qint64 at) const
{
    Aimed aimed;
    const auto spots = m_views.constFind(view);
    if (spots == m_views.constEnd())
        return aimed;
    for (const Drawing& drawing : spots->past) {
        // Its end may have reached the screen by then: the next drawing,
        // which is known only to have shown by its own end, answers.
        if (drawing.leftFrom <= at)
            continue;
        // Drawn after the moment: what showed then is no longer kept.
        if (drawing.shownAt > at || y < 0 || y >= drawing.changedAt.size())
            return aimed;
        aimed.known = true;
        aimed.since = drawing.changedAt[y];
        if (const Band* band = BandAt(drawing.bands, y)) {
            aimed.row = true;
            Where(view, *band, y, &aimed);
        }
        return aimed;
    }
    return aimed;
}

void UIRowSpots::DropBefore(qint64 at)
{
    for (Spots& spots : m_views) {
        while (!spots.past.isEmpty() && spots.past.first().endedAt < at)
            spots.past.removeFirst();
    }
}

qint64 UIRowSpots::ChangedAt(QAbstractItemView* view, int y) const
{
    const auto spots = m_views.constFind(view);
    if (spots == m_views.constEnd() || y < 0 || y >= spots->changedAt.size())
        return Never;
    return spots->changedAt[y];
}

namespace {
void RowSpotRestampOne(qint64* at, qint64 from, qint64 to)
{
    if (*at == from)
        *at = to;
}
void RowSpotRestampAll(QVector<qint64>* times, qint64 from, qint64 to)
{
    for (qint64& at : *times)
        RowSpotRestampOne(&at, from, to);
}
} // namespace

void UIRowSpots::Restamp(qint64 from, qint64 to)
{
    for (Spots& spots : m_views) {
        RowSpotRestampAll(&spots.changedAt, from, to);
        RowSpotRestampOne(&spots.shownAt, from, to);
        for (Drawing& drawing : spots.past) {
            RowSpotRestampAll(&drawing.changedAt, from, to);
            RowSpotRestampOne(&drawing.shownAt, from, to);
            RowSpotRestampOne(&drawing.endedAt, from, to);
        }
    }
}
