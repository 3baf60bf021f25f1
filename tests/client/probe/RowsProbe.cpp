// The client program with a hand that rests the real pointer (XTest on the
// client's X display) on a row of one view while rows come and go, and
// presses at a seeded random moment after each change. TV_ROWS_VIEW names the
// view: "chats" (the open-chat list of either window style), "tree" (the
// contact tree of editions 1 to 3), "visitors" (edition 4's visitor monitor),
// "recent" (edition 4's recent chats), "monitorchats" (edition 4's table of
// colleagues' chats), and "queue", "monitored", "colleagues" (the contact
// tree's queued visitors, colleagues' chats and colleagues).
//
// The scenario has the chats "c<k>" of visitors "v<k>" (events "c<k>-opens",
// "c<k>-writes", "c<k>-ends") and the site visitors "w<k>" (events
// "arrive-<k>", "leave-<k>"); the other views also queued visitors "q<k>"
// ("q<k>-joins", "q<k>-leaves"), colleagues' chats "mc<k>" of visitors "m<k>"
// ("mc<k>-opens", "mc<k>-writes", "mc<k>-ends") and the colleagues' presence
// ("p<id>-<status>"). Each round the hand aims at a row in sight, lets
// one change come (a chat opens, ends or is written in, a visitor comes or
// leaves, a table is sorted, a colleague's presence changes) and
// presses, or double-presses, a time uniform over 0 to TV_ROWS_SPAN_MS (3000)
// later, drawn from TV_ROWS_SEED. With TV_ROWS_MOVING=1 the hand moves a
// little every 50 ms meanwhile; with TV_ROWS_SORTS=1 a table is also sorted
// as a change, by one of its columns.
//
// It watches what the view draws: at every paint it notes the row at every
// height of the view. A press the view or a button in it takes is wrong when
// the row at the pressed height is not the one that stood there, unmoved, for
// the 400 ms before. A press the program took late, after its rows moved,
// may reach the row the hand aimed at where that row stands now: such a
// press is judged by the looks when the hand made it (its X time stamp on the
// program's clock): right when the row that took it stood unmoved at the
// pointer's spot for the 400 ms before, and whatever replaced it there was
// painted after ("rows probe: press moved ..." tells what it rests on).
// For each press it tells "rows probe: press <n> delay=<ms>
// row=<row or -> took=<0|1> wrong=<0|1>".
//
// Every new row is judged on the program's own clock (TvClock and the
// program's timers), never by how fast the machine is: from the moment the
// view had the row, held back or shown, the program lets it in within the
// longest hold. The probe's judge of each row is a timer of the program's
// own, due after the hold's timer (the hold, a coarse timer's slack and a
// hold ending during a press); when it fires the program has had its turn to
// let the row in, however busy the machine: "rows probe: late <who> <ms> ..."
// when it did not, and "overdue <who> let in after <ms> ms" once it does.
// Arrivals are watched in every stage, and after TV_ROWS_PRESSES presses,
// once every row that came is let in or judged, it tells "rows probe: all
// done presses=<n> took=<n> wrong=<n> late=<n> ... slowest=<ms> bound=<ms>":
// the longest a row waited in the view up to the moment the program passed
// its deadline (beyond it for a late row), never above the bound unless a row
// was late, and, for the record only, the same waits as they went by
// ("waited=<ms>") and the longest way from the event to the view ("way=").
//
// In the chat lists and the contact tree it also watches the row the hand
// rests on, at every paint and at the press: it must stay at its place on the
// screen ("rows probe: slid ..." when another row or another height is there),
// unless its own chat changed (an ended chat's row may go 3 s after the end)
// or its node left the tree. Rows going out, re-sorted or held never move it;
// the one move allowed is the release after a hold: a new row let in above a
// list at its top wins over the row under the hand once the hold is over
// (the press guard covers the move). The probe judges it from what the
// program did: the view's hold ended while the hand rested, a row let in
// since shows above the hand and the view stands at its top ("rows probe:
// released ..."); the row under the hand from then on holds still in turn.
// With TV_ROWS_CHURN=ended
// the chat that ends is the one under the hand: a press on its row must open
// it ("rows probe: not opened ..."), one on the row's close button close it
// ("rows probe: not closed ...").
// With TV_ROWS_LATE=1 (the visitor table) each press is taken late: the
// program, busy for 30 ms after the hand pressed, draws the rows moved up by
// one before it takes the press, which the press guard sends on to the row
// aimed at ("rows probe: late: ..." and "press moved ...").
#include "ProbeWidgets.h"
#include "MovedPress.h"

#include "ClientStartup.h"
#include "TvClock.h"
#include "TvprotoTesting.h"

#include "MerchantsEditionMainWnd.h"
#include "UIChatItemData.h"
#include "UIChatListHold.h"
#include "UIPointerHold.h"
#include "UIScreenTime.h"
#include "UIScrollSlack.h"
#include "UIChatTreePanel.h"
#include "UIContactTreeItemData.h"
#include "UIContactTreePanel.h"
#include "UIMonitorChatTableView.h"
#include "UIMonitorVisitorTableView.h"
#include "UIWSChatRowBase.h"
#include "UIWSChatListPanelBase.h"
#include "UIWSChatTreePanel.h"
#include "UIWSRecentChatTreePanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <functional>
#include <memory>

