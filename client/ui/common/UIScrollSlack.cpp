#include "UIScrollSlack.h"

#include "TvClock.h"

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

void UIScrollSlack::ArrivalsSettled()
{
    if (!m_showArrival.isActive())
        m_arrivedAt = -1;
}

void UIScrollSlack::ArmShowArrival()
{
    NoteArrival();
    if (!m_showArrival.isActive())
        m_showArrival.start(int(qBound<qint64>(0, m_arrivedAt + ShowArrivalMs - Now(), ShowArrivalMs)));
}

void UIScrollSlack::ShowArrival()
{
    m_arrivedAt = -1;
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
    if (!m_widened || (value < m_high + bar->pageStep() && value > m_low - bar->pageStep()))
        return;
    SetRange(m_low, m_high);
    bar->setValue(qBound(m_low, value, m_high));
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
