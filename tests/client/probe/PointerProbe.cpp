// The client program with a hand that aims at a chat row with the real
// pointer (XTest on the client's X display) and clicks it at a delay after a
// chat arrived or ended, in the open-chat list of its window style. For each
// case named in TV_POINTER_CASES ("arrival:<ms>" or "ending:<ms>") it tells
// on standard error "pointer probe: case <name> aimed=<user id>
// opened=<user id>", then "pointer probe: all done".
//
// The scenario has visitors "v1" to "v<n>", each with the events
// "c<k>-opens", "c<k>-writes" and "c<k>-ends"; the first TV_POINTER_OPEN chats
// are opened before the cases.
//
// With TV_POINTER_HAND=notice the hand instead opens the first chat, clicks
// into its send box and types there with real keys while the events named in
// TV_POINTER_NOTICES put notices up in the screen's corner; then it clicks the
// notice on top and types again. It tells "pointer probe: typed <n> box=<n>
// active=<window>" after each stretch of typing, "pointer probe: clicked a
// notice" once a click reached one (a press the program refused, on a notice
// that had just come, is made again), then "pointer probe: all done".
//
// With TV_POINTER_HAND=tree (editions 1 to 3) the hand works in the contact
// tree while a crowd comes: the scenario's events "arrive-<k>" bring visitor
// "v<k>". Once the first TV_POINTER_VISITORS are rows it scrolls the tree with
// the wheel, and for each case of TV_POINTER_CASES ("<ms>") rests the pointer
// on a visitor in sight, lets TV_POINTER_BURST more visitors arrive and
// double-clicks <ms> later. It tells "pointer probe: case <ms> aimed=<vid>
// invited=<vids the service was asked to invite> double-clicked=<vids the tree
// reported>", then "pointer probe: all done".
//
// With TV_POINTER_HAND=sort (edition 4) the hand opens the visitor monitor
// from the navigation column once the scenario's events "arrive-<k>" brought
// the TV_POINTER_VISITORS visitors "v<k>", clicks the first row, clicks the
// header of column TV_POINTER_SORT TV_POINTER_CLICKS times, then clicks 邀请
// in the row the table shows selected. It tells "pointer probe: case sort
// aimed=<vid clicked> selected=<vid of the selected row after the sort>
// current=<vid of the current row> invited=<vids the service was asked to
// invite>", then "pointer probe: all done".
//
// With TV_POINTER_HAND=treemenu (editions 1 to 3) the hand brings
// TV_POINTER_VISITORS visitors into the contact tree, chooses "v0" with a
// click, then presses the right button below the rows ("beside") and on "v1"
// ("row"). For each it tells "pointer probe: case <name> aimed=<vid or ->
// menu=<vid the menu that opened is for, or ->", then "pointer probe: all
// done".
#include "ProbeWidgets.h"

#include "ClientStartup.h"
#include "TvprotoTesting.h"

#include "MContactItemData.h"
#include "UIChatItemData.h"
#include "UINotifyMessageBox.h"
#include "UIChatTreePanel.h"
#include "MerchantsEditionMainWnd.h"
#include "UIContactTreeItemData.h"
#include "UIContactTreePanel.h"
#include "UIMonitorVisitorTableView.h"
#include "UIPointerHold.h"
#include "UIPressGuard.h"
#include "UIWSChatRowBase.h"
#include "UIWSChatTreePanel.h"
#include "UI_TableViewItem_Widget_Btns.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <functional>
#include <memory>

namespace {

// How long rows stand before the hand aims at them: a row that moved
// within 400 ms takes no press.
constexpr int kRowsStandMs = 500;
// How long the hand waits for what it expects before it tells what it saw:
// only a hand that never gets it waits that long, whatever the machine's load.
const int kLongestWaitMs = ProbeScaled(20000);

void Tell(const QString& text)
{
    ProbeTell("pointer", text);
}

void Fire(const QString& name)
{
    if (!TvprotoTesting::FireEvent(name))
        Tell(QStringLiteral("no event %1").arg(name));
}

// The open-chat list of either window style, seen alike.
struct ChatList
{
    QPointer<QListWidget> list;
    std::function<QStringList()> rowOrder;
    std::function<QString()> current;
    std::function<QString(QWidget*)> idOf;