namespace {

constexpr int kSettleMs = 400;
// The longest a new row waits in a view while the hand holds it.
constexpr int kLongestWaitMs = UIPointerHold::PauseMs;
// When the program has had its turn to let a row in: the hold's timer is a
// coarse one, which may fire up to 5 % after its time, a hold that ends
// during a press looks again 50 ms later, and the judge's own timer, due
// after both, fires after them.
constexpr int kJudgeMs = kLongestWaitMs + kLongestWaitMs / 20 + 50 + 10;

// The program's clock, the one its press guard and holds read.
qint64 Now()
{
    return TvClock::MonotonicMs();
}
constexpr int kEndedStayMs = 3000;
// How long the program is busy after a press it takes late (TV_ROWS_LATE).
constexpr int kBusyMs = 30;

void Tell(const QString& text)
{
    ProbeTell("rows", text);
}

// False when the scenario has no such event (it ran out): what it would have
// brought is not waited for.
bool Fire(const QString& name)
{
    if (TvprotoTesting::FireEvent(name))
        return true;
    Tell(QStringLiteral("no event %1").arg(name));
    return false;
}

// One row as drawn, and what the view drew at one paint.
using Band = RowsBand;
using Drawing = RowsLook;

class RowsHand : public QObject
{
public:
    RowsHand()
        : m_display(XOpenDisplay(nullptr))
    {
        m_view = qEnvironmentVariable("TV_ROWS_VIEW");
        m_presses = qMax(1, qEnvironmentVariableIntValue("TV_ROWS_PRESSES"));
        m_span = qEnvironmentVariableIsSet("TV_ROWS_SPAN_MS") ? qEnvironmentVariableIntValue("TV_ROWS_SPAN_MS") : 3000;
        m_moving = qEnvironmentVariableIntValue("TV_ROWS_MOVING") == 1;
        m_sorts = qEnvironmentVariableIntValue("TV_ROWS_SORTS") == 1;
        m_seed = qEnvironmentVariable("TV_ROWS_SEED").toUInt();
        m_endAimed = qEnvironmentVariable("TV_ROWS_CHURN") == QLatin1String("ended");
        m_takeLate = qEnvironmentVariableIntValue("TV_ROWS_LATE") == 1;
        m_random.seed(m_seed);
        connect(&m_timer, &QTimer::timeout, this, &RowsHand::Tick);
        m_timer.start(50);
        qApp->installEventFilter(this);
    }
    ~RowsHand() override
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_target)
            return false;
        NotePress(watched, event);
        QWidget* viewport = m_target->viewport();
        switch (event->type()) {
        case QEvent::Paint:
            if (watched == viewport)
                Note();
            break;
        case QEvent::Leave:
            // The hand left the view (a window came over it): the view no
            // longer holds the row it rested on, and the hand comes back
            // from outside.
            if (watched == viewport && m_stage == Stage::Waiting)
                m_cameIn = true;
            break;
        case QEvent::MouseButtonRelease:
            if (watched->isWindowType() && event->spontaneous())
                ReleaseTaken();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // A button in a row acts on the press it takes.
            auto* button = qobject_cast<QAbstractButton*>(watched);
            if (button && viewport->isAncestorOf(button) && button->isEnabled())
                Took(viewport->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPos()), button->objectName());
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    enum class Stage { Find, Fill, Aim, Waiting, Finish, Done };

    // A row the churn brought, on the program's clock: when the event was
    // fired, when the view had the row, and whether it was judged late and
    // by how much the program's timers ran behind then.
    struct Arrival
    {
        qint64 firedAt = -1;
        qint64 arrivedAt = -1;
        bool late = false;
        qint64 lateBy = 0;
    };

    // Who the row of that index is, whatever its number.
    QString Who(const QModelIndex& index) const
    {
        if (!index.isValid())
            return QString();
        if (auto* list = qobject_cast<QListWidget*>(m_target.data())) {
            QWidget* row = list->itemWidget(list->item(index.row()));
            if (auto* chat = qobject_cast<UIChatItemData*>(row))
                return chat->GetUserId();
            if (auto* chat = qobject_cast<UIWSChatRowBase*>(row))
                return chat->GetId();
            return QStringLiteral("blank");
        }
        if (auto* tree = qobject_cast<UIContactTreePanel*>(m_target.data())) {
            const UIContactTreeItemData* row = tree->RowOf(tree->itemAt(tree->visualRect(index).center()));
            return row ? TreeWho(row) : index.data().toString();
        }
        return index.sibling(index.row(), 0).data().toString();
    }

    Drawing Look() const
    {
        Drawing drawing;
        drawing.at = Now();
        const QRect area = m_target->viewport()->rect();
        for (int y = area.top(); y <= area.bottom();) {
            const QModelIndex index = m_target->indexAt(QPoint(area.left() + 1, y));
            if (!index.isValid()) {
                ++y;
                continue;
            }
            const QRect rect = m_target->visualRect(index);
            const int bottom = qMax(y, rect.bottom());
            drawing.bands.append({rect.top(), bottom, Who(index)});
            y = bottom + 1;
        }
        return drawing;
    }

