#pragma once

#include "UIPointerHold.h"

#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QAbstractItemView;

// Room for a list to scroll past its ends while the pointer rests on it: at
// the top of a list a row going in above the agent's row would push it down,
// one going out would pull it up, and a list has no room to scroll by that
// height. With it, the view scrolls by the same height as at any other place
// and the row under the pointer holds still; the room past the ends shows
// blank. When the pointer leaves, the room goes, and a list that rested at
// its top goes back there, so the rows that came in above show. A row that
// came in above a list resting at its top shows ShowArrivalMs after it came
// even while the pointer stays: the list goes back to its top then. Rows
// that only moved up there, or went out, wait for the pointer to leave. In a
// view whose rows go in anywhere (AnyRowAbove), a row that comes in below
// and only the room above keeps out of sight shows ShowArrivalMs after it
// came as well: the room goes then. A view that tells its new rows itself
// (NewRowPlaced), a tree's child rows too, gets the same.
class UIScrollSlack : public QObject
{
    Q_OBJECT
public:
    // What is a row that came in: any row that went in above (a table's rows
    // go in at once), or only one the view told of (NoteArrival) and placed
    // above the row under the pointer (ArrivalsPlaced); a view that holds its
    // changes re-sorts rows as well, and those are no new rows.
    enum class Arrivals { AnyRowAbove, Told };

    // The view scrolls by pixels from now on: the room is a few pixels as
    // often as whole rows.
    explicit UIScrollSlack(QAbstractItemView* view, Arrivals arrivals = Arrivals::AnyRowAbove);

    // The view's room, or null when it has none.
    static UIScrollSlack* Of(const QAbstractItemView* view);

    // How long a row that came in may wait out of sight above the rows: as
    // long as a hold keeps rows back, which leaves the rest of 1.5 s to draw.
    static constexpr int ShowArrivalMs = UIPointerHold::PauseMs;

    // The pointer came (the room may open) or went (it closes).
    void SetResting(bool resting);
    bool Resting() const { return m_resting; }
    // Scrolls the view by that many pixels, past its ends while the pointer rests.
    void ScrollBy(int dy);
    // The view has just set its own range, as its layout does, and stood at
    // `before`: while the pointer rests it stays there.
    void Widen(int before);
    // A row is on its way in (a hold keeps it back a while): its wait counts
    // from now.
    void NoteArrival();
    // The rows told on their way are placed, some above the row under the
    // pointer or none: with none, nothing waits to be shown. Told before the
    // view scrolls to keep that row still.
    void ArrivalsPlaced(bool above);
    // The same for a view that knows when each row came: those placed above
    // the row under the pointer wait from when the first of them came
    // (`firstCameAt` on the program's clock), not from when another came
    // that shows already.
    void ArrivalsPlacedAbove(qint64 firstCameAt);
    // A row the view knows is new went in at any depth, under a parent row
    // as well, and the view has scrolled for what it placed: if only the room
    // above keeps it below the rows in sight, it shows ShowArrivalMs after
    // `cameAt` (on the program's clock), as a new row of a table does. A
    // row that was only taken out and put back is no new row: not told.
    void NewRowPlaced(const QModelIndex& row, qint64 cameAt);
    // A row that came in and waits above shows at the next turn if its wait
    // is over on the program's clock, also when its timer runs late: told at
    // each change of the view.
    void ShowArrivalIfDue();
    // The view has scrolled for the rows it placed: unless a row that came
    // in now waits out of sight above, nothing waits to be shown, and a
    // later scroll for rows that only moved keeps the list where it is.
    void ArrivalsSettled();
    // Runs the view's own press without the scroll to the pressed row it
    // starts: that scroll comes a double-click interval later, by when the
    // hand rests on rows that moved in or out meanwhile, and it moves them.
    // The row pressed is in sight as it is.
    static void PressInPlace(QAbstractItemView* view, const std::function<void()>& press);

private:
    static qint64 Now();
    void SetRange(int low, int high);
    // Rows went in above a list resting at its top: it goes back there
    // ShowArrivalMs after the first came.
    void ArmShowArrival();
    void ShowArrival();
    // Rows went in: those the room above pushes below the rows in sight wait
    // ShowArrivalMs at most.
    void RowsWentIn(int first, int last);
    // The row is not whole in sight, and would be without the room above.
    bool HiddenByRoomAbove(const QModelIndex& row) const;
    // A row hidden by the room above shows once its wait is over.
    void ShowBelowAfterWait();
    void NoteNaturalRange();
    // The room never takes every row out of sight: with none left there (the
    // row under the pointer went, and the rows beside it), it goes.
    void KeepRowsInSight();
    bool HasRows() const;
    // A row shows somewhere in the viewport (looked at every few pixels:
    // no row is thinner).
    bool AnyRowInSight() const;
    static constexpr int kRowProbeStep = 4;

    QPointer<QAbstractItemView> m_view;
    const Arrivals m_arrivals;
    bool m_resting = false;
    // The range the view itself gives, and whether the scroll bar now
    // holds more.
    int m_low = 0;
    int m_high = 0;
    bool m_widened = false;
    // The list rested at its top when the pointer came, and the agent did
    // not scroll it himself since.
    bool m_atTop = false;
    // The scroll bar stays hidden while only the room would show it: showing
    // it would narrow every row under the pointer.
    int m_barPolicy = -1;
    bool m_setting = false;
    // When the first row not yet shown came in, or -1.
    qint64 m_arrivedAt = -1;
    QTimer m_showArrival;
    // The row waiting is below the rows in sight, hidden by the room above.
    bool m_arrivedBelow = false;
};
