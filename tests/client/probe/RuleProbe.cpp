// The client program with a hand that tries one rule of rows under the hand
// (TV_RULE_CASE) with the real pointer (XTest on the client's X display), and
// reads what the X server shows under it. Times are on the program's clock.
//
// - "still": edition 4's 实时访客 table. The hand rests on the fourth row while
//   the visitor of the top row leaves; the pixels beside the pointer must not
//   change ("rule probe: still moved=<0|1>"). Then the hand presses 邀请 in
//   its row: the invitation is for the visitor it rested on ("rule probe:
//   still invited=<vid> rested=<vid>").
// - "queued": the same table; the visitor under the resting hand leaves. As
//   soon as the screen shows the next row there, the hand presses that row's
//   邀请, and the program's thread stays busy for 650 ms before it takes the
//   press, as on a loaded machine: the press was made within 400 ms of the
//   change on the screen and must invite no one ("rule probe: queued
//   invited=<vid|none> delay=<ms from the change seen to the press>
//   premise=<refuse|act|either> pressedon=<vid>"): premise is what the
//   program's press guard made of the spot around the press, on its own clock
//   (a loaded machine may make the hand slower than the settling time).
// - "arrivals": the open chats of either window style (TV_RULE_MERCHANTS=1
//   for edition 4). The hand rests on the third row at the list's top while
//   a chat opens, then while it moves a pixel or two every 50 ms while
//   another opens: "rule probe: arrival <vid> shown=<ms> held=<0|1>
//   letin=<n>" when the new row first shows in the list's viewport, or "...
//   shown=never" after 20 s: held tells whether the list's hold was holding
//   as the row came, letin which of the hold's releases from then on let it
//   in (1: the first; 0: none, it came in free; -1: it was not let in). Then
//   the hand leaves the list: "rule probe: left top=<0|1> first=<vid>" tells
//   whether the list stands at its top and whose row is first.
// - "ended": edition 4's open chats. The agent opens the third chat and rests
//   the hand on its row; another chat comes, and the open chat ends 700 ms
//   before the hold lets the new chat in. "rule
//   probe: ended stayed=<ms|all>" tells how long after the end the ended
//   row stood in its place (in sight, the same chat below it), up to 3 s,
//   and a press 600 ms after the end "opened=<vid>" the chat it opened.
// - "blank": edition 4's 实时访客 table; the agent clicks the second row, then
//   presses the blank place below the rows: "rule probe: blank
//   selected=<vid|none> clicked=<n>" tells whose row is selected afterwards
//   and how many rows the blank press reported.
// - "endedchurn": edition 4's open chats, in rounds. The agent opens a chat
//   whose row the hand rests on; chats come and other chats end around it,
//   then the open chat ends, and others end while its row stays. "rule
//   probe: endedchurn round <n> opened=<vid> rested=<vid> stayed=<ms|all>"
//   tells how long its row stood in place after the end (looked at up to
//   200 ms before the 3 s), where a chat that came in above a list at its
//   top showing, and moving it, is no leaving ("arrivalshown=<n>"); all along, and at every release of held rows,
//   every row in the list shows once, at its own place: "rule probe:
//   endedchurn twice|missing|stale <vid> ..." when one did not for 150 ms.
//   TV_RULE_ROUNDS rounds (2), TV_RULE_SEED draws which chats end and when.
// - "wiggle": the open chats of either style (TV_RULE_MERCHANTS). The hand
//   moves 1 to 3 px every 50 ms on a row while another chat comes, ends or
//   is written in, and presses (once, or twice as a double press) once the
//   row drawn under it has stood still on the screen for 600 ms or more: "rule
//   probe: wiggle press <n>
//   kind=<single|double> aimed=<vid> opened=<vid|none> stood=<ms>
//   listed=<vid> after=<vid@ms|same>": aimed is the row drawn under the hand
//   as it pressed, listed the list's row there then, after the row that came
//   under the still trembling hand later, and when;
//   TV_RULE_PRESSES presses (8), TV_RULE_SEED draws the rows and changes.
// - "treeblank": the standard contact tree's colleagues' chats. The agent
//   chose a chat's row, rests the hand on another, whose chat ends: its
//   row stands blank under the hand. The hand presses the blank place 500 ms
//   later: "rule probe: treeblank before=<key> after=<key|none>
//   later=<key|none> selected=<key|none> clicked=<n>" tells
//   which row was current before the press, just after it, and once the
//   tree let its held rows go, and how many rows the press reported.
//
// The scenario has the chats "c<k>" of visitors "v<k>" ("c<k>-opens",
// "c<k>-ends") and the site visitors "w<k>" ("arrive-<k>", "leave-<k>").
// "rule probe: all done" ends every run.
#include "ProbeWidgets.h"

#include "ClientStartup.h"
#include "TvClock.h"
#include "TvprotoTesting.h"

#include "CommonSignalController.h"
#include "MChatItemData.h"
#include "MContactItemData.h"
#include "MerchantsEditionMainWnd.h"
#include "UIChatItemData.h"
#include "UIChatListHold.h"
#include "UIChatTreePanel.h"
#include "UIContactTreeItemData.h"
#include "UIContactTreePanel.h"
#include "UIPointerHold.h"
#include "UIMonitorVisitorTableView.h"
#include "UIPressGuard.h"
#include "UISingleton.h"
#include "UIWSChatRowBase.h"
#include "UIWSChatTreePanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QHash>
#include <QListWidget>
#include <QPointer>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <functional>

