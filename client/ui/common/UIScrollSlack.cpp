#include "UIScrollSlack.h"

#include "TvClock.h"
#include "UIPressGuard.h"

#include <QAbstractItemView>
#include <QScopedValueRollback>
#include <QScrollBar>

UIScrollSlack::UIScrollSlack(QAbstractItemView* view, Arrivals arrivals)
    : QObject(view)
    , m_view(view)
    , m_arrivals(arrivals)
{
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A move of the agent's own (wheel, drag, keys on the bar) is where he wants to be.
    connect(view->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_atTop = false; });
    m_showArrival.setSingleShot(true);
    connect(&m_showArrival, &QTimer::timeout, this, &UIScrollSlack::ShowArrival);
    if (m_arrivals == Arrivals::AnyRowAbove && view->model()) {
        // Looked at once the view has laid the new rows out.
        connect(view->model(), &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex& parent, int first, int last) {
                    if (!parent.isValid())
                        RowsWentIn(first, last);
                },
                Qt::QueuedConnection);
    }
}

void UIScrollSlack::RowsWentIn(int first, int last)
{
    if (!m_view || !m_resting || !m_widened)
        return;
    QAbstractItemModel* model = m_view->model();
    for (int row = first; row <= last && row < model->rowCount(); ++row) {
        if (HiddenByRoomAbove(model->index(row, 0))) {
            ShowBelowAfterWait();
            return;
        }
    }
}

void UIScrollSlack::NewRowPlaced(const QModelIndex& row, qint64 cameAt)
{
    if (!m_view || !m_resting || !m_widened || !HiddenByRoomAbove(row))
        return;
    // Counted from when it came, not from when the view placed it.
    m_arrivedAt = m_arrivedAt < 0 ? cameAt : qMin(m_arrivedAt, cameAt);
    ShowBelowAfterWait();
}

bool UIScrollSlack::HiddenByRoomAbove(const QModelIndex& row) const
{
    const int room = m_low - m_view->verticalScrollBar()->value();
    if (room <= 0 || !row.isValid())
        return false;
    // A table's hidden columns have no place: the row's first shown cell.
    const QAbstractItemModel* model = row.model();
    QRect rect;
    for (int column = 0; column < model->columnCount(row.parent()) && !rect.isValid(); ++column)
        rect = m_view->visualRect(row.sibling(row.row(), column));
    const int height = m_view->viewport()->height();
    return rect.isValid() && rect.bottom() >= height && rect.top() - room < height;
}

void UIScrollSlack::ShowBelowAfterWait()
{
    m_arrivedBelow = true;
    ArmShowArrival();
}

qint64 UIScrollSlack::Now()
{
    return TvClock::MonotonicMs();
}

void UIScrollSlack::NoteArrival()
{
    if (m_resting && m_arrivedAt < 0)
        m_arrivedAt = Now();
}

void UIScrollSlack::ArrivalsPlaced(bool above)
{
    // One shown already out of sight above keeps the wait it has.
    if (!above && !m_showArrival.isActive())
        m_arrivedAt = -1;
}

void UIScrollSlack::ArrivalsPlacedAbove(qint64 firstCameAt)
{
    if (!m_resting)
        return;
    // Rows already waiting above came first and keep their wait.
    m_arrivedAt = m_arrivedAt < 0 ? firstCameAt : qMin(m_arrivedAt, firstCameAt);
}

void UIScrollSlack::ShowArrivalIfDue()
{
    // At the next turn: the change told of is still being made.
    if (m_showArrival.isActive() && m_arrivedAt >= 0 && Now() - m_arrivedAt >= ShowArrivalMs)
        m_showArrival.start(0);
}

void UIScrollSlack::ArrivalsSettled()
{
    if (!m_showArrival.isActive())
        m_arrivedAt = -1;
}

void UIScrollSlack::ArmShowArrival()
{
    NoteArrival();
    // Counted from the first row that came and waits, whatever came since.
    const int left = int(qBound<qint64>(0, m_arrivedAt + ShowArrivalMs - Now(), ShowArrivalMs));
    if (m_showArrival.isActive() && m_showArrival.remainingTime() <= left)
        return;
    qCInfo(lcPress).noquote() << "room keeps a new row above from" << m_arrivedAt << "now" << Now();
    m_showArrival.start(left);
}