    bool Find()
    {
        if (auto* standard = FindShown<UIChatTreePanel>()) {
            list = standard;
            rowOrder = [standard] { return standard->RowOrder(); };
            current = [standard] { return standard->CurrentUserId(); };
            idOf = [](QWidget* row) {
                auto* chat = qobject_cast<UIChatItemData*>(row);
                return chat ? chat->GetUserId() : QString();
            };
        } else if (auto* merchants = FindShown<UIWSChatTreePanel>()) {
            list = merchants;
            rowOrder = [merchants] { return merchants->RowOrder(); };
            current = [merchants] { return merchants->CurrentUserId(); };
            idOf = [](QWidget* row) {
                auto* chat = qobject_cast<UIWSChatRowBase*>(row);
                return chat ? chat->GetId() : QString();
            };
        }
        return list && list->isVisible();
    }
    // The middle of the row on the screen; a null point without the row.
    QPoint Spot(const QString& userId) const
    {
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            if (!list->isRowHidden(i) && idOf(list->itemWidget(item)) == userId)
                return list->viewport()->mapToGlobal(list->visualItemRect(item).center());
        }
        return QPoint();
    }
};

// A hand on the X display: the real pointer and keyboard through XTest, and a
// step of the hand's own on every tick of its timer.
class XTestHand : public QObject
{
public:
    explicit XTestHand(int tickMs)
        : m_display(XOpenDisplay(nullptr))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_display) {
                Tick();
                return;
            }
            Tell(QStringLiteral("no X display"));
            m_timer.stop();
        });
        m_timer.start(tickMs);
        m_clock.start();
    }
    ~XTestHand() override
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

protected:
    virtual void Tick() = 0;

    void MoveTo(const QPoint& at)
    {
        XTestFakeMotionEvent(m_display, -1, at.x(), at.y(), CurrentTime);
        XFlush(m_display);
    }
    void Click()
    {
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XFlush(m_display);
    }
    void ClickAt(const QPoint& at)
    {
        MoveTo(at);
        Click();
    }
    void Press(unsigned long keysym)
    {
        const KeyCode code = XKeysymToKeycode(m_display, keysym);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XFlush(m_display);
    }

    Display* m_display;
    QTimer m_timer;
    QElapsedTimer m_clock;
    ChatList m_chats;
};

class PointerHand : public XTestHand
{
public:
    PointerHand()
        : XTestHand(20)
    {
        m_opened = qEnvironmentVariableIntValue("TV_POINTER_OPEN");
        m_cases = qEnvironmentVariable("TV_POINTER_CASES").split(QLatin1Char(','), Qt::SkipEmptyParts);
    }

private:
    enum class Stage { Find, Open, Aim, Settle, Clicking, Wait, Leave };

    // Somewhere on the window, away from the list.
    QPoint Away() const
    {
        QWidget* window = m_chats.list->window();
        return window->mapToGlobal(QPoint(window->width() * 3 / 4, window->height() / 2));
    }