    // Where and when the hand pressed, as the window system handed it over
    // (the hand sees it before the press guard), and where the view took it:
    // the guard may have sent it on, moved, to the row aimed at.
    void NotePress(QObject* watched, QEvent* event)
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched->isWindowType() && event->spontaneous()) {
            m_pressSpot = mouse->globalPos();
            m_pressAt = m_time.PressedAt(mouse);
            m_pressSeen = true;
        } else if (watched == m_target->viewport()) {
            m_viewTookAt = mouse->pos();
            m_viewTook = true;
        }
    }

    void Note()
    {
        Poll();
        m_drawn.append(Look());
        JudgeStill(m_drawn.constLast());
        // Only the last moments matter: a press taken late is judged by the
        // looks when it was made.
        while (m_drawn.size() > 2 && m_drawn.at(1).at < Now() - UIScreenTime::LongestQueueMs - 4 * kSettleMs)
            m_drawn.removeFirst();
    }

    // The row that stood at that height unmoved for the settling time, or
    // empty when it changed within it.
    QString Settled(int y) const
    {
        const QString now = Look().At(y);
        const qint64 from = Now() - kSettleMs;
        for (auto it = m_drawn.crbegin(); it != m_drawn.crend(); ++it) {
            if (it->At(y) != now)
                return QString();
            if (it->at <= from)
                break;
        }
        return now;
    }

    // The press the view, or the button of a row in it, took at that point of
    // the viewport, if one did.
    void Took(const QPoint& inViewport, const QString& button = QString())
    {
        // One press reaches the view and perhaps a button in it.
        if (m_tookThisPress)
            return;
        const QString now = Look().At(inViewport.y());
        // A row whose visitor has gone stands for nothing until the next
        // layout: a press there acts on no one.
        if (now.startsWith(QLatin1Char('@')))
            return;
        m_tookThisPress = true;
        m_tookButton = button;
        m_took = now.isEmpty() ? QStringLiteral("-") : now;
        const int pointer = PointerY();
        if (now.isEmpty() || Look().At(pointer) == now) {
            m_wrong = Settled(inViewport.y()).isEmpty();
            return;
        }
        // Not the row under the pointer now: the press went on to the row
        // it was aimed at, which must have stood there when the hand pressed.
        const qint64 pressedAt = m_pressSeen ? m_pressAt : -1;
        const MovedPress verdict = MovedPress::Judge(m_drawn, pointer, pressedAt, RowsWhoOf(now), kSettleMs);
        m_wrong = !verdict.right;
        Tell(QStringLiteral("press moved took=%1 at y=%2 pointer y=%3 there %4 ms ago=%5 wrong=%6")
                 .arg(now)
                 .arg(inViewport.y())
                 .arg(pointer)
                 .arg(m_pressSeen ? QString::number(Now() - m_pressAt) : QStringLiteral("?"))
                 .arg(verdict.there)
                 .arg(m_wrong ? 1 : 0));
    }

    // The height in the viewport the hand pressed at: where the window
    // system's press was, else where the pointer is.
    int PointerY() const
    {
        const QPoint global = m_pressSeen ? m_pressSpot : QCursor::pos();
        return m_target->viewport()->mapFromGlobal(global).y();
    }

    // Where the view took the press it reports, else where the pointer is.
    QPoint ViewTookAt() const
    {
        return m_viewTook ? m_viewTookAt : m_target->viewport()->mapFromGlobal(QCursor::pos());
    }

    bool Find()
    {
        if (m_view == QLatin1String("chats")) {
            if (auto* standard = FindShown<UIChatTreePanel>())
                m_target = standard;
            else if (auto* merchants = FindShown<UIWSChatTreePanel>())
                m_target = merchants;
        } else if (m_view == QLatin1String("tree")) {
            m_target = FindShown<UIContactTreePanel>();
        } else if (m_view == QLatin1String("visitors")) {
            if (!m_asked) {
                QWidget* window = FindShown<MerchantsEditionMainWnd>();
                auto* nav = window ? window->findChild<QToolButton*>(QStringLiteral("m_monitorVisitorBtn")) : nullptr;
                if (!nav || !nav->isVisible())
                    return false;
                MoveTo(nav->mapToGlobal(nav->rect().center()));
                Click(1);
                m_asked = true;
                return false;
            }
            m_target = FindShown<UIMonitorVisitorTableView>();
        } else {
            FindOtherView();
        }
        if (!m_target || !m_target->isVisible())
            return false;
        connect(m_target->model(), &QAbstractItemModel::rowsInserted, this, &RowsHand::Inserted);
        if (UIPointerHold* hold = ViewHold())
            connect(hold, &UIPointerHold::S_Release, this, [this] { m_releasedAt = Now(); });
        connect(m_target, &QAbstractItemView::pressed, this, [this] { Took(ViewTookAt()); });
        connect(m_target, &QAbstractItemView::doubleClicked, this, [this] { Took(ViewTookAt()); });
        // The hand sees each press before the program's press guard, which
        // may send it on moved; and its time is matched with the server's.
        qApp->removeEventFilter(this);
        qApp->installEventFilter(this);
        m_time.AfterShown();
        return true;
    }

    // What holds the view's rows still under a resting hand, if it has that.
    UIPointerHold* ViewHold() const
    {
        if (auto* standard = qobject_cast<UIChatTreePanel*>(m_target.data()))
            return standard->Hold()->Pointer();
        if (auto* merchants = qobject_cast<UIWSChatListPanelBase*>(m_target.data()))
            return merchants->Hold()->Pointer();
        if (auto* tree = qobject_cast<UIContactTreePanel*>(m_target.data()))
            return tree->Hold();
        return nullptr;
    }

    bool Chats() const { return m_view == QLatin1String("chats"); }
    bool Tree() const { return qobject_cast<UIContactTreePanel*>(m_target.data()) != nullptr; }
    // The tree still has the row of that key and kind ("key/type").
    bool InTree(const QString& who) const
    {
        auto* tree = qobject_cast<UIContactTreePanel*>(m_target.data());
        const int slash = who.lastIndexOf(QLatin1Char('/'));
        if (!tree || slash < 0)
            return false;
        const QTreeWidgetItem* item = tree->FindContactTreeItem(who.left(slash), who.mid(slash + 1).toInt());
        return item && item->treeWidget() == tree;
    }
    int Rows() const { return OtherView() ? OtherRows() : Chats() ? m_open.size() : m_here.size(); }

    // One change of the rows: a chat opens or ends, a visitor comes or leaves.
    void Churn()
    {
        if (m_sorts && qobject_cast<QTableView*>(m_target.data()) && m_random.bounded(3) == 0) {
            SortTable();
            return;
        }
        if (OtherView()) {
            ChurnOtherView();
            return;
        }
        QList<int>& rows = Chats() ? m_open : m_here;
        const int fewest = Chats() ? 3 : 12;
        const int most = Chats() ? 8 : 30;
        const bool add = rows.size() < fewest || (rows.size() < most && m_random.bounded(2) == 0);
        if (add) {
            const int k = ++m_named;
            rows.append(k);
            if (Chats()) {
                if (!Fire(QStringLiteral("c%1-opens").arg(k))) {
                    rows.removeLast();
                    return;
                }
                m_changedAt.insert(QStringLiteral("v%1").arg(k), Now());
                Fire(QStringLiteral("c%1-writes").arg(k));
                Expect(QStringLiteral("v%1").arg(k));
            } else {
                if (!Fire(QStringLiteral("arrive-%1").arg(k))) {
                    rows.removeLast();
                    return;
                }
                Expect(SiteVisitorWho(k));
            }
            return;
        }
        const int k = rows.takeAt(ChatToEnd(rows));
        if (Chats()) {
            Fire(QStringLiteral("c%1-ends").arg(k));
            Withdraw(QStringLiteral("v%1").arg(k));
            m_changedAt.insert(QStringLiteral("v%1").arg(k), Now());
            m_aimedEnded = m_aimedEnded || QStringLiteral("v%1").arg(k) == AimedVisitor();
        } else {
            Fire(QStringLiteral("leave-%1").arg(k));
            Withdraw(SiteVisitorWho(k));
        }
    }

    // A site visitor's row: the table's first cell, or the tree's visiting visitor.
    QString SiteVisitorWho(int k) const
    {
        return qobject_cast<QTableView*>(m_target.data()) ? QStringLiteral("w%1").arg(k) : QStringLiteral("w%1/12").arg(k);
    }

    // Where the row of that visitor is: its number, hidden or its place.
    QString Where(QListWidget* list, const QString& who) const
    {
        for (int i = 0; i < list->count(); ++i) {
            if (Who(list->model()->index(i, 0)) != who)
                continue;
            const QRect rect = list->visualItemRect(list->item(i));
            return QStringLiteral("%1:%2:%3,%4").arg(i).arg(list->isRowHidden(i) ? "hidden" : "shown").arg(rect.top()).arg(rect.height());
        }
        return QStringLiteral("none");
    }

    // A row the churn brings: the view is to have it and let it in.
    void Expect(const QString& who)
    {
        m_rows.insert(who, Arrival{Now()});
        m_brought.insert(who);
    }
    // Its chat ended or its visitor left first: nothing is awaited of it.
    void Withdraw(const QString& who) { m_rows.remove(who); }

    // The view's model took rows: when, by the program's clock; who they are
    // is read once the program is through with them (a list row gets its
    // widget just after).
    void Inserted(const QModelIndex& parent, int first, int last)
    {
        const qint64 at = Now();
        for (int row = first; row <= last; ++row)
            m_inserted.append({QPersistentModelIndex(m_target->model()->index(row, 0, parent)), at});
    }

    // Whether the view has the row, held back or shown, and whether it let
    // it in: shown in the list for the agent to see (not held back hidden,
    // nor an empty row; one above or below the rows in sight is in the list
    // as the agent scrolled it), a node in the tree, a row in the table.
    struct Standing
    {
        bool has = false;
        bool in = false;
    };
    Standing StandingOf(const QString& who, const QHash<QString, bool>& listed, const QSet<QString>& shown) const
    {
        if (auto* tree = qobject_cast<UIContactTreePanel*>(m_target.data())) {
            const int slash = who.lastIndexOf(QLatin1Char('/'));
            const QTreeWidgetItem* item = slash < 0 ? nullptr : tree->FindContactTreeItem(who.left(slash), who.mid(slash + 1).toInt());
            return {item != nullptr, item && item->treeWidget() == tree && !item->isHidden()};
        }
        if (qobject_cast<QListWidget*>(m_target.data()))
            return {listed.contains(who), listed.value(who)};
        return {shown.contains(who), shown.contains(who)};
    }

    // Notes when the view had each awaited row and when it let it in; what
    // the program does between two looks is read at the next.
    void Poll()
    {
        if (!m_target || m_polling)
            return;
        const QScopedValueRollback<bool> polling(m_polling, true);
        const qint64 now = Now();
        for (const auto& inserted : qAsConst(m_inserted)) {
            if (!inserted.first.isValid())
                continue;
            const auto row = m_rows.find(Who(inserted.first));
            if (row != m_rows.end() && row->arrivedAt < 0)
                Arrived(*row, row.key(), inserted.second);
        }
        m_inserted.clear();
        if (m_rows.isEmpty())
            return;
        QHash<QString, bool> listed;
        if (auto* list = qobject_cast<QListWidget*>(m_target.data())) {
            for (int i = 0; i < list->count(); ++i) {
                const QString who = Who(list->model()->index(i, 0));
                listed[who] = listed.value(who) || (!list->isRowHidden(i) && list->itemWidget(list->item(i)));
            }
        }
        const QSet<QString> shown = qobject_cast<QListWidget*>(m_target.data()) ? QSet<QString>() : InOtherView();
        for (auto it = m_rows.begin(); it != m_rows.end();) {
            const Standing standing = StandingOf(it.key(), listed, shown);
            if (it->arrivedAt < 0 && (standing.has || standing.in))
                Arrived(*it, it.key(), now);
            if (it->arrivedAt < 0 || !standing.in) {
                ++it;
                continue;
            }
            LetIn(it.key(), *it, now);
            it = m_rows.erase(it);
        }
    }

    void Arrived(Arrival& row, const QString& who, qint64 at)
    {
        row.arrivedAt = at;
        m_slowestWay = qMax(m_slowestWay, at - row.firedAt);
        const qint64 deadline = at + kJudgeMs;
        QTimer::singleShot(int(qMax<qint64>(0, deadline - Now())), Qt::PreciseTimer, this,
                           [this, who, deadline] { Judge(who, deadline); });
    }

    // The program's clock passed the row's deadline: the hold's timer has
    // had its turn, and the row is in unless the program kept it back.
    void Judge(const QString& who, qint64 deadline)
    {
        Poll();
        const auto row = m_rows.find(who);
        if (row == m_rows.end() || row->arrivedAt < 0 || row->arrivedAt + kJudgeMs != deadline || row->late)
            return;
        const qint64 now = Now();
        row->late = true;
        row->lateBy = now - deadline;
        ++m_late;
        auto* list = qobject_cast<QListWidget*>(m_target.data());
        Tell(QStringLiteral("late %1 %2 rows=%3 where=%4 way=%5")
                 .arg(who)
                 .arg(now - row->arrivedAt)
                 .arg(list ? list->count() : InOtherView().size())
                 .arg(list ? Where(list, who) : QStringLiteral("?"))
                 .arg(row->arrivedAt - row->firedAt)
             + HoldState());
    }

    // The row is in: its wait on the program's clock counts up to the moment
    // the program passed its deadline, beyond it only for a row still held then.
    void LetIn(const QString& who, const Arrival& row, qint64 at)
    {
        const qint64 waited = at - row.arrivedAt;
        const qint64 judged = row.late ? waited - row.lateBy : qMin<qint64>(waited, kJudgeMs);
        m_slowest = qMax(m_slowest, judged);
        m_slowestWaited = qMax(m_slowestWaited, waited);
        m_letIn.insert(who, at);
        if (row.late)
            Tell(QStringLiteral("overdue %1 let in after %2 ms").arg(who).arg(waited));
    }

    // Rows the view has not let in yet and not judged: the probe is not done
    // before each is one or the other.
    bool Awaiting() const
    {
        for (const Arrival& row : m_rows) {
            if (row.arrivedAt < 0 || !row.late)
                return true;
        }
        return false;
    }

    // Every press made: done once each row that came is let in or judged.
    void Finish()
    {
        Poll();
        if (Awaiting()) {
            if (!m_toldAwaiting) {
                m_toldAwaiting = true;
                QStringList awaited;
                for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
                    awaited << it.key() + (it->arrivedAt < 0 ? QStringLiteral(":not in the view") : QStringLiteral(":held"));
                Tell(QStringLiteral("awaiting %1").arg(awaited.join(QLatin1Char(' '))));
            }
            return;
        }
        Tell(QStringLiteral("all done presses=%1 took=%2 wrong=%3 late=%4 slid=%5 notopened=%6 released=%7 seed=%8 "
                            "slowest=%9 bound=%10 waited=%11 way=%12")
                 .arg(m_done)
                 .arg(m_tookCount)
                 .arg(m_wrongCount)
                 .arg(m_late)
                 .arg(m_slid)
                 .arg(m_notOpened)
                 .arg(m_released)
                 .arg(m_seed)
                 .arg(m_slowest)
                 .arg(kJudgeMs)
                 .arg(m_slowestWaited)
                 .arg(m_slowestWay));
        m_stage = Stage::Done;
        m_timer.stop();
    }

    void Aim()
    {
        if (m_done >= m_presses) {
            m_stage = Stage::Finish;
            Finish();
            return;
        }
        // A row in sight, at a random height of the part in sight: a row
        // partly scrolled out reaches past the list, onto what is above or
        // below it.
        OpenTreeGroups();
        const QRect area = m_target->viewport()->rect();
        const QVector<Band> bands = Aimable(InSight(Look().bands, area));
        if (bands.isEmpty()) {
            Churn();
            return;
        }
        const Band& band = bands.at(m_random.bounded(bands.size()));
        const int top = qMax(band.top, area.top());
        const int height = qMin(band.bottom, area.bottom()) - top + 1;
        m_aim = QPoint(area.left() + 8 + m_random.bounded(qMax(1, area.width() - 16)),
                       top + height / 4 + m_random.bounded(qMax(1, height / 2)));
        // A hand that comes from outside the list reaches it as the change
        // comes: the list cannot know yet that it rests there.
        m_cameIn = !HandOnRows();
        MoveTo(m_target->viewport()->mapToGlobal(m_aim));
        m_aimed = band.who + QLatin1Char('@') + QString::number(band.top);
        m_aimedRows = Rows(Look());
        m_aimedEnded = false;
        m_aimedAt = Now();
        m_still = m_aimed;
        m_stillRows = m_aimedRows;
        m_stillSince = m_aimedAt;
        m_stillDone = false;
        Churn();
        m_delay = m_random.bounded(m_span + 1);
        m_double = m_random.bounded(4) == 0;
        m_stage = Stage::Waiting;
        QTimer::singleShot(m_delay, Qt::PreciseTimer, this, [this] { PressNow(); });
    }

    void PressNow()
    {
        Poll();
        JudgeStill(Look());
        // What the press itself does to the rows is its own.
        m_stillDone = true;
        m_tookThisPress = false;
        m_pressSeen = false;
        m_viewTook = false;
        m_time.AfterShown();
        m_tookButton.clear();
        m_took = QStringLiteral("-");
        m_wrong = false;
        Click(m_double ? 2 : 1);
        if (m_takeLate)
            TakeLate();
        // What the press did is known once the program has taken the
        // releases from the window system and done what they started; a
        // press that never reaches the program's windows (another window
        // took it) is told after a while, as taken by nothing.
        m_releasesAwaited = m_double ? 2 : 1;
        const int round = ++m_round;
        QTimer::singleShot(ProbeScaled(5000), this, [this, round] { Pressed(round); });
    }

    // The press made, the program stays busy a while and draws its rows
    // moved up by one before it takes the press: the press is taken late.
    void TakeLate()
    {
        XSync(m_display, False);
        const qint64 until = Now() + kBusyMs;
        while (Now() < until) {
        }
        auto* table = qobject_cast<QTableView*>(m_target.data());
        const QModelIndex aimed = m_target->indexAt(m_aim);
        const int top = table ? table->rowAt(0) : -1;
        if (top < 0 || !aimed.isValid() || aimed.row() <= top) {
            Tell(QStringLiteral("late: no move"));
            return;
        }
        table->setRowHidden(top, true);
        m_target->viewport()->repaint();
        Tell(QStringLiteral("late: row %1 hidden above the row aimed at, %2").arg(top).arg(aimed.row()));
    }

    // The window system handed a release to one of the program's windows.
    void ReleaseTaken()
    {
        if (m_releasesAwaited <= 0 || --m_releasesAwaited > 0)
            return;
        const int round = m_round;
        QTimer::singleShot(ProbeScaled(150), this, [this, round] { Pressed(round); });
    }

    void Pressed(int round)
    {
        if (round != m_round || m_stage != Stage::Waiting)
            return;
        m_releasesAwaited = 0;
        ++m_done;
        m_tookCount += m_tookThisPress ? 1 : 0;
        m_wrongCount += m_tookThisPress && m_wrong ? 1 : 0;
        CheckOpened();
        Tell(QStringLiteral("press %1 delay=%2 %3 row=%4 took=%5 wrong=%6")
                 .arg(m_done)
                 .arg(m_delay)
                 .arg(m_double ? QStringLiteral("double") : QStringLiteral("single"), m_took)
                 .arg(m_tookThisPress ? 1 : 0)
                 .arg(m_tookThisPress && m_wrong ? 1 : 0));
        AnswerMessage();
        m_stage = Stage::Aim;
    }

    // A press on a row's button may bring up a message the agent answers
    // before his next press (closing a chat that goes on needs a right he
    // may not have): until then the window takes no press at all.
    void AnswerMessage()
    {
        if (QWidget* message = QApplication::activeModalWidget()) {
            Tell(QStringLiteral("answered a message \"%1\"").arg(message->windowTitle()));
            message->close();
        }
    }

    // Whether the rows told by Rows() had that one.
    static bool Drew(const QString& rows, const QString& who)
    {
        const QVector<QStringRef> drawn = rows.splitRef(QLatin1Char(','));
        for (const QStringRef& row : drawn) {
            if (row.left(row.lastIndexOf(QLatin1Char('@'))) == who)
                return true;
        }
        return false;
    }

    static QString Rows(const Drawing& drawing)
    {
        QStringList rows;
        for (const Band& band : drawing.bands)
            rows << band.who + QLatin1Char('@') + QString::number(band.top);
        return rows.join(QLatin1Char(','));
    }

    QString HoldState() const
    {
        UIChatListHold* hold = nullptr;
        if (auto* standard = qobject_cast<UIChatTreePanel*>(m_target.data()))
            hold = standard->Hold();
        else if (auto* merchants = qobject_cast<UIWSChatTreePanel*>(m_target.data()))
            hold = merchants->Hold();
        if (auto* tree = qobject_cast<UIContactTreePanel*>(m_target.data())) {
            const QScrollBar* bar = tree->verticalScrollBar();
            const UIScrollSlack* slack = UIScrollSlack::Of(tree);
            return QStringLiteral(" over=%1 holding=%2 resting=%3 bar=%4..%5:%6 under=%7")
                .arg(tree->Hold()->Over())
                .arg(tree->Hold()->Holding())
                .arg(slack && slack->Resting())
                .arg(bar->minimum())
                .arg(bar->maximum())
                .arg(bar->value())
                .arg(tree->viewport()->underMouse());
        }
        if (!hold)
            return QString();
        const QScrollBar* bar = m_target->verticalScrollBar();
        return QStringLiteral(" over=%1 holding=%2 bar=%3..%4:%5 under=%6")
            .arg(hold->Pointer()->Over())
            .arg(hold->Holding())
            .arg(bar->minimum())
            .arg(bar->maximum())
            .arg(bar->value())
            .arg(m_target->viewport()->underMouse());
    }

    // The visitor of the chat whose row the hand rests on.
    QString AimedVisitor() const { return m_aimed.section(QLatin1Char('@'), 0, 0); }

    // Which of the open chats ends: the one under the hand when asked.
    int ChatToEnd(const QList<int>& rows)
    {
        if (m_endAimed && Chats()) {
            const QString aimed = AimedVisitor();
            for (int i = 0; i < rows.size(); ++i) {
                if (QStringLiteral("v%1").arg(rows.at(i)) == aimed)
                    return i;
            }
        }
        return int(m_random.bounded(rows.size()));
    }

    // Where the pointer is, as the window system has it now, not as the
    // program was told: the rows of the view or something inside them.
    bool HandOnRows() const
    {
        const QWidget* at = QApplication::widgetAt(QCursor::pos());
        QWidget* rows = m_target->viewport();
        return at && (at == rows || rows->isAncestorOf(at));
    }

    // The row the hand rests on is still there, at the same height, unless
    // its own chat changed (an ended chat's row stays for 3 s from the end),
    // or a hold just let a new row in above a list at its top. Judged at
    // every paint and at the press, once a round.
    void JudgeStill(const Drawing& drawing)
    {
        if (m_stage != Stage::Waiting || m_stillDone || !(Chats() || Tree()) || m_still.isEmpty() || m_cameIn)
            return;
        // A window over the list, the page program's as well, has the hand
        // (a press there reaches no row): the list is not under it.
        if (!HandOnRows())
            return;
        const QString now = drawing.At(m_aim.y());
        if (now == m_still)
            return;
        const qint64 at = Now();
        if (HoldLetGo(drawing, at)) {
            ++m_released;
            Tell(QStringLiteral("released %1 -> %2 after %3 ms rows %4 -> %5")
                     .arg(m_still, now.isEmpty() ? QStringLiteral("-") : now)
                     .arg(at - m_stillSince)
                     .arg(m_stillRows, Rows(drawing)));
            // The row under the hand now holds still in turn.
            m_still = now;
            m_stillRows = Rows(drawing);
            m_stillSince = at;
            m_stillDone = now.isEmpty();
            return;
        }
        m_stillDone = true;
        // The row under the hand stood for no chat any more (its chat went
        // from the list): another may take its place.
        if (m_still.startsWith(QLatin1String("blank@")))
            return;
        const QString still = m_still.section(QLatin1Char('@'), 0, 0);
        // A tree row whose node left the tree: another may take its place.
        if (Tree() && !InTree(still))
            return;
        if (m_aimedEnded && still == AimedVisitor()) {
            if (at - m_changedAt.value(still) >= kEndedStayMs - 400)
                return;
        } else if (m_changedAt.contains(still) && m_changedAt.value(still) >= m_stillSince - kEndedStayMs - 500) {
            // Its chat opened or ended a moment before the hand came.
            return;
        }
        ++m_slid;
        const QString there = now.section(QLatin1Char('@'), 0, 0);
        Tell(QStringLiteral("slid %1 -> %2 after %3 ms ended=%4 rows %5 -> %6 released=%7 letin=%8")
                 .arg(m_still, now.isEmpty() ? QStringLiteral("-") : now)
                 .arg(at - m_stillSince)
                 .arg(m_aimedEnded ? 1 : 0)
                 .arg(m_stillRows, Rows(drawing))
                 .arg(m_releasedAt < 0 ? -1 : at - m_releasedAt)
                 .arg(m_letIn.contains(there) ? at - m_letIn.value(there) : -1)
                 + HoldState());
    }

    // The move under the hand is the release after a hold, as the program
    // did it: the view's hold has just ended, a row it has just let in shows
    // at or above the hand, and the view stands at its top. Just: within the
    // time a row may wait, on the program's clock.
    bool HoldLetGo(const Drawing& drawing, qint64 at) const
    {
        if (!ViewHold() || m_releasedAt < 0 || at - m_releasedAt > kJudgeMs)
            return false;
        const QScrollBar* bar = m_target->verticalScrollBar();
        if (bar->value() > bar->minimum())
            return false;
        for (const Band& band : drawing.bands) {
            const qint64 letIn = m_letIn.value(band.who, -1);
            const bool justIn = letIn >= 0 && at - letIn <= kJudgeMs;
            // In the tree a new row let in below the hand that only the room
            // above kept out of sight brings the view back to its own range.
            if (band.top > m_aim.y()) {
                if (Tree() && justIn)
                    return true;
                continue;
            }
            if (justIn)
                return true;
            // A new row whose chat ended while it was held is not awaited
            // any more, but comes in as new all the same.
            if (m_brought.contains(band.who) && !Drew(m_stillRows, band.who))
                return true;
            // In the tree a colleague's first watched chat comes in as his
            // node under 监控对话 as well, a row that was not there before.
            if (Tree() && !Drew(m_stillRows, band.who))
                return true;
        }
        return false;
    }

    // A press on an ended chat's row opens that chat; a press on the row's
    // close button closes it instead, and its row leaves the list.
    void CheckOpened()
    {
        if (!m_endAimed || !Chats() || !m_tookThisPress || !m_aimedEnded)
            return;
        const QString took = m_took.section(QLatin1Char('@'), 0, 0);
        if (took != AimedVisitor())
            return;
        QString current;
        QStringList rows;
        if (auto* standard = qobject_cast<UIChatTreePanel*>(m_target.data())) {
            current = standard->CurrentUserId();
            rows = standard->RowOrder();
        } else if (auto* merchants = qobject_cast<UIWSChatTreePanel*>(m_target.data())) {
            current = merchants->CurrentUserId();
            rows = merchants->RowOrder();
        }
        if (!m_tookButton.isEmpty()) {
            if (m_tookButton != QLatin1String("m_closeBtn") || !rows.contains(took))
                return;
            ++m_notOpened;
            Tell(QStringLiteral("not closed %1 rows=%2").arg(took, rows.join(QLatin1Char(','))));
            return;
        }
        if (current == took)
            return;
        ++m_notOpened;
        Tell(QStringLiteral("not opened %1 current=%2").arg(took, current));
    }

    void Tick()
    {
        if (!m_display) {
            Tell(QStringLiteral("no X display"));
            m_timer.stop();
            return;
        }
        // Now and then the server's time is matched again: the pair with the
        // shortest round trip is kept.
        if (m_target && ++m_ticks % 10 == 0)
            m_time.AfterShown();
        switch (m_stage) {
        case Stage::Find:
            if (Find())
                m_stage = Stage::Fill;
            return;
        case Stage::Fill:
            Poll();
            // A few rows first.
            if (Rows() < (OtherView() ? OtherRowsToStart() : Chats() ? 4 : 16)) {
                Churn();
                return;
            }
            Note();
            m_stage = Stage::Aim;
            return;
        case Stage::Aim:
            Poll();
            // A press on a recent chat brings the open chats up instead.
            if (m_target && !m_target->isVisible()) {
                ShowOtherView();
                return;
            }
            Aim();
            return;
        case Stage::Waiting:
            Poll();
            if (m_moving) {
                // The hand trembles over the row it aims at.
                m_wiggle = -m_wiggle;
                MoveTo(m_target->viewport()->mapToGlobal(m_aim + QPoint(m_wiggle == 0 ? 2 : m_wiggle, 0)));
            }
            return;
        case Stage::Finish:
            Finish();
            return;
        case Stage::Done:
            return;
        }
    }

    // The views beside the open chats, 实时访客 and the tree's visitors.
    bool OtherView() const { return m_view == QLatin1String("recent") || Monitor() || TreeGroup() != 0; }
    bool Monitor() const { return m_view == QLatin1String("monitorchats"); }
    // The node type of the tree rows the hand aims at, 0 for another view.
    int TreeGroup() const
    {
        if (m_view == QLatin1String("queue"))
            return 2;
        if (m_view == QLatin1String("monitored"))
            return 5;
        if (m_view == QLatin1String("colleagues"))
            return 8;
        return 0;
    }

    // A tree row by its key and kind: one visitor or colleague may have rows
    // in several groups.
    static QString TreeWho(const UIContactTreeItemData* row)
    {
        return row->GetKey().isEmpty() ? QString() : row->GetKey() + QLatin1Char('/') + QString::number(row->GetNodeType());
    }

    void FindOtherView()
    {
        if (m_view == QLatin1String("recent"))
            m_target = FindShown<UIWSRecentChatTreePanel>();
        else if (Monitor())
            m_target = FindShown<UIMonitorChatTableView>();
        else
            m_target = FindShown<UIContactTreePanel>();
        if (m_target && !m_target->isVisible())
            ShowOtherView();
    }

    // The button that brings the view up, pressed as the agent does.
    void ShowOtherView()
    {
        const char* name = m_view == QLatin1String("recent") ? "m_recentListBtn" : Monitor() ? "m_monitorChatBtn" : nullptr;
        QWidget* window = FindShown<MerchantsEditionMainWnd>();
        auto* button = window && name ? window->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
        if (!button || !button->isVisible() || (m_shownAsked >= 0 && Now() - m_shownAsked < ProbeScaled(500)))
            return;
        MoveTo(button->mapToGlobal(button->rect().center()));
        Click(1);
        m_shownAsked = Now();
    }

    int OtherRows() const
    {
        if (m_view == QLatin1String("recent"))
            return m_open.size();
        if (TreeGroup() == 2)
            return m_queued.size();
        if (TreeGroup() == 8)
            return m_queued.size() + m_watched.size();
        return m_watched.size();
    }
    int OtherRowsToStart() const { return Monitor() ? 8 : 4; }

    // One change in the view: for the colleagues the rows above them move.
    void ChurnOtherView()
    {
        const int pick = m_random.bounded(3);
        if (m_view == QLatin1String("recent")) {
            // A new chat goes on top, a written one moves there, an ended one stays.
            if (m_open.size() < 3 || (pick == 0 && m_open.size() < 8))
                OpenOwnChat();
            else if (pick == 1)
                EndOwnChat();
            else
                Fire(QStringLiteral("c%1-writes").arg(m_open.at(m_random.bounded(m_open.size()))));
        } else if (Monitor()) {
            if (m_watched.size() < 6 || (pick != 0 && m_watched.size() < 20))
                OpenWatchedChat();
            else
                EndWatchedChat();
        } else if (TreeGroup() == 2) {
            if (m_queued.size() < 3 || (pick != 0 && m_queued.size() < 10))
                QueueJoins();
            else
                QueueLeaves();
        } else if (TreeGroup() == 5) {
            if (m_watched.size() < 3 || (pick != 0 && m_watched.size() < 10))
                OpenWatchedChat();
            else
                EndWatchedChat();
        } else if (pick == 0) {
            ChangePresence();
        } else if (pick == 1) {
            if (m_queued.size() < 4 && m_random.bounded(2) == 0)
                QueueJoins();
            else if (!m_queued.isEmpty())
                QueueLeaves();
        } else if (m_watched.size() < 4 && m_random.bounded(2) == 0) {
            OpenWatchedChat();
        } else if (!m_watched.isEmpty()) {
            EndWatchedChat();
        }
    }

    void OpenOwnChat()
    {
        const int k = ++m_named;
        if (!Fire(QStringLiteral("c%1-opens").arg(k)))
            return;
        m_open.append(k);
        Fire(QStringLiteral("c%1-writes").arg(k));
        Expect(QStringLiteral("v%1").arg(k));
    }
    void EndOwnChat()
    {
        const int k = m_open.takeAt(m_random.bounded(m_open.size()));
        Fire(QStringLiteral("c%1-ends").arg(k));
    }
    QString WatchedWho(int k) const
    {
        return Monitor() ? QStringLiteral("mc%1").arg(k) : QStringLiteral("m%1/5").arg(k);
    }
    void OpenWatchedChat()
    {
        const int k = ++m_named;
        if (!Fire(QStringLiteral("mc%1-opens").arg(k)))
            return;
        m_watched.append(k);
        Fire(QStringLiteral("mc%1-writes").arg(k));
        Expect(WatchedWho(k));
    }
    void EndWatchedChat()
    {
        const int k = m_watched.takeAt(m_random.bounded(m_watched.size()));
        Fire(QStringLiteral("mc%1-ends").arg(k));
        Withdraw(WatchedWho(k));
    }
    void QueueJoins()
    {
        const int k = ++m_named;
        if (!Fire(QStringLiteral("q%1-joins").arg(k)))
            return;
        m_queued.append(k);
        Expect(QStringLiteral("q%1/2").arg(k));
    }
    void QueueLeaves()
    {
        const int k = m_queued.takeAt(m_random.bounded(m_queued.size()));
        Fire(QStringLiteral("q%1-leaves").arg(k));
        Withdraw(QStringLiteral("q%1/2").arg(k));
    }
    void ChangePresence()
    {
        Fire(QStringLiteral("p%1-%2").arg(8002 + m_random.bounded(6)).arg(1 + m_random.bounded(4)));
    }
    // The agent sorts by the visitor, the time or the counts of lines.
    void SortTable()
    {
        static const QVector<int> chatColumns = {2, 8, 9, 10};
        static const QVector<int> visitorColumns = {1, 7};
        const QVector<int>& columns = Monitor() ? chatColumns : visitorColumns;
        auto* table = qobject_cast<QTableView*>(m_target.data());
        if (table)
            table->sortByColumn(columns.at(m_random.bounded(columns.size())),
                                m_random.bounded(2) ? Qt::AscendingOrder : Qt::DescendingOrder);
    }

    // The agent opens the groups, departments and colleagues the tree shows
    // closed: a double press on a group closes it.
    void OpenTreeGroups()
    {
        auto* tree = qobject_cast<UIContactTreePanel*>(m_target.data());
        if (!tree)
            return;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if ((*it)->childCount() > 0 && !(*it)->isExpanded()) {
                tree->expandAll();
                return;
            }
        }
    }

    // The rows of the case's group in sight, or all of them.
    QVector<Band> Aimable(const QVector<Band>& bands) const
    {
        if (TreeGroup() == 0)
            return bands;
        const QString kind = QLatin1Char('/') + QString::number(TreeGroup());
        QVector<Band> mine;
        for (const Band& band : bands) {
            if (band.who.endsWith(kind))
                mine.append(band);
        }
        return mine;
    }

    // The rows with enough of them in sight to aim at.
    static QVector<Band> InSight(const QVector<Band>& bands, const QRect& area)
    {
        constexpr int kLeast = 8;
        QVector<Band> seen;
        for (const Band& band : bands) {
            if (qMin(band.bottom, area.bottom()) - qMax(band.top, area.top()) + 1 >= kLeast)
                seen.append(band);
        }
        return seen;
    }

    // Who is in the view for the agent to find, in sight or scrolled to.
    QSet<QString> InOtherView() const
    {
        QSet<QString> in;
        if (auto* tree = qobject_cast<UIContactTreePanel*>(m_target.data())) {
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                const UIContactTreeItemData* row = tree->RowOf(*it);
                if (row && !(*it)->isHidden())
                    in.insert(TreeWho(row));
            }
        } else if (auto* table = qobject_cast<QTableView*>(m_target.data())) {
            for (int row = 0; row < table->model()->rowCount(); ++row) {
                if (!table->isRowHidden(row))
                    in.insert(table->model()->index(row, 0).data().toString());
            }
        }
        return in;
    }

    void MoveTo(const QPoint& at)
    {
        XTestFakeMotionEvent(m_display, -1, at.x(), at.y(), CurrentTime);
        XFlush(m_display);
    }
    void Click(int times)
    {
        for (int i = 0; i < times; ++i) {
            XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
            XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        }
        XFlush(m_display);
    }

    Display* m_display;
    QTimer m_timer;
    QRandomGenerator m_random;
    quint32 m_seed = 0;
    QString m_view;
    int m_presses = 1;
    int m_span = 3000;
    bool m_moving = false;
    bool m_sorts = false;
    bool m_asked = false;
    Stage m_stage = Stage::Find;
    QPointer<QAbstractItemView> m_target;
    QList<Drawing> m_drawn;
    QList<int> m_open;
    QList<int> m_here;
    QList<int> m_watched;
    QList<int> m_queued;
    qint64 m_shownAsked = -1;
    // Rows awaited and not let in yet, by who they are.
    QHash<QString, Arrival> m_rows;
    // Rows the view's model took, and when, until the next look names them.
    QVector<QPair<QPersistentModelIndex, qint64>> m_inserted;
    // When rows were let in, for the hand's row to tell the release.
    QHash<QString, qint64> m_letIn;
    // Every row the churn brought.
    QSet<QString> m_brought;
    bool m_polling = false;
    bool m_toldAwaiting = false;
    int m_named = 0;
    QPoint m_aim;
    int m_wiggle = 2;
    int m_delay = 0;
    bool m_double = false;
    bool m_tookThisPress = false;
    QString m_tookButton;
    bool m_wrong = false;
    QString m_took;
    int m_done = 0;
    int m_tookCount = 0;
    int m_wrongCount = 0;
    int m_late = 0;
    // The longest a row waited in the view on the program's clock, judged
    // (see LetIn); as it went by; and from the event to the view.
    qint64 m_slowest = 0;
    qint64 m_slowestWaited = 0;
    qint64 m_slowestWay = 0;
    int m_released = 0;
    // The row the hand rests on ("who@top"), since when, and whether its chat ended.
    QString m_aimed;
    QString m_aimedRows;
    // The row that is to hold still under the hand ("who@top"), the rows
    // then, since when, and whether its round is judged; when the view's
    // hold last let its rows go.
    QString m_still;
    QString m_stillRows;
    qint64 m_stillSince = 0;
    bool m_stillDone = true;
    // The releases of the press not yet taken by the program, and the press's round.
    int m_releasesAwaited = 0;
    int m_round = 0;
    qint64 m_releasedAt = -1;
    qint64 m_aimedAt = 0;
    bool m_aimedEnded = false;
    bool m_cameIn = false;
    bool m_endAimed = false;
    QHash<QString, qint64> m_changedAt;
    int m_slid = 0;
    int m_notOpened = 0;
    // The press the hand made this round: where and when (program's clock),
    // whether the window system handed it over, and where the view took it.
    UIScreenTime m_time;
    QPoint m_pressSpot;
    qint64 m_pressAt = 0;
    bool m_pressSeen = false;
    QPoint m_viewTookAt;
    bool m_viewTook = false;
    int m_ticks = 0;
    // TV_ROWS_LATE: each press is taken late, after a move of the rows.
    bool m_takeLate = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    RowsHand hand;
    return ClientStartup::Run(&app);
}