namespace {

constexpr int kTableRows = 8;
constexpr int kChats = 6;
constexpr int kButtonsColumn = 10;
constexpr int kBusyMs = 650;
// Only a row that never shows is waited for that long.
constexpr int kShowWaitMs = 20000;
constexpr int kEndedStayMs = 3000;
constexpr int kEndedRounds = 2;
constexpr int kWigglePresses = 8;
// A row drawn wrong for this long is one the agent sees.
constexpr int kSeenWrongMs = 150;

void Tell(const QString& text)
{
    ProbeTell("rule", text);
}

class RuleHand : public QObject
{
public:
    RuleHand()
        : m_display(XOpenDisplay(nullptr))
        , m_case(qEnvironmentVariable("TV_RULE_CASE"))
        , m_merchants(qEnvironmentVariableIntValue("TV_RULE_MERCHANTS") == 1
                      || (m_case != QLatin1String("arrivals") && m_case != QLatin1String("wiggle")
                          && m_case != QLatin1String("treeblank")))
        , m_random(qEnvironmentVariable("TV_RULE_SEED").toUInt())
    {
        connect(&m_timer, &QTimer::timeout, this, &RuleHand::Tick);
        m_timer.start(10);
        m_startedAt = TvClock::MonotonicMs();
    }
    ~RuleHand() override
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

private:
    // A step waits until its condition holds, then runs once.
    struct Step
    {
        std::function<bool()> ready;
        std::function<void()> run;
    };

    // On the program's one clock.
    qint64 Now() const { return TvClock::MonotonicMs() - m_startedAt; }

    void Then(std::function<bool()> ready, std::function<void()> run) { m_steps.append({std::move(ready), std::move(run)}); }
    void ThenAfter(int ms, std::function<void()> run)
    {
        auto due = std::make_shared<qint64>(-1);
        Then(
            [this, due, ms] {
                if (*due < 0)
                    *due = Now() + ms;
                return Now() >= *due;
            },
            std::move(run));
    }

    void Tick()
    {
        if (!m_started) {
            if (!Start())
                return;
            m_started = true;
        }
        if (m_watch)
            m_watch();
        while (!m_steps.isEmpty() && m_steps.first().ready()) {
            const Step step = m_steps.takeFirst();
            step.run();
        }
    }

    // ---- the screen ----