    void Tick() override
    {
        switch (m_stage) {
        case Stage::Find:
            if (!m_chats.Find())
                return;
            // What the list's click opens: the chat of the row clicked.
            m_chats.list->viewport()->installEventFilter(this);
            m_drawn.start();
            connect(m_chats.list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
                m_clicked = m_chats.idOf(m_chats.list->itemWidget(item));
            });
            for (int k = 1; k <= m_opened; ++k)
                Fire(QStringLiteral("c%1-opens").arg(k));
            m_stage = Stage::Open;
            return;
        case Stage::Open:
            // Rows that have just come take no press: the agent aims at
            // rows that stand as drawn.
            if (m_chats.rowOrder().size() < m_opened || m_drawn.elapsed() < kRowsStandMs)
                return;
            MoveTo(Away());
            m_stage = Stage::Aim;
            return;
        case Stage::Aim:
            Aim();
            return;
        case Stage::Settle:
            if (!m_chats.list->viewport()->underMouse())
                return;
            Change();
            return;
        case Stage::Clicking:
            return;
        case Stage::Wait:
            if (m_clicked.isNull() && m_clock.elapsed() < kLongestWaitMs)
                return;
            Tell(QStringLiteral("case %1 aimed=%2 opened=%3 current=%4")
                     .arg(m_case, m_aimed, m_clicked.isNull() ? QStringLiteral("-") : m_clicked, m_chats.current()));
            MoveTo(Away());
            m_stage = Stage::Leave;
            m_clock.restart();
            return;
        case Stage::Leave:
            // The list takes what it held once the pointer has left it, and
            // the rows it placed then stand a while.
            if (m_chats.list->viewport()->underMouse() || m_clock.elapsed() < ProbeScaled(300)
                || m_drawn.elapsed() < kRowsStandMs)
                return;
            m_stage = Stage::Aim;
            return;
        }
    }

    void Aim()
    {
        if (m_cases.isEmpty()) {
            Tell(QStringLiteral("all done"));
            m_timer.stop();
            return;
        }
        m_case = m_cases.takeFirst();
        // The third row, or the fourth when the third is open already.
        const QStringList rows = m_chats.rowOrder();
        m_aimed = rows.value(2) == m_chats.current() ? rows.value(3) : rows.value(2);
        m_clicked = QString();
        MoveTo(m_chats.Spot(m_aimed));
        m_stage = Stage::Settle;
    }

    void Change()
    {
        const QStringList rows = m_chats.rowOrder();
        if (m_case.startsWith(QLatin1String("arrival"))) {
            ++m_opened;
            Fire(QStringLiteral("c%1-opens").arg(m_opened));
            Fire(QStringLiteral("c%1-writes").arg(m_opened));
        } else {
            // The top row ends: every row below it would move up.
            const QString top = rows.value(0) == m_aimed ? rows.value(1) : rows.value(0);
            Fire(QStringLiteral("c%1-ends").arg(top.mid(1)));
        }
        const int delay = m_case.section(QLatin1Char(':'), 1).toInt();
        QTimer::singleShot(delay, Qt::PreciseTimer, this, [this] {
            Click();
            m_clock.restart();
            m_stage = Stage::Wait;
        });
        m_stage = Stage::Clicking;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Drawn anew when the rows it draws are others or elsewhere; a row
        // that blinks is no change.
        if (m_chats.list && watched == m_chats.list->viewport() && event->type() == QEvent::Paint) {
            QStringList drawn;
            for (const QString& userId : m_chats.rowOrder())
                drawn << userId + QLatin1Char('@') + QString::number(m_chats.Spot(userId).y());
            if (drawn != m_drawnRows) {
                m_drawnRows = drawn;
                m_drawn.restart();
            }
        }
        return false;
    }

    Stage m_stage = Stage::Find;
    // Since the list last drew its rows.
    QElapsedTimer m_drawn;
    QStringList m_drawnRows;
    int m_opened = 0;
    QStringList m_cases;
    QString m_case;
    QString m_aimed;
    QString m_clicked;
};

// What the agent sees as the active window: the chat window, a notice, or
// another window of the program.
QString ActiveName(QWidget* frame)
{
    QWidget* active = QApplication::activeWindow();
    if (!active)
        return QStringLiteral("none");
    if (active == frame)
        return QStringLiteral("frame");
    if (qobject_cast<UINotifyMessageBox*>(active) || active->findChild<UINotifyMessageBox*>())
        return QStringLiteral("notice");
    return QStringLiteral("other:") + active->metaObject()->className();
}

class NoticeHand : public XTestHand
{
public:
    NoticeHand()
        : XTestHand(40)
    {
        m_notices = qEnvironmentVariable("TV_POINTER_NOTICES").split(QLatin1Char(','), Qt::SkipEmptyParts);
    }

private:
    enum class Stage { Find, Open, Focus, Type, Settle, ClickNotice, TypeAgain, SettleAgain, Done };

