#pragma once

#include "UIRowSpots.h"
#include "UIScreenTime.h"
#include "UIWindowSpots.h"

#include <QLoggingCategory>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>

// What the guard judged, and when the lists let held rows in: asked after
// the fact ("client.ui.press.info=true").
Q_DECLARE_LOGGING_CATEGORY(lcPress)

class QAbstractItemView;
class QMouseEvent;
class QWidget;

// A press aimed at what the agent saw at a spot of the screen must not act on
// what has just come there. Two things change spots by themselves: the rows
// of every list, tree and table of the program (UIRowSpots) and windows that
// come and go, as corner notices do (UIWindowSpots). A press, double-click or
// right press on a spot that changed, as the screen showed it, within the
// kSettleMs before the hand pressed does nothing, its release and
// double-click neither; so does a press on the blank place of an item view,
// where no row is. It judges the presses the window system hands to the
// program's windows, before any widget sees them, by when the hand made them
// (UIScreenTime), however late the program takes them: a press made before
// a change of its spot reached the screen goes to the row drawn there then,
// where that row stands now, if it had stood kSettleMs and is still in sight;
// its release, moves and double-click go with it.
class UIPressGuard : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSettleMs = 400;

    // Guards every item view of the program from now on.
    static void Install();

    // Looks at what the view draws now (the guard looks as it paints, too).
    static void Look(QAbstractItemView* view);

    // Whether a press at that point of the viewport, made now, would do nothing.
    static bool Unsettled(QAbstractItemView* view, const QPoint& viewportPos);

    // Guards the spot of that top-level window while it shows and as it goes.
    static void Watch(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A change seen, not yet on the screen.
    static constexpr qint64 OnItsWay = std::numeric_limits<qint64>::max();

    UIPressGuard();
    static UIPressGuard* Instance();
    qint64 Now() const { return m_time.Now(); }
    // The time of a change seen now: on its way to the screen where showing
    // it takes a round trip (then Shown puts the time it showed), else now.
    qint64 Stamp();
    void PostShown();
    void Shown();
    void Paints(QAbstractItemView* view);
    bool Fresh(qint64 changedAt, qint64 pressedAt) const;
    static bool ShownAfter(qint64 changedAt, qint64 pressedAt);
    // What a press comes to: through as it is, nothing, or on to the row it
    // was aimed at, moved since by `shift` pixels down.
    enum class Verdict
    {
        Pass,
        Refuse,
        Shift
    };
    // `why`, when given, tells what the verdict rests on. `shift`, when
    // given, takes a press made before its spot's change showed to the row
    // aimed at; without it such a press does nothing.
    bool RowRefuses(QAbstractItemView* view, const QPoint& viewportPos, qint64 pressedAt, QString* why,
                    int* shift = nullptr);
    bool AimedBefore(QAbstractItemView* view, const QPoint& viewportPos, qint64 pressedAt, QString* why, int* shift);
    bool Refuses(QObject* window, const QPoint& globalPos, qint64 pressedAt, QString* why, int* shift);
    Verdict JudgePress(QObject* watched, QMouseEvent* mouse, bool doubleClick, int* shift);
    // True when the press, double-click or release was taken here (done or dropped).
    bool TakePress(QObject* watched, QMouseEvent* mouse, bool doubleClick);
    bool TakeRelease(QObject* watched, QMouseEvent* mouse);
    // The row a press went to, for the second press of a double-click.
    void Remember(QObject* window, const QMouseEvent* mouse, int shift);
    // The second press of a double-click goes to the row the first went to,
    // where that row stands now, whatever moved in between: `shift` to there.
    bool FollowsPress(QObject* window, const QMouseEvent* mouse, int* shift) const;
    // A press goes on to the row it was aimed at; what follows it while held goes too.
    void SendShifted(QObject* window, QMouseEvent* mouse, int shift);
    // Hands the window the event moved by m_shiftBy.
    void Resend(QObject* window, QMouseEvent* mouse);

    UIScreenTime m_time;
    UIRowSpots m_rows;
    UIWindowSpots m_windows;
    bool m_shownPosted = false;
    Qt::MouseButtons m_refused;
    Qt::MouseButtons m_lastRefused;
    // Buttons down whose press went on to a moved row, how far, and the
    // window it went to: a menu it opened takes its release as it comes.
    Qt::MouseButtons m_shiftedDown;
    QPoint m_shiftBy;
    const QObject* m_shiftWindow = nullptr;
    // The last press that reached a row: button, window, spot and server
    // time as the hand made it, the row and the height in it pressed.
    struct PressedRow
    {
        Qt::MouseButton button = Qt::NoButton;
        const QObject* window = nullptr;
        QPoint from;
        ulong stamp = 0;
        QPointer<QAbstractItemView> view;
        QPersistentModelIndex row;
        int inRow = 0;
    };
    PressedRow m_pressed;
    // The moved event on its way to the window: not judged again.
    const QEvent* m_resent = nullptr;
};