    // The pixels of a strip left of the pointer, where no tool tip comes.
    QByteArray Strip() const
    {
        const QPoint at = QCursor::pos();
        XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), at.x() - 60, at.y() - 8, 50, 12, AllPlanes,
                                  ZPixmap);
        if (!image)
            return QByteArray();
        QByteArray pixels;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 50; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                pixels.append(reinterpret_cast<const char*>(&pixel), 4);
            }
        }
        XDestroyImage(image);
        return pixels;
    }

    void MoveTo(const QPoint& at)
    {
        XTestFakeMotionEvent(m_display, -1, at.x(), at.y(), CurrentTime);
        XFlush(m_display);
    }
    void Click(int button = 1)
    {
        XTestFakeButtonEvent(m_display, button, True, CurrentTime);
        XTestFakeButtonEvent(m_display, button, False, CurrentTime);
        // The server has the press: its time stamp is now.
        XSync(m_display, False);
    }

    static bool Fire(const QString& name)
    {
        if (TvprotoTesting::FireEvent(name))
            return true;
        Tell(QStringLiteral("no event %1").arg(name));
        return false;
    }

    // Visitors the agent was asked to invite since the case began.
    QString Invited() const
    {
        QString invited = QStringLiteral("none");
        for (const TvprotoTesting::Command& command : TvprotoTesting::Commands().mid(m_firstCommand)) {
            if (command.name == QLatin1String("DoExecConversationCmd"))
                invited = command.Arg(QStringLiteral("visitorId"));
        }
        return invited;
    }

    void Done()
    {
        // A message box the invitation left open goes.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->isModal())
                top->close();
        }
        Tell(QStringLiteral("all done"));
        m_timer.stop();
    }

    // ---- the views ----

    bool Start()
    {
        if (m_case == QLatin1String("arrivals"))
            return StartArrivals();
        if (m_case == QLatin1String("ended"))
            return StartEnded();
        if (m_case == QLatin1String("endedchurn"))
            return StartEndedChurn();
        if (m_case == QLatin1String("wiggle"))
            return StartWiggle();
        if (m_case == QLatin1String("treeblank"))
            return StartTreeBlank();
        return StartTable();
    }

    QTableView* Table() const { return m_table; }
    QString VisitorAtRow(int row) const
    {
        return row >= 0 ? m_table->model()->index(row, 0).data(Qt::UserRole).toString() : QString();
    }
    QString VisitorUnderHand() const
    {
        const QModelIndex index = m_table->indexAt(m_table->viewport()->mapFromGlobal(QCursor::pos()));
        return index.isValid() ? VisitorAtRow(index.row()) : QString();
    }
    QPoint CellCenter(int row, int column) const
    {
        return m_table->viewport()->mapToGlobal(m_table->visualRect(m_table->model()->index(row, column)).center());
    }
    // The 邀请 button of the row at that height of the screen.
    QAbstractButton* InviteAt(int globalY) const
    {
        // At that height, a little inside the viewport's left edge, wherever the table stands on the screen.
        const QModelIndex index = m_table->indexAt(QPoint(5, m_table->viewport()->mapFromGlobal(QPoint(0, globalY)).y()));
        QWidget* cell = index.isValid() ? m_table->indexWidget(index.sibling(index.row(), kButtonsColumn)) : nullptr;
        return cell ? cell->findChild<QAbstractButton*>(QStringLiteral("m_inviteBtn")) : nullptr;
    }

    bool StartTable()
    {
        QWidget* window = FindShown<MerchantsEditionMainWnd>();
        auto* nav = window ? window->findChild<QToolButton*>(QStringLiteral("m_monitorVisitorBtn")) : nullptr;
        if (!nav || !nav->isVisible())
            return false;
        nav->click();
        m_firstCommand = TvprotoTesting::Commands().size();
        // A few rows leave a blank place below them.
        m_tableRows = m_case == QLatin1String("blank") ? 3 : kTableRows;
        for (int k = 1; k <= m_tableRows; ++k)
            Fire(QStringLiteral("arrive-%1").arg(k));
        Then(
            [this] {
                m_table = FindShown<UIMonitorVisitorTableView>();
                return m_table && m_table->isVisible() && m_table->model()->rowCount() >= m_tableRows;
            },
            [this] {
                // The agent scrolls 邀请 and 直接 into sight and rests beside them.
                m_table->scrollTo(m_table->model()->index(0, kButtonsColumn));
                MoveTo(CellCenter(qMin(3, m_tableRows - 1), kButtonsColumn - 1));
            });
        if (m_case == QLatin1String("still"))
            Still();
        else if (m_case == QLatin1String("queued"))
            Queued();
        else
            Blank();
        return true;
    }

    void Still()
    {
        ThenAfter(800, [this] {
            m_rested = VisitorUnderHand();
            m_strip = Strip();
            m_rows = m_table->model()->rowCount();
            Fire(QStringLiteral("leave-%1").arg(VisitorAtRow(0).mid(1)));
        });
        Then([this] { return m_table->model()->rowCount() < m_rows; }, [] {});
        ThenAfter(700, [this] {
            Tell(QStringLiteral("still moved=%1 under=%2 scrolled=%3")
                     .arg(Strip() != m_strip ? 1 : 0)
                     .arg(VisitorUnderHand())
                     .arg(m_table->verticalScrollBar()->value()));
            QAbstractButton* invite = InviteAt(QCursor::pos().y());
            if (invite)
                MoveTo(QPoint(invite->mapToGlobal(invite->rect().center()).x(), QCursor::pos().y()));
            else
                Tell(QStringLiteral("still no 邀请 in the row"));
        });
        ThenAfter(600, [this] {
            m_firstCommand = TvprotoTesting::Commands().size();
            Click();
        });
        ThenAfter(800, [this] {
            Tell(QStringLiteral("still invited=%1 rested=%2").arg(Invited(), m_rested));
            Done();
        });
    }

    void Queued()
    {
        ThenAfter(800, [this] {
            m_rested = VisitorUnderHand();
            m_strip = Strip();
            m_inviteX = -1;
            if (QAbstractButton* invite = InviteAt(QCursor::pos().y()))
                m_inviteX = invite->mapToGlobal(invite->rect().center()).x();
            m_firstCommand = TvprotoTesting::Commands().size();
            Fire(QStringLiteral("leave-%1").arg(m_rested.mid(1)));
            m_watch = [this] {
                if (Strip() == m_strip)
                    return;
                m_watch = nullptr;
                // The next row shows under the hand: it presses there at
                // once, and the program is held busy before it takes it.
                const qint64 seen = Now();
                const int y = QCursor::pos().y();
                const QPoint spot = m_table->viewport()->mapFromGlobal(QPoint(m_inviteX, y));
                m_pressedOn = VisitorUnderHand();
                // The guard's own judgement of the spot around the press, on
                // the program's clock: still unsettled after it, the press
                // came within the settling time; already settled before it,
                // it came after; else it may be either.
                const bool unsettledBefore = UIPressGuard::Unsettled(m_table, spot);
                MoveTo(QPoint(m_inviteX, y));
                Click();
                const bool unsettledAfter = UIPressGuard::Unsettled(m_table, spot);
                m_delay = int(Now() - seen);
                m_premise = unsettledAfter ? QStringLiteral("refuse")
                                           : unsettledBefore ? QStringLiteral("either") : QStringLiteral("act");
                while (Now() - seen < kBusyMs) {
                }
            };
        });
        Then([this] { return !m_watch; }, [] {});
        ThenAfter(1000, [this] {
            Tell(QStringLiteral("queued invited=%1 delay=%2 rested=%3 premise=%4 pressedon=%5")
                     .arg(Invited())
                     .arg(m_delay)
                     .arg(m_rested, m_premise, m_pressedOn));
            // The same press once the row stood reaches it: the first did
            // nothing because it was judged.
            m_firstCommand = TvprotoTesting::Commands().size();
            m_rested = VisitorUnderHand();
            Click();
        });
        ThenAfter(800, [this] {
            Tell(QStringLiteral("queued later invited=%1 under=%2").arg(Invited(), m_rested));
            Done();
        });
    }

    void Blank()
    {
        QObject::connect(UISingleton<CommonSignalController>::GetInstance(),
                         &CommonSignalController::S_OnClickMonitorVisitorItem, this, [this] { ++m_clicked; });
        ThenAfter(800, [this] {
            MoveTo(CellCenter(1, kButtonsColumn - 1));
            Click();
        });
        ThenAfter(800, [this] {
            m_clicked = 0;
            // Below the last row, in the table's blank place.
            const int last = m_table->model()->rowCount() - 1;
            const QRect lastRow = m_table->visualRect(m_table->model()->index(last, kButtonsColumn - 1));
            const QRect area = m_table->viewport()->rect();
            // Across, anywhere in sight: the table may have scrolled sideways
            // since the agent clicked the row.
            const int x = qBound(area.left() + 8, lastRow.center().x(), area.right() - 8);
            const QPoint blank(x, (lastRow.bottom() + area.bottom()) / 2);
            if (!area.contains(blank) || blank.y() <= lastRow.bottom()) {
                const QScrollBar* bar = m_table->verticalScrollBar();
                Tell(QStringLiteral("blank none below the rows: %1 rows, the last at %2..%3 in a viewport of %4, "
                                    "scrolled to %5 of %6..%7")
                         .arg(last + 1)
                         .arg(lastRow.top())
                         .arg(lastRow.bottom())
                         .arg(area.height())
                         .arg(bar->value())
                         .arg(bar->minimum())
                         .arg(bar->maximum()));
            }
            MoveTo(m_table->viewport()->mapToGlobal(blank));
        });
        ThenAfter(800, [this] { Click(); });
        ThenAfter(800, [this] {
            const QModelIndexList selected = m_table->selectionModel()->selectedRows(0);
            const QString who = selected.isEmpty() ? QStringLiteral("none") : VisitorAtRow(selected.first().row());
            Tell(QStringLiteral("blank selected=%1 clicked=%2 before=%3").arg(who).arg(m_clicked).arg(VisitorAtRow(1)));
            Done();
        });
    }

    // ---- the open chats ----

    QListWidget* List() const { return m_list; }
    QString Who(QListWidgetItem* item) const
    {
        QWidget* row = item ? m_list->itemWidget(item) : nullptr;
        if (auto* chat = qobject_cast<UIChatItemData*>(row))
            return chat->GetUserId();
        if (auto* chat = qobject_cast<UIWSChatRowBase*>(row))
            return chat->GetId();
        return QString();
    }
    QListWidgetItem* ItemOf(const QString& who) const
    {
        for (int i = 0; i < m_list->count(); ++i) {
            if (Who(m_list->item(i)) == who)
                return m_list->item(i);
        }
        return nullptr;
    }
    // The row is in the list's viewport, shown.
    bool InSight(const QString& who) const
    {
        QListWidgetItem* item = ItemOf(who);
        if (!item || m_list->isRowHidden(m_list->row(item)))
            return false;
        const QRect rect = m_list->visualItemRect(item);
        return rect.isValid() && rect.intersects(m_list->viewport()->rect());
    }
    QString UnderHand() const
    {
        return Who(m_list->itemAt(m_list->viewport()->mapFromGlobal(QCursor::pos())));
    }
    // The chat of the row widget the window shows under the pointer, and
    // where it stands on the screen: the list's model may be a step ahead of
    // what is drawn.
    QString DrawnUnderHand(QRect* place) const
    {
        for (QWidget* widget = QApplication::widgetAt(QCursor::pos()); widget && widget != m_list;
             widget = widget->parentWidget()) {
            QString who;
            if (auto* chat = qobject_cast<UIChatItemData*>(widget))
                who = chat->GetUserId();
            else if (auto* chat = qobject_cast<UIWSChatRowBase*>(widget))
                who = chat->GetId();
            else
                continue;
            *place = QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
            return who;
        }
        *place = QRect();
        return QString();
    }
    // The chat whose row is next below that one's, among the rows shown.
    QString ChatBelow(const QString& who) const
    {
        bool found = false;
        for (int i = 0; i < m_list->count(); ++i) {
            if (m_list->isRowHidden(i))
                continue;
            const QString here = Who(m_list->item(i));
            if (found && !here.isEmpty())
                return here;
            found = found || here == who;
        }
        return QString();
    }
    QString FirstInSight() const { return Who(m_list->itemAt(QPoint(5, 5))); }

    bool FindList()
    {
        if (m_merchants)
            m_list = FindShown<UIWSChatTreePanel>();
        else
            m_list = FindShown<UIChatTreePanel>();
        return m_list && m_list->isVisible();
    }

    void OpenChats(int from, int to)
    {
        for (int k = from; k <= to; ++k)
            Fire(QStringLiteral("c%1-opens").arg(k));
    }
    void WaitForRows(int rows)
    {
        Then(
            [this, rows] {
                int shown = 0;
                for (int i = 0; i < m_list->count(); ++i)
                    shown += Who(m_list->item(i)).startsWith(QLatin1Char('v')) && !m_list->isRowHidden(i) ? 1 : 0;
                return shown >= rows;
            },
            [] {});
    }
    void RestOnRow(int row)
    {
        Then([] { return true; },
             [this, row] {
                 const QRect rect = m_list->visualItemRect(m_list->item(row));
                 MoveTo(m_list->viewport()->mapToGlobal(QPoint(rect.center().x(), rect.center().y())));
             });
    }

    bool StartArrivals()
    {
        if (!FindList())
            return false;
        OpenChats(1, kChats);
        WaitForRows(kChats);
        RestOnRow(2);
        ThenAfter(800, [this] { Arrive(kChats + 1, false); });
        WaitShown(kChats + 1);
        ThenAfter(500, [this] { Arrive(kChats + 2, true); });
        WaitShown(kChats + 2);
        Then([] { return true; },
             [this] {
                 m_watch = nullptr;
                 // Away from the list, to the window's far side.
                 QWidget* window = m_list->window();
                 MoveTo(window->mapToGlobal(QPoint(window->width() - 5, window->height() / 2)));
             });
        ThenAfter(800, [this] {
            const QScrollBar* bar = m_list->verticalScrollBar();
            Tell(QStringLiteral("left top=%1 first=%2").arg(bar->value() == bar->minimum() ? 1 : 0).arg(FirstInSight()));
            Done();
        });
        return true;
    }

    // The arriving row is in the list: whether the hold was holding then.
    void NoteCame()
    {
        QListWidgetItem* item = ItemOf(m_arriving);
        if (m_came || !item)
            return;
        m_came = true;
        m_heldWhenCame = m_hold && m_hold->HasHeld();
        m_releasesWhenCame = m_releases;
        if (!m_list->isRowHidden(m_list->row(item)))
            m_letIn = 0;
    }
    // Counts the hold's releases and sees, as each one ends, whether it let the row in.
    void WatchTheHold()
    {
        if (m_hold)
            return;
        m_hold = m_list->findChild<UIPointerHold*>(QString(), Qt::FindDirectChildrenOnly);
        if (!m_hold)
            return;
        // Connected after the list's own: runs once the list has placed what it held.
        QObject::connect(m_hold, &UIPointerHold::S_Release, this, [this] {
            ++m_releases;
            NoteCame();
            QListWidgetItem* item = ItemOf(m_arriving);
            if (m_came && m_letIn < 0 && item && !m_list->isRowHidden(m_list->row(item)))
                m_letIn = m_releases - m_releasesWhenCame;
        });
    }

    void Arrive(int k, bool moving)
    {
        WatchTheHold();
        m_arriving = QStringLiteral("v%1").arg(k);
        m_arrivedAt = Now();
        m_shownAt = -1;
        m_came = false;
        m_heldWhenCame = false;
        m_letIn = -1;
        const QPoint rest = QCursor::pos();
        m_watch = [this, moving, rest] {
            NoteCame();
            if (m_shownAt < 0 && InSight(m_arriving))
                m_shownAt = Now();
            // A hand that moves a pixel or two every 50 ms, on its row.
            if (moving && (Now() / 50) % 2 != m_wiggle) {
                m_wiggle = int((Now() / 50) % 2);
                MoveTo(rest + QPoint(m_wiggle + 1, m_wiggle));
            }
        };
        Fire(QStringLiteral("c%1-opens").arg(k));
        // In the standard list a chat whose visitor wrote goes above the silent ones.
        if (!m_merchants)
            Fire(QStringLiteral("c%1-writes").arg(k));
    }
    void WaitShown(int k)
    {
        Then([this] { return m_shownAt >= 0 || Now() - m_arrivedAt > ProbeScaled(kShowWaitMs); },
             [this, k] {
                 Tell(QStringLiteral("arrival v%1 shown=%2 held=%3 letin=%4")
                          .arg(k)
                          .arg(m_shownAt >= 0 ? QString::number(m_shownAt - m_arrivedAt) : QStringLiteral("never"))
                          .arg(m_heldWhenCame ? 1 : 0)
                          .arg(m_letIn));
             });
    }

    // The chat each selection opens, in m_opened.
    void WatchOpened()
    {
        QObject::connect(UISingleton<CommonSignalController>::GetInstance(),
                         &CommonSignalController::S_OnChatItemSelectChanged, this,
                         [this](MChatItemData*, MChatItemData* current) {
                             m_opened = current ? current->GetUserId() : QStringLiteral("none");
                         });
    }

    bool StartEnded()
    {
        if (!FindList())
            return false;
        WatchOpened();
        OpenChats(1, kChats);
        WaitForRows(kChats);
        RestOnRow(2);
        ThenAfter(800, [this] {
            m_rested = UnderHand();
            Click();
        });
        // Another chat comes while the hand rests: the list holds it, and
        // lets it go when the hold's pause ends, 700 ms after the end.
        ThenAfter(200, [] { Fire(QStringLiteral("c%1-opens").arg(kChats + 1)); });
        ThenAfter(UIPointerHold::PauseMs - 700, [this] {
            m_endedAt = Now();
            m_stayed = -1;
            m_below = ChatBelow(m_rested);
            m_seen.clear();
            m_watch = [this] {
                const QString under = UnderHand();
                // In place: in sight, with the same chat below it; a chat
                // that came in above it may push it down.
                if (m_stayed < 0 && (!InSight(m_rested) || ChatBelow(m_rested) != m_below))
                    m_stayed = Now() - m_endedAt;
                if (m_seen.isEmpty() || !m_seen.last().endsWith(QLatin1Char(' ') + under)) {
                    if (!m_seen.isEmpty())
                        m_underSince = Now();
                    m_seen << QStringLiteral("%1 %2").arg(Now() - m_endedAt).arg(under.isEmpty() ? QStringLiteral("-") : under);
                }
            };
            m_underSince = -1;
            Fire(QStringLiteral("c%1-ends").arg(m_rested.mid(1)));
        });
        ThenAfter(600, [this] {
            m_opened.clear();
            // A loaded machine may run this step late, after the hold let
            // the new chat in above: then the row under the hand had just
            // moved when it pressed.
            m_pressedOn = UnderHand();
            m_pressStood = m_underSince < 0 ? -1 : Now() - m_underSince;
            Click();
        });
        Then([this] { return Now() - m_endedAt >= kEndedStayMs - 200; },
             [this] {
                 m_watch = nullptr;
                 Tell(QStringLiteral("ended stayed=%1 opened=%2 rested=%3 pressedon=%4 stood=%5 under=%6")
                          .arg(m_stayed < 0 ? QStringLiteral("all") : QString::number(m_stayed))
                          .arg(m_opened.isEmpty() ? QStringLiteral("none") : m_opened, m_rested,
                               m_pressedOn.isEmpty() ? QStringLiteral("-") : m_pressedOn)
                          .arg(m_pressStood)
                          .arg(m_seen.join(QLatin1Char(','))));
                 Done();
             });
        return true;
    }


    // ---- an open chat ending among others ----

    // Every row in sight shows once, at its own place: the problems seen now.
    QStringList DrawnWrong() const
    {
        QStringList wrong;
        const QRect area = m_list->viewport()->rect();
        QHash<QString, int> seen;
        const QList<QWidget*> rows = m_list->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget* row : rows) {
            auto* chat = qobject_cast<UIWSChatRowBase*>(row);
            if (!chat || !row->isVisible() || !row->geometry().intersects(area) || chat->GetId().isEmpty())
                continue;
            ++seen[chat->GetId()];
            // The row drawn there is the list's row at that place.
            QListWidgetItem* item = m_list->itemAt(row->geometry().center());
            if (!item || m_list->itemWidget(item) != row)
                wrong << QStringLiteral("stale %1 at %2").arg(chat->GetId()).arg(row->geometry().top());
        }
        for (auto it = seen.constBegin(); it != seen.constEnd(); ++it) {
            if (it.value() > 1)
                wrong << QStringLiteral("twice %1").arg(it.key());
        }
        for (int i = 0; i < m_list->count(); ++i) {
            QListWidgetItem* item = m_list->item(i);
            auto* chat = qobject_cast<UIWSChatRowBase*>(m_list->itemWidget(item));
            const QRect rect = m_list->visualItemRect(item);
            if (!chat || m_list->isRowHidden(i) || !rect.intersects(area))
                continue;
            if (!chat->isVisible() || chat->geometry().top() != rect.top())
                wrong << QStringLiteral("missing %1 at %2").arg(chat->GetId()).arg(rect.top());
        }
        return wrong;
    }

    // Tells each wrong drawing that lasted, once.
    void WatchDrawing()
    {
        const QStringList wrong = DrawnWrong();
        const qint64 now = Now();
        for (auto it = m_wrongSince.begin(); it != m_wrongSince.end();) {
            if (!wrong.contains(it.key()))
                it = m_wrongSince.erase(it);
            else
                ++it;
        }
        for (const QString& one : wrong) {
            const qint64 since = m_wrongSince.value(one, -1);
            if (since < 0) {
                m_wrongSince.insert(one, now);
            } else if (now - since >= kSeenWrongMs && !m_wrongTold.contains(one)) {
                m_wrongTold.insert(one);
                Tell(QStringLiteral("endedchurn %1 round %2 for %3 ms rows=%4")
                         .arg(one)
                         .arg(m_round)
                         .arg(now - since)
                         .arg(static_cast<UIWSChatTreePanel*>(m_list.data())->RowOrder().join(QLatin1Char(','))));
            }
        }
    }

    int OpenChatsUpTo(int count)
    {
        while (m_openChats.size() < count) {
            ++m_nextChat;
            if (!Fire(QStringLiteral("c%1-opens").arg(m_nextChat)))
                break;
            m_openChats.append(m_nextChat);
        }
        return m_openChats.size();
    }

    // A chat that ends, other than the one under the hand.
    void EndAnother()
    {
        QList<int> others;
        for (int k : qAsConst(m_openChats)) {
            if (QStringLiteral("v%1").arg(k) != m_rested)
                others.append(k);
        }
        if (others.isEmpty())
            return;
        const int k = others.at(int(m_random.bounded(others.size())));
        m_openChats.removeAll(k);
        Fire(QStringLiteral("c%1-ends").arg(k));
    }

    QRect RectOf(const QString& who) const
    {
        QListWidgetItem* item = ItemOf(who);
        return item && !m_list->isRowHidden(m_list->row(item)) ? m_list->visualItemRect(item) : QRect();
    }

    // A chat opened in this round shows above that height of a list at its top.
    bool ArrivalShownAbove(int top) const
    {
        const QScrollBar* bar = m_list->verticalScrollBar();
        if (bar->value() != bar->minimum())
            return false;
        for (int k = m_roundFirstChat; k <= m_nextChat; ++k) {
            const QRect rect = RectOf(QStringLiteral("v%1").arg(k));
            if (rect.isValid() && rect.bottom() < top && rect.bottom() >= 0)
                return true;
        }
        return false;
    }

    bool StartEndedChurn()
    {
        if (!FindList())
            return false;
        WatchOpened();
        // Held rows let go: they are looked at as they stand then, too.
        auto* panel = static_cast<UIWSChatTreePanel*>(m_list.data());
        QObject::connect(panel->Hold()->Pointer(), &UIPointerHold::S_Release, this,
                         [this] { QMetaObject::invokeMethod(this, [this] { WatchDrawing(); }, Qt::QueuedConnection); });
        OpenChatsUpTo(8);
        WaitForRows(8);
        Then([] { return true; }, [this] { m_watch = [this] { WatchDrawing(); }; });
        EndedRound();
        return true;
    }

    void EndedRound()
    {
        Then([] { return true; },
             [this] {
                 ++m_round;
                 OpenChatsUpTo(8);
                 m_roundFirstChat = m_nextChat + 1;
             });
        ThenAfter(1800, [this] {
            // The hand goes to the row of an open chat in sight, not the first.
            QStringList rows;
            for (int k : qAsConst(m_openChats)) {
                const QString who = QStringLiteral("v%1").arg(k);
                const QRect rect = RectOf(who);
                if (rect.isValid() && rect.top() > 0 && m_list->viewport()->rect().contains(rect))
                    rows << who;
            }
            m_rested = rows.isEmpty() ? QString() : rows.at(int(m_random.bounded(rows.size())));
            m_restTop = -1;
            if (!m_rested.isEmpty()) {
                m_restTop = RectOf(m_rested).top();
                MoveTo(m_list->viewport()->mapToGlobal(RectOf(m_rested).center()));
            }
        });
        ThenAfter(800, [this] {
            m_opened.clear();
            Click();
        });
        // Others come and end while the hand rests.
        // The open chat ends 700 to 1,000 ms after the new one came, inside
        // the hold's pause for it.
        ThenAfter(300, [this] { OpenChatsUpTo(m_openChats.size() + 1); });
        ThenAfter(int(m_random.bounded(UIPointerHold::PauseMs - 900)), [this] { EndAnother(); });
        ThenAfter(700, [this] {
            const QRect rect = RectOf(m_rested);
            m_endTop = rect.isValid() ? rect.top() : -1;
            m_endedAt = Now();
            m_stayed = -1;
            m_left.clear();
            // A loaded machine can run the steps above past the pause: the
            // new chat then came in above a list at its top first, moving the
            // row from under the hand, as it may.
            m_arrivalsShown = rect.isValid() && m_endTop != m_restTop && ArrivalShownAbove(m_endTop) ? 1 : 0;
            m_watch = [this] {
                WatchDrawing();
                if (Now() - m_endedAt >= kEndedStayMs - 200)
                    return;
                const QRect now = RectOf(m_rested);
                if (m_stayed < 0 && now.isValid() && now.top() != m_endTop && ArrivalShownAbove(now.top())) {
                    // A chat that came in above a list at its top shows after
                    // 1.5 s, and wins over the row under the hand.
                    m_endTop = now.top();
                    m_arrivalsShown += 1;
                }
                // Moved so, it need not be under the hand any more.
                const bool underHand = m_arrivalsShown > 0 || UnderHand() == m_rested;
                if (m_stayed < 0 && (!now.isValid() || now.top() != m_endTop || !underHand)) {
                    m_stayed = Now() - m_endedAt;
                    auto* panel = static_cast<UIWSChatTreePanel*>(m_list.data());
                    const QScrollBar* bar = m_list->verticalScrollBar();
                    m_left = QStringLiteral(" top=%1->%2 under=%3 over=%4 holding=%5 bar=%6..%7:%8 rows=%9")
                                 .arg(m_endTop)
                                 .arg(now.isValid() ? QString::number(now.top()) : QStringLiteral("none"))
                                 .arg(UnderHand())
                                 .arg(panel->Hold()->Pointer()->Over())
                                 .arg(panel->Hold()->Holding())
                                 .arg(bar->minimum())
                                 .arg(bar->maximum())
                                 .arg(bar->value())
                                 .arg(panel->RowOrder().join(QLatin1Char(',')));
                }
            };
            m_openChats.removeAll(m_rested.mid(1).toInt());
            Fire(QStringLiteral("c%1-ends").arg(m_rested.mid(1)));
        });
        ThenAfter(400 + int(m_random.bounded(1200)), [this] { EndAnother(); });
        ThenAfter(int(m_random.bounded(1000)), [this] { EndAnother(); });
        Then([this] { return Now() - m_endedAt >= kEndedStayMs + 1000; },
             [this] {
                 Tell(QStringLiteral("endedchurn round %1 opened=%2 rested=%3 stayed=%4")
                          .arg(m_round)
                          .arg(m_opened.isEmpty() ? QStringLiteral("none") : m_opened, m_rested)
                          .arg(m_stayed < 0 ? QStringLiteral("all") : QString::number(m_stayed) + m_left)
                      + QStringLiteral(" arrivalshown=%1").arg(m_arrivalsShown));
                 if (m_round < m_rounds) {
                     EndedRound();
                 } else {
                     m_watch = nullptr;
                     Done();
                 }
             });
    }

    // ---- a hand that trembles on a row ----

    bool StartWiggle()
    {
        if (!FindList())
            return false;
        WatchOpened();
        OpenChatsUpTo(kChats);
        WaitForRows(kChats);
        WigglePress();
        return true;
    }

    QString CurrentChat() const
    {
        if (auto* standard = qobject_cast<UIChatTreePanel*>(m_list.data()))
            return standard->CurrentUserId();
        if (auto* merchants = qobject_cast<UIWSChatTreePanel*>(m_list.data()))
            return merchants->CurrentUserId();
        return QString();
    }

    void WigglePress()
    {
        ThenAfter(300, [this] {
            // A row in sight whose chat is not the open one.
            QStringList rows;
            for (int i = 0; i < m_list->count(); ++i) {
                const QString who = Who(m_list->item(i));
                const QRect rect = RectOf(who);
                if (who.startsWith(QLatin1Char('v')) && who != CurrentChat() && rect.isValid()
                    && m_list->viewport()->rect().contains(rect))
                    rows << who;
            }
            m_rested = rows.isEmpty() ? QString() : rows.at(int(m_random.bounded(rows.size())));
            m_rest = m_rested.isEmpty() ? QCursor::pos() : m_list->viewport()->mapToGlobal(RectOf(m_rested).center());
            MoveTo(m_rest);
            m_stood = QRect();
            m_stoodSince = Now();
            m_clickAt = -1;
            m_cameAfter.clear();
            m_watch = [this] {
                // A hand that moves 1 to 3 px every 50 ms, about its spot.
                if ((Now() / 50) % 2 != m_wiggle) {
                    m_wiggle = int((Now() / 50) % 2);
                    const int step = 1 + int(m_random.bounded(3));
                    MoveTo(m_rest + QPoint(m_wiggle ? step : -step, m_wiggle ? -1 : 1));
                }
                // The row drawn under the hand and its place, since when they
                // stand; after the press the hand trembles on, and what comes
                // under it then was not what it pressed.
                QRect now;
                const QString under = DrawnUnderHand(&now);
                if (m_clickAt >= 0) {
                    if (under != m_aimed && m_cameAfter.isEmpty())
                        m_cameAfter = QStringLiteral("%1@%2").arg(under.isEmpty() ? QStringLiteral("none") : under)
                                      .arg(Now() - m_clickAt);
                    return;
                }
                if (under != m_rested || now != m_stood) {
                    m_rested = under;
                    m_stood = now;
                    m_stoodSince = Now();
                }
            };
            // Meanwhile another chat comes, ends or is written in.
            const int change = int(m_random.bounded(4));
            if (change == 0 && m_openChats.size() < 10)
                OpenChatsUpTo(m_openChats.size() + 1);
            else if (change == 1 && m_openChats.size() > 4)
                EndAnother();
            else
                Fire(QStringLiteral("c%1-writes").arg(m_openChats.at(int(m_random.bounded(m_openChats.size())))));
        });
        Then([this] { return m_rested.startsWith(QLatin1Char('v')) && Now() - m_stoodSince >= 600; },
             [this] {
                 m_opened.clear();
                 m_double = m_random.bounded(3) == 0;
                 m_delay = int(Now() - m_stoodSince);
                 m_before = Order();
                 // The row the screen showed under the hand as it pressed.
                 m_aimed = m_rested;
                 m_listed = UnderHand();
                 m_clickAt = Now();
                 Click();
                 if (m_double)
                     Click();
             });
        ThenAfter(700, [this] {
            ++m_pressed;
            Tell(QStringLiteral("wiggle press %1 kind=%2 aimed=%3 opened=%4 stood=%5 listed=%6 after=%7")
                     .arg(m_pressed)
                     .arg(m_double ? QStringLiteral("double") : QStringLiteral("single"), m_aimed,
                          m_opened.isEmpty() ? QStringLiteral("none") : m_opened)
                     .arg(m_delay)
                     .arg(m_listed.isEmpty() ? QStringLiteral("none") : m_listed,
                          m_cameAfter.isEmpty() ? QStringLiteral("same") : m_cameAfter)
                 + (m_opened == m_aimed ? QString()
                                        : QStringLiteral(" rows %1 -> %2").arg(m_before, Order())));
            m_watch = nullptr;
            if (m_pressed < m_presses)
                WigglePress();
            else
                Done();
        });
    }

    // The rows in sight, "<vid>@<top>", from the top.
    QString Order() const
    {
        QStringList rows;
        for (int i = 0; i < m_list->count(); ++i) {
            const QString who = Who(m_list->item(i));
            const QRect rect = RectOf(who);
            if (!who.isEmpty() && rect.isValid() && rect.intersects(m_list->viewport()->rect()))
                rows << QStringLiteral("%1@%2").arg(who).arg(rect.top());
        }
        return rows.join(QLatin1Char(','));
    }

    // ---- the blank place a colleague's chat leaves in the tree ----

    QString TreeWho(QTreeWidgetItem* item) const
    {
        const UIContactTreeItemData* row = item ? static_cast<UIContactTreePanel*>(m_tree.data())->RowOf(item) : nullptr;
        return row ? row->GetKey() : QStringLiteral("none");
    }
    QTreeWidgetItem* WatchedChatRow(const QString& key) const
    {
        return static_cast<UIContactTreePanel*>(m_tree.data())->FindContactTreeItem(key, 5);
    }

    bool StartTreeBlank()
    {
        m_tree = FindShown<UIContactTreePanel>();
        if (!m_tree || !m_tree->isVisible())
            return false;
        QObject::connect(UISingleton<CommonSignalController>::GetInstance(),
                         &CommonSignalController::S_OnContactSingleClick, this, [this] { ++m_clickedRows; });
        QObject::connect(UISingleton<CommonSignalController>::GetInstance(),
                         &CommonSignalController::S_OnContactDoubleClick, this, [this] { ++m_clickedRows; });
        for (int k = 1; k <= kChats; ++k)
            Fire(QStringLiteral("mc%1-opens").arg(k));
        Then(
            [this] {
                m_tree->expandAll();
                for (int k = 1; k <= kChats; ++k) {
                    QTreeWidgetItem* item = WatchedChatRow(QStringLiteral("m%1").arg(k));
                    if (!item || !m_tree->visualItemRect(item).isValid())
                        return false;
                }
                return true;
            },
            [this] {
                // The agent chose one chat's row.
                m_tree->setCurrentItem(WatchedChatRow(QStringLiteral("m1")));
            });
        ThenAfter(800, [this] {
            // The hand rests on another, whose chat ends.
            m_before = TreeWho(m_tree->currentItem());
            QTreeWidgetItem* item = WatchedChatRow(QStringLiteral("m3"));
            m_rested = TreeWho(item);
            MoveTo(m_tree->viewport()->mapToGlobal(m_tree->visualItemRect(item).center()));
        });
        ThenAfter(800, [] {
            Fire(QStringLiteral("mc3-ends"));
        });
        Then([this] { return !WatchedChatRow(QStringLiteral("m3")); }, [] {});
        ThenAfter(500, [this] {
            m_clickedRows = 0;
            Click();
        });
        ThenAfter(300, [this] { m_after = TreeWho(m_tree->currentItem()); });
        // The tree lets its held rows go 1.5 s after the change; a while more.
        ThenAfter(2200, [this] {
            const QTreeWidgetItem* current = m_tree->currentItem();
            const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
            Tell(QStringLiteral("treeblank before=%1 after=%2 later=%3 selected=%4 clicked=%5 under=%6")
                     .arg(m_before, m_after, TreeWho(const_cast<QTreeWidgetItem*>(current)),
                          selected.isEmpty() ? QStringLiteral("none") : TreeWho(selected.first()))
                     .arg(m_clickedRows)
                     .arg(TreeWho(m_tree->itemAt(m_tree->viewport()->mapFromGlobal(QCursor::pos())))));
            Done();
        });
        return true;
    }

    Display* m_display;
    QString m_case;
    bool m_merchants;
    QTimer m_timer;
    qint64 m_startedAt = 0;
    QRandomGenerator m_random;
    QPointer<QTreeWidget> m_tree;
    // The chats open, by number, and the next to open.
    QList<int> m_openChats;
    int m_nextChat = 0;
    int m_round = 0;
    qint64 m_endTop = 0;
    qint64 m_restTop = -1;
    // A wrong drawing of the rows since when, told once.
    QHash<QString, qint64> m_wrongSince;
    QSet<QString> m_wrongTold;
    QRect m_stood;
    qint64 m_stoodSince = 0;
    int m_pressed = 0;
    // TV_RULE_ROUNDS rounds of an open chat ending.
    int m_rounds = qEnvironmentVariableIsSet("TV_RULE_ROUNDS") ? qEnvironmentVariableIntValue("TV_RULE_ROUNDS")
                                                                : kEndedRounds;
    // TV_RULE_PRESSES presses of the trembling hand.
    int m_presses = qEnvironmentVariableIsSet("TV_RULE_PRESSES") ? qEnvironmentVariableIntValue("TV_RULE_PRESSES")
                                                                  : kWigglePresses;
    QPoint m_rest;
    int m_clickedRows = 0;
    QString m_before;
    QString m_after;
    // How the ended row left, when it did.
    QString m_left;
    int m_arrivalsShown = 0;
    // The chats opened since the round began.
    int m_roundFirstChat = 0;
    bool m_started = false;
    QList<Step> m_steps;
    std::function<void()> m_watch;
    QPointer<QTableView> m_table;
    QPointer<QListWidget> m_list;
    QByteArray m_strip;
    QString m_rested;
    QString m_opened;
    QString m_arriving;
    QStringList m_seen;
    QString m_below;
    bool m_double = false;
    int m_rows = 0;
    int m_tableRows = kTableRows;
    int m_inviteX = -1;
    int m_delay = -1;
    QString m_premise;
    QString m_pressedOn;
    int m_clicked = 0;
    int m_firstCommand = 0;
    int m_wiggle = 0;
    // The trembling hand's press: the row drawn under it, the list's row
    // there, when it pressed, and what came under it after.
    QString m_aimed;
    QString m_listed;
    qint64 m_clickAt = -1;
    QString m_cameAfter;
    qint64 m_arrivedAt = 0;
    qint64 m_shownAt = -1;
    QPointer<UIPointerHold> m_hold;
    int m_releases = 0;
    int m_releasesWhenCame = 0;
    int m_letIn = -1;
    bool m_came = false;
    bool m_heldWhenCame = false;
    qint64 m_endedAt = 0;
    qint64 m_stayed = -1;
    // When the row under the hand last changed after the end, -1 for not.
    qint64 m_underSince = -1;
    // How long the row under the hand had stood at the press, -1 for since
    // before the end.
    qint64 m_pressStood = -1;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    RuleHand hand;
    return ClientStartup::Run(&app);
}