    void PressA()
    {
        Press(XK_a);
        ++m_typed;
    }
    QPlainTextEdit* SendBox() const
    {
        QWidget* frame = m_chats.list->window();
        for (auto* box : frame->findChildren<QPlainTextEdit*>()) {
            const QString name = box->objectName();
            if (box->isVisible()
                && (name == QLatin1String("m_conversationEdit") || name == QLatin1String("m_my_chat_conversationEdit")))
                return box;
        }
        return nullptr;
    }
    // The notices on show, a toast's frame or the notice box itself.
    static QList<QWidget*> Notices()
    {
        QList<QWidget*> shown;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && (qobject_cast<UINotifyMessageBox*>(top) || top->findChild<UINotifyMessageBox*>()))
                shown.append(top);
        }
        return shown;
    }
    void TellTyped()
    {
        QPlainTextEdit* box = SendBox();
        Tell(QStringLiteral("typed %1 box=%2 active=%3")
                 .arg(m_typed)
                 .arg(box ? box->toPlainText().size() : -1)
                 .arg(ActiveName(m_chats.list->window())));
    }

    void Tick() override
    {
        switch (m_stage) {
        case Stage::Find:
            if (!m_chats.Find())
                return;
            Fire(QStringLiteral("c1-opens"));
            Fire(QStringLiteral("c1-writes"));
            m_stage = Stage::Open;
            return;
        case Stage::Open: {
            const QStringList rows = m_chats.rowOrder();
            if (rows.isEmpty())
                return;
            if (m_chats.current() != rows.first()) {
                ClickAt(m_chats.Spot(rows.first()));
                return;
            }
            m_stage = Stage::Focus;
            return;
        }
        case Stage::Focus: {
            QPlainTextEdit* box = SendBox();
            if (!box)
                return;
            if (!box->hasFocus()) {
                ClickAt(box->mapToGlobal(box->rect().center()));
                return;
            }
            m_clock.restart();
            m_stage = Stage::Type;
            return;
        }
        case Stage::Type:
            // Each notice comes between two keys, once the one before is up.
            if (m_typed % 4 == 2 && m_fired < m_notices.size() && m_fired == Notices().size()) {
                Fire(m_notices.at(m_fired++));
                return;
            }
            if (m_fired > Notices().size())
                return;
            if (m_typed < 4 * m_notices.size() + 2) {
                PressA();
                return;
            }
            m_clock.restart();
            m_stage = Stage::Settle;
            return;
        case Stage::Settle:
            if (!Settled())
                return;
            TellTyped();
            qApp->installEventFilter(this);
            m_clock.restart();
            m_stage = Stage::ClickNotice;
            if (!Notices().isEmpty())
                ClickNotice();
            return;
        case Stage::ClickNotice:
            // The next keys go out once a click reached the notice. A release
            // that reached a window of the program but no notice's widget was
            // a press the program refused, or one on another window: again;
            // so when the notice aimed at went.
            if (m_delivered) {
                Tell(QStringLiteral("clicked a notice"));
            } else if ((m_released || !m_clickedNotice) && m_clicks < kMostClicks && !Notices().isEmpty()) {
                ClickNotice();
                return;
            } else if (!Notices().isEmpty() && m_clock.elapsed() < kLongestWaitMs) {
                return;
            } else {
                Tell(Notices().isEmpty() ? QStringLiteral("no notice to click") : QStringLiteral("no click reached a notice"));
            }
            qApp->removeEventFilter(this);
            m_stage = Stage::TypeAgain;
            return;
        case Stage::TypeAgain:
            for (int k = 0; k < 3; ++k)
                PressA();
            m_clock.restart();
            m_stage = Stage::SettleAgain;
            return;
        case Stage::SettleAgain:
            if (!Settled())
                return;
            TellTyped();
            Tell(QStringLiteral("all done"));
            m_timer.stop();
            m_stage = Stage::Done;
            return;
        case Stage::Done:
            return;
        }
    }

    // A click on the text of the notice on top, away from its buttons.
    void ClickNotice()
    {
        m_released = false;
        m_delivered = false;
        QWidget* notice = Notices().value(0);
        const QRect area = notice->rect();
        const QPoint spot = notice->mapToGlobal(QPoint(area.width() / 4, area.height() / 2));
        // Notices come over one another: the click reaches the one on top there.
        QWidget* under = QApplication::widgetAt(spot);
        m_clickedNotice = under && Notices().contains(under->window()) ? under->window() : notice;
        ++m_clicks;
        ClickAt(spot);
    }
    // Once every key typed is in the box, or after a while when some went elsewhere.
    bool Settled() const
    {
        const QPlainTextEdit* box = SendBox();
        return (box && box->toPlainText().size() == m_typed) || m_clock.elapsed() >= kLongestWaitMs;
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The hand sees the release before the program's press guard: at a
        // window of the program first, then, unless refused, at its widget.
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        if (watched->isWindowType())
            m_released = true;
        else if (watched->isWidgetType() && m_clickedNotice && static_cast<QWidget*>(watched)->window() == m_clickedNotice)
            m_delivered = true;
        return false;
    }

    // Clicks on notices the program refuses as just come, at most: a notice
    // stands long before that many.
    static constexpr int kMostClicks = 200;

    Stage m_stage = Stage::Find;
    QPointer<QWidget> m_clickedNotice;
    bool m_released = false;
    bool m_delivered = false;
    int m_clicks = 0;
    QStringList m_notices;
    int m_fired = 0;
    int m_typed = 0;
};

