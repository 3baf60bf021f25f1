#pragma once

#include "UIRowSpots.h"
#include "UIScreenTime.h"
#include "UIWindowSpots.h"

#include <QLoggingCategory>
#include <QObject>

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
// (UIScreenTime), however late the program takes them.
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
    // `why`, when given, tells what the verdict rests on.
    bool RowRefuses(QAbstractItemView* view, const QPoint& viewportPos, qint64 pressedAt, QString* why);
    bool Refuses(QObject* window, const QPoint& globalPos, qint64 pressedAt, QString* why);
    bool JudgePress(QObject* watched, QMouseEvent* mouse, bool doubleClick);

    UIScreenTime m_time;
    UIRowSpots m_rows;
    UIWindowSpots m_windows;
    bool m_shownPosted = false;
    Qt::MouseButtons m_refused;
    Qt::MouseButtons m_lastRefused;
};