void UIScrollSlack::ShowArrival()
{
    // The wait is the program's: a timer that ends early, or a clock that
    // stood still meanwhile, leaves the row waiting for the rest of it.
    if (m_arrivedAt >= 0 && Now() - m_arrivedAt < ShowArrivalMs) {
        m_showArrival.start(int(m_arrivedAt + ShowArrivalMs - Now()));
        return;
    }
    qCInfo(lcPress).noquote() << "room shows the row that came at" << m_arrivedAt << "now" << Now();
    m_arrivedAt = -1;
    const bool below = std::exchange(m_arrivedBelow, false);
    if (m_view && m_resting && below && !m_atTop) {
        // The row that came in below wins over the row under the pointer.
        QScrollBar* bar = m_view->verticalScrollBar();
        const int value = bar->value();
        if (m_widened)
            SetRange(m_low, m_high);
        bar->setValue(qBound(m_low, value, m_high));
        return;
    }
    if (!m_view || !m_resting || !m_atTop)
        return;
    // The rows that came in win over the row under the pointer: the guard
    // takes no press on what moves now.
    QScrollBar* bar = m_view->verticalScrollBar();
    if (m_widened)
        SetRange(m_low, m_high);
    bar->setValue(m_low);
}

UIScrollSlack* UIScrollSlack::Of(const QAbstractItemView* view)
{
    return view ? view->findChild<UIScrollSlack*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void UIScrollSlack::NoteNaturalRange()
{
    if (m_widened)
        return;
    const QScrollBar* bar = m_view->verticalScrollBar();
    m_low = bar->minimum();
    m_high = bar->maximum();
}

void UIScrollSlack::SetResting(bool resting)
{
    if (!m_view || resting == m_resting)
        return;
    m_resting = resting;
    QScrollBar* bar = m_view->verticalScrollBar();
    if (resting) {
        NoteNaturalRange();
        m_atTop = bar->value() <= m_low;
        return;
    }
    m_showArrival.stop();
    m_arrivedAt = -1;
    m_arrivedBelow = false;
    // A list that rested at its top, and that the agent did not scroll
    // himself since, goes back there, however its rows came and went.
    const bool backToTop = m_atTop && bar->value() != m_low;
    if (m_widened)
        SetRange(m_low, m_high);
    if (backToTop)
        bar->setValue(m_low);
}

void UIScrollSlack::ScrollBy(int dy)
{
    if (!m_view || dy == 0)
        return;
    QScrollBar* bar = m_view->verticalScrollBar();
    const int to = bar->value() + dy;
    if (m_resting) {
        NoteNaturalRange();
        SetRange(qMin(m_low, to), qMax(m_high, to));
    }
    bar->setValue(to);
    KeepRowsInSight();
    // Rows came in above: kept out of sight for the pointer a while only.
    // Rows that only moved up wait for the pointer to leave.
    const bool arrived = m_arrivals == Arrivals::AnyRowAbove || m_arrivedAt >= 0;
    if (m_resting && m_atTop && dy > 0 && bar->value() > m_low && arrived)
        ArmShowArrival();
}

void UIScrollSlack::Widen(int before)
{
    if (!m_view || m_setting)
        return;
    // The view's own layout has just set the range it needs.
    m_widened = false;
    NoteNaturalRange();
    if (m_resting && (before < m_low || before > m_high)) {
        SetRange(qMin(m_low, before), qMax(m_high, before));
        m_view->verticalScrollBar()->setValue(before);
    } else {
        SetRange(m_low, m_high);
    }
    KeepRowsInSight();
}

void UIScrollSlack::KeepRowsInSight()
{
    QScrollBar* bar = m_view->verticalScrollBar();
    const int value = bar->value();
    if (!m_widened)
        return;
    // The range tells nothing of a list shorter than its view: the rows
    // there may all stand above the room the pointer rests on.
    const bool nearRange = value < m_high + bar->pageStep() && value > m_low - bar->pageStep();
    if (nearRange && (!HasRows() || AnyRowInSight()))
        return;
    SetRange(m_low, m_high);
    bar->setValue(qBound(m_low, value, m_high));
}

bool UIScrollSlack::HasRows() const
{
    const QAbstractItemModel* model = m_view->model();
    return model && model->rowCount(m_view->rootIndex()) > 0;
}

bool UIScrollSlack::AnyRowInSight() const
{
    const QRect area = m_view->viewport()->rect();
    for (int y = area.top(); y <= area.bottom(); y += kRowProbeStep) {
        if (m_view->indexAt(QPoint(area.left() + 1, y)).isValid())
            return true;
    }
    return false;
}

void UIScrollSlack::SetRange(int low, int high)
{
    const QScopedValueRollback<bool> setting(m_setting, true);
    m_widened = low != m_low || high != m_high;
    // The bar's policy first: a change of it lays the view out at once,
    // and the view sets its own range again.
    const bool onlyTheRoom = m_widened && m_low >= m_high;
    if (onlyTheRoom && m_barPolicy < 0) {
        m_barPolicy = m_view->verticalScrollBarPolicy();
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else if (!onlyTheRoom && m_barPolicy >= 0) {
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarPolicy(std::exchange(m_barPolicy, -1)));
    }
    m_view->verticalScrollBar()->setRange(low, high);
}

void UIScrollSlack::PressInPlace(QAbstractItemView* view, const std::function<void()>& press)
{
    const bool autoScroll = view->hasAutoScroll();
    view->setAutoScroll(false);
    press();
    view->setAutoScroll(autoScroll);
}