// Works in the contact tree while visitors keep arriving.
class TreeHand : public XTestHand
{
public:
    TreeHand()
        : XTestHand(20)
    {
        m_visitors = qEnvironmentVariableIntValue("TV_POINTER_VISITORS");
        m_burst = qMax(1, qEnvironmentVariableIntValue("TV_POINTER_BURST"));
        m_cases = qEnvironmentVariable("TV_POINTER_CASES").split(QLatin1Char(','), Qt::SkipEmptyParts);
    }

private:
    enum class Stage { Find, Fill, Scroll, Aim, Settle, Clicking, Wait };
    static constexpr int kOnlineVisitor = 12;

    void Arrive(int count)
    {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << QStringLiteral("arrive-%1").arg(m_arrived++);
        if (!TvprotoTesting::FireEventsTogether(names))
            Tell(QStringLiteral("no events up to %1").arg(names.last()));
    }
    bool InTree(int visitor) const
    {
        QTreeWidgetItem* item = m_tree->FindContactTreeItem(QStringLiteral("v%1").arg(visitor), kOnlineVisitor);
        return item && item->treeWidget() == m_tree;
    }
    QStringList Invited() const
    {
        QStringList vids;
        for (const TvprotoTesting::Command& command : TvprotoTesting::Commands()) {
            if (command.name == QLatin1String("DoExecConversationCmd"))
                vids << command.Arg(QStringLiteral("visitorId"));
        }
        return vids;
    }
    void Wheel(unsigned int button, int notches)
    {
        for (int i = 0; i < notches; ++i) {
            XTestFakeButtonEvent(m_display, button, True, CurrentTime);
            XTestFakeButtonEvent(m_display, button, False, CurrentTime);
        }
        XFlush(m_display);
    }
    void DoubleClick()
    {
        Click();
        Click();
    }

    void Tick() override
    {
        switch (m_stage) {
        case Stage::Find:
            m_tree = FindShown<UIContactTreePanel>();
            if (!m_tree || !m_tree->isVisible())
                return;
            // What the tree tells the bus the agent double-clicked.
            connect(m_tree, &UIContactTreePanel::S_OnContactDoubleClick, this, [this](MContactItemData* item) {
                m_doubled << (item ? item->GetKey() : QStringLiteral("?"));
            });
            Arrive(m_visitors);
            m_stage = Stage::Fill;
            return;
        case Stage::Fill:
            for (int k = 0; k < m_visitors; ++k) {
                if (!InTree(k))
                    return;
            }
            MoveTo(m_tree->viewport()->mapToGlobal(m_tree->viewport()->rect().center()));
            m_stage = Stage::Scroll;
            return;
        case Stage::Scroll:
            // The agent rolls the wheel down into the visitors.
            if (!m_tree->viewport()->underMouse())
                return;
            if (m_tree->verticalScrollBar()->value() < m_tree->verticalScrollBar()->maximum() / 2) {
                Wheel(5, 1);
                m_clock.restart();
                return;
            }
            // Rows that have just scrolled take no press: the agent aims
            // at rows that stand.
            if (m_clock.elapsed() < kRowsStandMs)
                return;
            m_stage = Stage::Aim;
            return;
        case Stage::Aim:
            Aim();
            return;
        case Stage::Settle:
            if (!m_tree->viewport()->underMouse())
                return;
            Arrive(m_burst);
            QTimer::singleShot(m_case.toInt(), Qt::PreciseTimer, this, [this] {
                DoubleClick();
                m_clock.restart();
                m_stage = Stage::Wait;
            });
            m_stage = Stage::Clicking;
            return;
        case Stage::Clicking:
            return;
        case Stage::Wait: {
            const QStringList invited = Invited().mid(m_invitedBefore);
            if (invited.isEmpty() && m_clock.elapsed() < kLongestWaitMs)
                return;
            Tell(QStringLiteral("case %1 aimed=%2 invited=%3 double-clicked=%4")
                     .arg(m_case, m_aimed, invited.isEmpty() ? QStringLiteral("-") : invited.join(QLatin1Char('+')),
                          m_doubled.isEmpty() ? QStringLiteral("-") : m_doubled.join(QLatin1Char('+'))));
            m_doubled.clear();
            m_stage = Stage::Aim;
            return;
        }
        }
    }

    void Aim()
    {
        if (m_cases.isEmpty()) {
            Tell(QStringLiteral("all done"));
            m_timer.stop();
            return;
        }
        // Whatever the tree holds goes in before the next aim.
        if (m_tree->Hold()->HasHeld() || m_tree->PendingCount() > 0) {
            MoveTo(m_tree->window()->mapToGlobal(QPoint(m_tree->window()->width() * 3 / 4, 10)));
            return;
        }
        // A visitor in the middle of the view not aimed at before: one
        // invited already is no longer only browsing.
        QTreeWidgetItem* item = m_tree->itemAt(m_tree->viewport()->rect().center());
        while (item && m_tree->RowOf(item) && m_aimedBefore.contains(m_tree->RowOf(item)->GetKey()))
            item = m_tree->itemBelow(item);
        const UIContactTreeItemData* row = m_tree->RowOf(item);
        if (!row || row->GetNodeType() != kOnlineVisitor) {
            Tell(QStringLiteral("no visitor in the middle of the tree"));
            m_timer.stop();
            return;
        }
        // The agent aims at a row that stands as the screen shows it. The
        // wheel's scroll reaches the screen well after the wheel turned on a
        // loaded machine, and a row that moved within 400 ms takes no press:
        // the hand waits until the guard, on the program's clock, lets it.
        if (UIPressGuard::Unsettled(m_tree, m_tree->visualItemRect(item).center()))
            return;
        m_case = m_cases.takeFirst();
        m_aimed = row->GetKey();
        m_aimedBefore << m_aimed;
        m_invitedBefore = Invited().size();
        MoveTo(m_tree->viewport()->mapToGlobal(m_tree->visualItemRect(item).center()));
        m_stage = Stage::Settle;
    }

    Stage m_stage = Stage::Find;
    QPointer<UIContactTreePanel> m_tree;
    int m_visitors = 0;
    int m_burst = 1;
    int m_arrived = 0;
    int m_invitedBefore = 0;
    QStringList m_cases;
    QString m_case;
    QString m_aimed;
    QStringList m_doubled;
    QStringList m_aimedBefore;
};


// Selects a visitor in edition 4's visitor monitor, sorts by a header and
// invites from the row the table shows selected.
class SortHand : public XTestHand
{
public:
    SortHand()
        : XTestHand(40)
    {
        m_visitors = qEnvironmentVariableIntValue("TV_POINTER_VISITORS");
        m_sortColumn = qEnvironmentVariableIntValue("TV_POINTER_SORT");
        m_clicks = qMax(1, qEnvironmentVariableIntValue("TV_POINTER_CLICKS"));
    }

private:
    enum class Stage { Find, Fill, Select, Sort, Sorted, Reach, Invite, Wait, Done };
    static constexpr int kButtonsColumn = 10;

    QString VidAt(int row) const { return m_table->model()->index(row, 0).data().toString(); }
    QStringList Order() const
    {
        QStringList vids;
        for (int row = 0; row < m_table->model()->rowCount(); ++row)
            vids << VidAt(row);
        return vids;
    }
    int SelectedRow() const
    {
        const QModelIndexList rows = m_table->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1;
    }
    QPoint CellSpot(int row, int column) const
    {
        return m_table->viewport()->mapToGlobal(m_table->visualRect(m_table->model()->index(row, column)).center());
    }
    QPoint HeaderSpot(int column) const
    {
        QHeaderView* header = m_table->horizontalHeader();
        return header->viewport()->mapToGlobal(
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
    }
    QStringList Invited() const
    {
        QStringList vids;
        for (const TvprotoTesting::Command& command : TvprotoTesting::Commands()) {
            if (command.name == QLatin1String("DoExecConversationCmd"))
                vids << command.Arg(QStringLiteral("visitorId"));
        }
        return vids;
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_table && watched == m_table->viewport() && event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

    void Tick() override
    {
        switch (m_stage) {
        case Stage::Find: {
            QWidget* window = FindShown<MerchantsEditionMainWnd>();
            auto* nav = window ? window->findChild<QToolButton*>(QStringLiteral("m_monitorVisitorBtn")) : nullptr;
            if (!nav || !nav->isVisible())
                return;
            for (int k = 0; k < m_visitors; ++k)
                Fire(QStringLiteral("arrive-%1").arg(k));
            ClickAt(nav->mapToGlobal(nav->rect().center()));
            m_stage = Stage::Fill;
            return;
        }
        case Stage::Fill:
            m_table = FindShown<UIMonitorVisitorTableView>();
            if (!m_table || !m_table->isVisible() || m_table->model()->rowCount() < m_visitors)
                return;
            m_table->viewport()->installEventFilter(this);
            m_aimed = VidAt(0);
            ClickAt(CellSpot(0, 1));
            m_stage = Stage::Select;
            return;
        case Stage::Select:
            if (SelectedRow() < 0)
                return;
            m_stage = Stage::Sort;
            return;
        case Stage::Sort:
            // Clicks apart, as the agent's: two quick ones would be a double click.
            if (m_clicked > 0 && m_clock.elapsed() < QApplication::doubleClickInterval() + ProbeScaled(100))
                return;
            if (m_clicked > 0 && Order() == m_before) {
                Tell(QStringLiteral("the header click sorted nothing: %1").arg(Order().join(QLatin1Char(','))));
                m_stage = Stage::Done;
                m_timer.stop();
                return;
            }
            if (m_clicked == m_clicks) {
                m_stage = Stage::Sorted;
                return;
            }
            m_before = Order();
            ++m_clicked;
            ClickAt(HeaderSpot(m_sortColumn));
            m_clock.restart();
            return;
        case Stage::Sorted:
            // The agent scrolls to the buttons of the row he sees selected.
            m_table->scrollTo(m_table->model()->index(qMax(0, SelectedRow()), kButtonsColumn));
            m_paints = 0;
            m_clock.restart();
            m_stage = Stage::Reach;
            return;
        case Stage::Reach:
            if (m_paints == 0 && m_clock.elapsed() < kLongestWaitMs)
                return;
            m_stage = Stage::Invite;
            return;
        case Stage::Invite: {
            const int row = SelectedRow();
            auto* buttons = qobject_cast<UI_TableViewItem_Widget_Btns*>(
                m_table->indexWidget(m_table->model()->index(qMax(0, row), kButtonsColumn)));
            auto* invite = buttons ? buttons->findChild<QToolButton*>(QStringLiteral("m_inviteBtn")) : nullptr;
            m_selected = row < 0 ? QStringLiteral("-") : VidAt(row);
            m_current = m_table->currentIndex().isValid() ? VidAt(m_table->currentIndex().row()) : QStringLiteral("-");
            if (!invite || !invite->isVisible()) {
                Tell(QStringLiteral("no invitation button in the selected row %1").arg(row));
                m_stage = Stage::Done;
                m_timer.stop();
                return;
            }
            ClickAt(invite->mapToGlobal(invite->rect().center()));
            m_clock.restart();
            m_stage = Stage::Wait;
            return;
        }
        case Stage::Wait: {
            const QStringList invited = Invited();
            if (invited.isEmpty() && m_clock.elapsed() < kLongestWaitMs)
                return;
            Tell(QStringLiteral("case sort aimed=%1 selected=%2 current=%3 invited=%4")
                     .arg(m_aimed, m_selected, m_current,
                          invited.isEmpty() ? QStringLiteral("-") : invited.join(QLatin1Char('+'))));
            Tell(QStringLiteral("all done"));
            m_stage = Stage::Done;
            m_timer.stop();
            return;
        }
        case Stage::Done:
            return;
        }
    }

    Stage m_stage = Stage::Find;
    QPointer<UIMonitorVisitorTableView> m_table;
    int m_visitors = 0;
    int m_sortColumn = 1;
    int m_clicks = 1;
    int m_clicked = 0;
    int m_paints = 0;
    QStringList m_before;
    QString m_aimed;
    QString m_selected;
    QString m_current;
};

// Presses the right button in the contact tree, beside the rows and on one.
class TreeMenuHand : public XTestHand
{
public:
    TreeMenuHand()
        : XTestHand(20)
    {
        m_visitors = qMax(2, qEnvironmentVariableIntValue("TV_POINTER_VISITORS"));
    }

private:
    enum class Stage { Find, Fill, Choose, Chosen, Press, Menu, Done };
    static constexpr int kOnlineVisitor = 12;

    QTreeWidgetItem* Visitor(int k) const
    {
        QTreeWidgetItem* item = m_tree->FindContactTreeItem(QStringLiteral("v%1").arg(k), kOnlineVisitor);
        return item && item->treeWidget() == m_tree ? item : nullptr;
    }
    QPoint Global(const QPoint& inViewport) const { return m_tree->viewport()->mapToGlobal(inViewport); }
    void RightClick()
    {
        XTestFakeButtonEvent(m_display, 3, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 3, False, CurrentTime);
        XFlush(m_display);
    }
    // The key of the row the open menu is for; empty when none is open.
    static QString MenuKey()
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || menu->actions().isEmpty())
            return QString();
        return menu->actions().first()->data().value<UIContactMenuData>().key;
    }

    void Tick() override
    {
        switch (m_stage) {
        case Stage::Find:
            m_tree = FindShown<UIContactTreePanel>();
            if (!m_tree || !m_tree->isVisible())
                return;
            for (int k = 0; k < m_visitors; ++k)
                Fire(QStringLiteral("arrive-%1").arg(k));
            m_stage = Stage::Fill;
            return;
        case Stage::Fill:
            for (int k = 0; k < m_visitors; ++k) {
                if (!Visitor(k)) {
                    m_clock.restart();
                    return;
                }
            }
            if (m_tree->PendingCount() > 0) {
                m_clock.restart();
                return;
            }
            // Rows that have just come take no press.
            if (m_clock.elapsed() < kRowsStandMs)
                return;
            m_stage = Stage::Choose;
            return;
        case Stage::Choose:
            Tell(QStringLiteral("rows in, choosing v0"));
            ClickAt(Global(m_tree->visualItemRect(Visitor(0)).center()));
            m_clock.restart();
            m_stage = Stage::Chosen;
            return;
        case Stage::Chosen:
            if (m_tree->currentItem() != Visitor(0)) {
                // A press the tree refused (a row had just moved under the
                // pointer) is made again, as the agent would.
                if (m_clock.elapsed() >= ProbeScaled(3000)) {
                    Tell(QStringLiteral("v0 not chosen, clicking again"));
                    m_stage = Stage::Choose;
                }
                return;
            }
            Tell(QStringLiteral("v0 chosen"));
            m_cases = QStringList{QStringLiteral("beside"), QStringLiteral("row")};
            m_stage = Stage::Press;
            return;
        case Stage::Press:
            Press();
            return;
        case Stage::Menu: {
            const QString key = MenuKey();
            if (key.isEmpty() && m_clock.elapsed() < ProbeScaled(1500))
                return;
            Tell(QStringLiteral("case %1 aimed=%2 menu=%3")
                     .arg(m_case, m_aimed.isEmpty() ? QStringLiteral("-") : m_aimed,
                          key.isEmpty() ? QStringLiteral("-") : key));
            if (QWidget* menu = QApplication::activePopupWidget())
                menu->close();
            m_stage = Stage::Press;
            return;
        }
        case Stage::Done:
            return;
        }
    }

    void Press()
    {
        if (m_cases.isEmpty()) {
            Tell(QStringLiteral("all done"));
            m_timer.stop();
            m_stage = Stage::Done;
            return;
        }
        m_case = m_cases.takeFirst();
        QPoint at;
        if (m_case == QLatin1String("beside")) {
            at = QPoint(m_tree->viewport()->width() / 2, m_tree->viewport()->height() - 4);
            m_aimed.clear();
            if (m_tree->itemAt(at)) {
                Tell(QStringLiteral("no room below the rows"));
                m_timer.stop();
                return;
            }
        } else {
            at = m_tree->visualItemRect(Visitor(1)).center();
            m_aimed = QStringLiteral("v1");
        }
        MoveTo(Global(at));
        RightClick();
        m_clock.restart();
        m_stage = Stage::Menu;
    }

    Stage m_stage = Stage::Find;
    QPointer<UIContactTreePanel> m_tree;
    int m_visitors = 2;
    QStringList m_cases;
    QString m_case;
    QString m_aimed;
};
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    std::unique_ptr<QObject> hand;
    const QString which = qEnvironmentVariable("TV_POINTER_HAND");
    if (which == QLatin1String("notice"))
        hand = std::make_unique<NoticeHand>();
    else if (which == QLatin1String("tree"))
        hand = std::make_unique<TreeHand>();
    else if (which == QLatin1String("sort"))
        hand = std::make_unique<SortHand>();
    else if (which == QLatin1String("treemenu"))
        hand = std::make_unique<TreeMenuHand>();
    else
        hand = std::make_unique<PointerHand>();
    return ClientStartup::Run(&app);
}
