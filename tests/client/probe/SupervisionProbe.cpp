// The client program with a hand that goes through the supervision actions
// of its window style, one after another, as the agent's widgets start them:
// watching a colleague's chat, reading its transcript, writing into it,
// taking it over, inviting and blocking a visitor, forcing a colleague
// offline from the colleague-monitor page (edition 4), and (editions 1 to 3)
// the personal menu's lock and phrase windows. For each it tells on standard
// error what the agent was told and which commands reached the service.
#include "ProbeWidgets.h"

#include "ClientStartup.h"
#include "CommonSignalController.h"
#include "GlobalConstants.h"
#include "MChatItemData.h"
#include "MContactItemData.h"
#include "MMonitorVisitorData.h"
#include "MedicalMainWnd.h"
#include "MerchantsEditionMainWnd.h"
#include "TvprotoTesting.h"
#include "JsNewCustomerMonitorHelper.h"
#include "UICustomerMonitorWidgetPanel.h"
#include "UIChatRecordWidgetPanel.h"
#include "UIChatTreeModel.h"
#include "UIContactTreeModel.h"
#include "UILockWnd.h"
#include "UIMainController.h"
#include "UIMessageBox.h"
#include "UIMessageTip.h"
#include "UIMonitorChatTableView.h"
#include "UIMonitorVisitorTableView.h"
#include "UISettingCommonWordWnd.h"
#include "UIWSChatTreeItemData.h"
#include "UIWSChatTreeModel.h"
#include "UIWSChatTreePanel.h"
#include "UIWSMonitorChatWidget.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWebFrame>
#include <QWebView>

#include "ProbeWebViews.h"

#include <algorithm>
#include <functional>

namespace {

void Tell(const QString& text)
{
    ProbeTell("supervision", text);
}

// Collects the widgets of one class from the windows on screen: the window itself if it is a T,
// then its descendants. Visibility is tested on the top-level window alone, so a widget on a
// hidden page of a visible window is in the list too. A visible window that has another visible
// window as its parent is reached both ways and appears twice.
template <class T>
QList<T*> Shown()
{
    QList<T*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (auto* self = qobject_cast<T*>(window))
            found << self;
        found << window->findChildren<T*>();
    }
    return found;
}

// The newline after each view's text keeps a search phrase from matching across the end of one
// page and the start of the next. Views on hidden pages of a visible window are read as well.
QString PageTexts()
{
    QString all;
    for (QWebView* view : Shown<QWebView>())
        all += view->page()->mainFrame()->toPlainText() + QLatin1Char('\n');
    return all;
}

// A line of the watched chat without a blank, as long as a pasted address or code.
QString LongLine(QChar letter)
{
    // The callers search for this exact run, so a page that put a line break or another character
    // into it would not count as showing the line.
    return QString(5000, letter);
}

// How many of the watched chat's two long lines the pages show, and whether
// a page reaches past its view's right edge.
QString LongLines()
{
    int lines = 0;
    bool wide = false;
    const QString all = PageTexts();
    for (const QChar letter : {QLatin1Char('a'), QLatin1Char('b')})
        lines += all.contains(LongLine(letter)) ? 1 : 0;
    for (QWebView* view : Shown<QWebView>()) {
        QWebFrame* frame = view->page()->mainFrame();
        // Width is judged just for pages that hold the 'a' line. A document 1200 pixels wide in a
        // frame of 800 gives wide=1; a page that wraps the line stays within the frame and gives
        // wide=0.
        if (frame->toPlainText().contains(LongLine(QLatin1Char('a'))))
            wide = wide || frame->contentsSize().width() > frame->geometry().width();
    }
    return QStringLiteral("lines=%1 wide=%2").arg(lines).arg(wide ? 1 : 0);
}

// With TV_PROBE_HUGE_NAMES=1 the scenario names a visitor and the colleague
// with a million kHugeLetter each, and the hand looks at how much of them
// the views of edition 4 show.
bool HugeNames()
{
    return qEnvironmentVariableIntValue("TV_PROBE_HUGE_NAMES") == 1;
}

// One UTF-16 unit outside the surrogate range, so a run counted in QChars is also the number of
// letters.
const QChar kHugeLetter(0x946B);

// The longest run of kHugeLetter in text.
int LongestRun(const QString& text)
{
    // The count falls back to 0 at each other character, so separate pieces of a name are not
    // added up: 60 letters, a blank and 40 letters give 60. An empty text gives 0.
    int longest = 0;
    int run = 0;
    for (const QChar c : text) {
        run = c == kHugeLetter ? run + 1 : 0;
        longest = qMax(longest, run);
    }
    return longest;
}

// The running maximum that LongestShownName and TakeModel feed with text after text.
struct Longest
{
    int length = 0;
    QString where;
    void Take(const QString& text, const QString& place)
    {
        const int run = LongestRun(text);
        // Strictly greater, so of two equal runs the first place found is kept, and a text without
        // the letter leaves the place empty.
        if (run > length) {
            length = run;
            where = place;
        }
    }
};

// Walks the model depth first and reads the cells' data, not what the view paints, so a name that
// the view elides on screen still counts in full. An invalid parent means the top level.
void TakeModel(const QAbstractItemModel* model, const QModelIndex& parent, const QString& place, Longest* longest)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        for (int column = 0; column < model->columnCount(parent); ++column) {
            const QModelIndex index = model->index(row, column, parent);
            longest->Take(index.data(Qt::DisplayRole).toString(), place);
            longest->Take(index.data(Qt::ToolTipRole).toString(), place + QStringLiteral("/tip"));
            // Children are looked for under column 0, where Qt's models hang them by convention;
            // asking in the other columns too could walk the same subtree again.
            if (column == 0 && model->hasChildren(index))
                TakeModel(model, index, place, longest);
        }
    }
}

// The longest run of the huge names' letter in whatever the shown windows
// hold: widgets' texts, tool tips and titles, item views' cells and pages'
// documents; and where it is.
QString LongestShownName()
{
    Longest longest;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        // findChildren leaves out the window itself, so it is added below for its own title and
        // tool tip.
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets << window;
        for (QWidget* widget : widgets) {
            // Gives places such as "QLabel:m_name/tip", so the test's output names the widget that
            // let a long name through.
            const QString place = QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(':')
                + widget->objectName();
            longest.Take(widget->windowTitle(), place + QStringLiteral("/title"));
            longest.Take(widget->toolTip(), place + QStringLiteral("/tip"));
            // The classes in this chain do not derive from one another, so their order does not
            // matter; a widget of another class is read just for its title and tool tip. For web
            // views the HTML is taken instead of the plain text, so that names in attributes count
            // too.
            if (auto* label = qobject_cast<QLabel*>(widget))
                longest.Take(label->text(), place);
            else if (auto* button = qobject_cast<QAbstractButton*>(widget))
                longest.Take(button->text(), place);
            else if (auto* line = qobject_cast<QLineEdit*>(widget))
                longest.Take(line->text(), place);
            else if (auto* box = qobject_cast<QPlainTextEdit*>(widget))
                longest.Take(box->toPlainText(), place);
            else if (auto* edit = qobject_cast<QTextEdit*>(widget))
                longest.Take(edit->toPlainText(), place);
            else if (auto* view = qobject_cast<QAbstractItemView*>(widget))
                TakeModel(view->model(), QModelIndex(), place, &longest);
            else if (auto* web = qobject_cast<QWebView*>(widget))
                longest.Take(web->page()->mainFrame()->toHtml(), place);
        }
    }
    return QStringLiteral("longest=%1 at=%2").arg(longest.length).arg(longest.where.isEmpty() ? "-" : longest.where);
}

// The commands sent from the first'th on; the record is only read, since
// clearing it would also reset what the service knows (its open chats).
QString CommandNames(int first)
{
    // The argument is the size of the record when the action began: with 12 given and 15 commands
    // recorded, the entries 12 to 14 are looked at. An action whose own command starts with Get or
    // Post would not appear in the result.
    QStringList names;
    const QList<TvprotoTesting::Command> commands = TvprotoTesting::Commands();
    for (const TvprotoTesting::Command& command : commands.mid(first)) {
        // What the client sends by itself on a timer or for its pages.
        if (command.name.startsWith(QLatin1String("Get")) || command.name.startsWith(QLatin1String("Post"))
            || command.name == QLatin1String("DoGetSetting"))
            continue;
        names << command.name;
    }
    return names.join(QLatin1Char(','));
}

// One action and what is read after it.
struct Case
{
    // The cases are built with brace lists in this order of fields. Step calls act once and seen
    // once, so seen may also tidy up, as the lock and phrase cases do; until can be asked on many
    // ticks and should change nothing.
    QString name;
    std::function<void()> act;
    std::function<QString()> seen;
    // Waits for this (after the settling time) before reading; empty: none.
    std::function<bool()> until;
};

// Runs the list of cases as a small state machine on a timer. Step waits for Ready, builds the
// cases for the window found, and from then on does one thing per tick: start the current case's
// act, or, after the settling time and the case's own condition, tell its line and move on. Later
// cases build on what earlier ones left behind, such as the watched chat and the opened rows, so
// their order is part of the walk.
class SupervisionHand : public QObject
{
public:
    SupervisionHand()
    {
        // The timer is started before the client runs, but it ticks only when an event loop does,
        // including the nested loops of modal boxes and menus. The steps below have to allow for
        // being entered from there.
        connect(&m_timer, &QTimer::timeout, this, [this] { Step(); });
        m_timer.start(50);
    }

private:
    // Finds the main window of either style inside a visible top-level window, or null while none
    // is on show. findChild searches descendants and not the window it is called on, so the main
    // window has to sit inside a frame.
    static ToviraMainWnd* Window()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            if (auto* medical = window->findChild<MedicalMainWnd*>())
                return medical;
            if (auto* merchants = window->findChild<MerchantsEditionMainWnd*>())
                return merchants;
        }
        return nullptr;
    }

    // Signals are public members in Qt 5, so the hand can emit the controller's signals itself and
    // start an action without opening the menu that would lead to it.
    static CommonSignalController* Bus() { return CommonSignalController::GetInstance(); }

    // Null while the tree holds no such node; Ready waits on this before the cases pass the nodes
    // on.
    static MContactItemData* Node(const QString& key, int type)
    {
        return UIContactTreeModel::GetInstance()->FindContactItem(key, type);
    }

    static QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

    // Used by both window styles. The hand emits the signal with fixed arguments and fills in no
    // form for it.
    static void Block()
    {
        emit Bus()->S_DoShieldVisitor(QStringLiteral("st7003"), QStringLiteral("192.0.2.3"), QStringLiteral("1"),
                                      QStringLiteral("1"), QStringLiteral("probe"), QString(), 0);
    }

    // Asked on each tick until it holds, and sets m_window on the way. It checks for the data the
    // cases take for granted, since they use nodes, rows and the page without waiting for them
    // again.
    bool Ready()
    {
        m_window = Window();
        if (!m_window)
            return false;
        // The colleague's chat is in the contact tree (editions 1 to 3) or the
        // chat monitor's table (edition 4).
        if (qobject_cast<MedicalMainWnd*>(m_window))
            return Node(QStringLiteral("v7001"), E_UI_MODEL_MONITOR_CHAT_VISITOR)
                && Node(QStringLiteral("v7003"), E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR);
        auto* table = m_window->findChild<UIMonitorChatTableView*>();
        // The huge-name cases need just the chat table with its two rows, so this returns before
        // the checks on the visitor table and the colleague page.
        if (HugeNames())
            return table && table->TableModel()->rowCount() >= 2;
        auto* visitors = m_window->findChild<UIMonitorVisitorTableView*>();
        auto* colleagues = m_window->findChild<UICustomerMonitorWidgetPanel*>();
        // Each condition serves a later case: "watch" clicks row 0 of the chat table, "invite"
        // takes the data of v7003, and "offline" runs a script in the colleague page, which must
        // have loaded by then.
        return table && table->TableModel()->rowCount() >= 1 && visitors
            && visitors->TableModel()->GetDataById(QStringLiteral("v7003")) && colleagues
            && colleagues->Bridge()->IsLoaded();
    }

    // The cases for the window whose contact tree holds the colleagues' chats. "watch" has to come
    // first: the history cases and "write" work on the chat it opens.
    void BuildMedicalCases()
    {
        const auto watchedItem = [] {
            return UIChatTreeModel::GetInstance()->GetChatItemByUserId(QStringLiteral("v7001"));
        };
        m_cases << Case{QStringLiteral("watch"),
                        [] {
                            emit Bus()->S_OnCommonTreeMenuClick(GlobalConst::MonitorVisitorChat,
                                                                Node(QStringLiteral("v7001"),
                                                                     E_UI_MODEL_MONITOR_CHAT_VISITOR));
                        },
                        [this, watchedItem] {
                            // Kept beyond this case: the later conditions read m_watching to
                            // decide whether there is something to wait for. It is set when the
                            // case is read, not when it acts, because the item may appear only
                            // after the service's answer.
                            m_watching = watchedItem() != nullptr;
                            return QStringLiteral("item=") + Flag(m_watching);
                        },
                        {}};
        AddHistoryCases();
        m_cases << Case{QStringLiteral("write"),
                        [this] {
                            // Watching selected the chat, when there was one to watch.
                            auto* box = m_window->findChild<QPlainTextEdit*>(QStringLiteral("m_conversationEdit"));
                            box->setPlainText(QStringLiteral("主管插话"));
                            // The slot is called by its name at run time, so renaming it still
                            // compiles, but the call then does nothing except return false. In the
                            // same thread it runs before invokeMethod returns.
                            QMetaObject::invokeMethod(m_window, "R_OnSendBtnClick");
                        },
                        [] { return QString(); },
                        {}};
        m_cases << Case{QStringLiteral("invite"),
                        [] {
                            emit Bus()->S_OnCommonTreeMenuClick(GlobalConst::InviteChat,
                                                                Node(QStringLiteral("v7003"),
                                                                     E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR));
                        },
                        [] { return QString(); },
                        {}};
        m_cases << Case{QStringLiteral("block"), [] { Block(); }, [] { return QString(); }, {}};
        m_cases << Case{QStringLiteral("lock"),
                        [] { TriggerMenuEntry(QStringLiteral("锁屏")); },
                        [] {
                            // Reading this case also ends it: the hand types the password and
                            // unlocks, so the lock window does not stay over the later cases.
                            // unlocked=1 needs the window to be gone as soon as the slot returns,
                            // since the list is taken again at once; if no lock window came, both
                            // flags are 0.
                            const QList<UILockWnd*> locks = Shown<UILockWnd>();
                            const bool shown = !locks.isEmpty();
                            if (shown) {
                                locks.first()->findChild<QLineEdit*>(QStringLiteral("m_passwordLine"))
                                    ->setText(QStringLiteral("demo8001"));
                                locks.first()->R_OnUnlockBtnClick();
                            }
                            return QStringLiteral("shown=%1 unlocked=%2")
                                .arg(Flag(shown), Flag(shown && Shown<UILockWnd>().isEmpty()));
                        },
                        {}};
        m_cases << Case{QStringLiteral("phrases"),
                        [] { TriggerMenuEntry(QStringLiteral("常用语")); },
                        [] {
                            // The list is taken before the windows are closed, so the flag still
                            // tells that they were open, and the next case starts without them.
                            const QList<UISettingCommonWordWnd*> windows = Shown<UISettingCommonWordWnd>();
                            for (UISettingCommonWordWnd* window : windows)
                                window->close();
                            return QStringLiteral("shown=") + Flag(!windows.isEmpty());
                        },
                        {}};
        // The window styles keep their chat lists in different models, so each passes its own
        // lookup for the chat of v7004.
        AddPushedCase([] {
            return UIChatTreeModel::GetInstance()->GetChatItemByUserId(QStringLiteral("v7004")) != nullptr;
        });
    }

    // A button of the merchants window's navigation bar, clicked.
    void Navigate(const char* button) const
    {
        // A real mouse event on the button, so the page changes the way it does for the agent.
        // Cases that click in a table navigate first, since the table's cells need to be laid out
        // on a visible page.
        QTest::mouseClick(m_window->findChild<QToolButton*>(QLatin1String(button)), Qt::LeftButton);
    }

    // Looked up by class without regard to visibility, so the monitor's table can be read while
    // another page is on show, as the "takenover" case does.
    UIWSMonitorChatWidget* MonitorPage() const { return m_window->findChild<UIWSMonitorChatWidget*>(); }

    // The cases for edition 4's window. The order carries state: "watch" opens the chat that the
    // history cases, "write" and "takeover" use, "pushed" opens the chat that "pushedwatch"
    // clicks, and "menurows" brings the three rows for "menurow".
    void BuildMerchantsCases()
    {
        m_cases << Case{QStringLiteral("watch"),
                        [this] {
                            Navigate("m_monitorChatBtn");
                            auto* table = m_window->findChild<UIMonitorChatTableView*>();
                            // visualRect gives coordinates of the viewport, which is why the click
                            // goes to the viewport and not to the table. Ready has made sure that
                            // row 0 exists.
                            const QRect cell = table->visualRect(table->model()->index(0, 1));
                            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
                        },
                        [this] {
                            QWidget* panel = MonitorPage()->findChild<QWidget*>(QStringLiteral("m_mc_panel"));
                            // isVisible is true only if the panel's parents are visible too, so
                            // the monitor page must still be the page on show when this is read.
                            m_watching = panel && panel->isVisible();
                            return QStringLiteral("item=") + Flag(m_watching);
                        },
                        {}};
        AddHistoryCases();
        m_cases << Case{QStringLiteral("write"),
                        [this] {
                            auto* box = MonitorPage()->findChild<QPlainTextEdit*>(QStringLiteral("m_mc_conversationEdit"));
                            box->setPlainText(QStringLiteral("主管插话"));
                            QMetaObject::invokeMethod(MonitorPage(), "R_OnSendBtnClick");
                        },
                        [] { return QString(); },
                        {}};
        m_cases << Case{QStringLiteral("takeover"),
                        [this] {
                            // The question box runs modally: answered from the timer.
                            QTimer::singleShot(ProbeScaled(300), [] {
                                // Scheduled before the click, because click() does not return
                                // until the box is answered; the shot fires inside the box's own
                                // loop. Step ticks in that loop as well, so the 300 ms must stay
                                // below the 400 ms settling time, or the case would be told while
                                // the question is still open.
                                for (UIMessageBox* box : Shown<UIMessageBox>())
                                    box->R_OKClicked();
                            });
                            MonitorPage()->findChild<QToolButton*>(QStringLiteral("m_mc_transferMeBtn"))->click();
                        },
                        [] { return QString(); },
                        {}};
        AddTakenOverCase();
        m_cases << Case{QStringLiteral("invite"),
                        [this] {
                            auto* visitors = m_window->findChild<UIMonitorVisitorTableView*>();
                            // Emits what the table's own button would send, with the row's data
                            // looked up by visitor id, so the position of the row does not matter.
                            emit Bus()->S_OnClickButtonMonitorVisitorItem(
                                QStringLiteral("invite"), visitors->TableModel()->GetDataById(QStringLiteral("v7003")));
                        },
                        [] { return QString(); },
                        {}};
        m_cases << Case{QStringLiteral("block"), [] { Block(); }, [] { return QString(); }, {}};
        AddPushedCase([] {
            return UIWSChatTreeModel::GetInstance()->GetChatItemByUserId(QStringLiteral("v7004")) != nullptr;
        });
        AddPushedWatchCase();
        AddMenuRowCases();
        m_cases << Case{QStringLiteral("offline"),
                        [this] {
                            Navigate("m_monitorCustomerBtn");
                            // Set again only if a question box is found when the shot fires. That
                            // is 300 ms after the start and the case is read after 400 ms at the
                            // earliest, so asked=0 means no box was up at that moment.
                            m_asked = false;
                            // The question box runs modally: answered from the timer.
                            QTimer::singleShot(ProbeScaled(300), [this] {
                                for (UIMessageBox* box : Shown<UIMessageBox>()) {
                                    m_asked = true;
                                    box->R_OKClicked();
                                }
                            });
                            // What the page's button of a colleague's row does.
                            EngineOf(m_window->findChild<UICustomerMonitorWidgetPanel*>()->WebView())->page()->mainFrame()
                                ->evaluateJavaScript(QStringLiteral("customerMonitorObj.OnLogout('8002')"));
                        },
                        [this] { return QStringLiteral("asked=") + Flag(m_asked); },
                        {}};
    }

    // The agent watches the chat of the visitor with the huge name, then
    // looks at the visitor monitor: each view holds only the names' heads,
    // and the chat's row shows the visitor's.
    void BuildHugeNameCases()
    {
        m_cases << Case{QStringLiteral("hugechat"),
                        [this] {
                            Navigate("m_monitorChatBtn");
                            // Without the row nothing is clicked; the reading then gives head=0,
                            // and the condition below runs into its time limit unless the line
                            // shows anyway.
                            const int row = MonitorRow(QStringLiteral("v9001"));
                            if (row < 0)
                                return;
                            UIMonitorChatTableView* table = MonitorPage()->TableView();
                            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                                              table->visualRect(table->model()->index(row, 1)).center());
                        },
                        [this] {
                            // The row is looked up again, since rows may have moved between the
                            // click and the reading.
                            const int row = MonitorRow(QStringLiteral("v9001"));
                            const QString cell = row < 0 ? QString()
                                                         : MonitorPage()->TableView()->model()->index(row, 2).data().toString();
                            // The first character plus 100 of the letters: a cell cut to fewer
                            // than 101 characters gives head=0. A longer cell passes here, and how
                            // much longer it is shows in the "longest" value.
                            const QString head = QStringLiteral("王") + QString(100, kHugeLetter);
                            return QStringLiteral("head=%1 line=%2 %3")
                                .arg(Flag(cell.startsWith(head)),
                                     Flag(PageTexts().contains(QStringLiteral("huge-name-line"))), LongestShownName());
                        },
                        [] { return PageTexts().contains(QStringLiteral("huge-name-line")); }};
        m_cases << Case{QStringLiteral("hugevisitors"),
                        [this] { Navigate("m_monitorVisitorBtn"); },
                        [] { return LongestShownName(); },
                        {}};
    }

    // The own transcript on show in the chat page (not the watched one).
    QString OwnPageText() const
    {
        // A panel on a hidden page is not visible and is skipped, so the chat page has to be on
        // show; the "takenover" case goes there first. The text of the first visible panel with a
        // web view is returned, and an empty string if there is none.
        for (UIChatRecordWidgetPanel* panel : m_window->findChildren<UIChatRecordWidgetPanel*>()) {
            QWebView* view = panel->isVisible() ? EngineOf(panel->CurrentView()) : nullptr;
            if (view)
                return view->page()->mainFrame()->toPlainText();
        }
        return QString();
    }

    // After the take-over the chat is the agent's own: in his chat list (and
    // no longer in the chat monitor), with the lines he saw while watching
    // (the visitor's and his own) in his transcript, each once.
    void AddTakenOverCase()
    {
        m_cases << Case{QStringLiteral("takenover"),
                        [this] {
                            Navigate("m_chatBtn");
                            auto* list = m_window->findChild<UIWSChatTreePanel*>();
                            // The click selects the chat, so that its transcript is the one on
                            // show when OwnPageText reads it. Rows whose widget is of another
                            // class give a null cast and are passed over.
                            for (int i = 0; list && i < list->count(); ++i) {
                                auto* row = qobject_cast<UIWSChatTreeItemData*>(list->itemWidget(list->item(i)));
                                if (row && row->GetId() == QLatin1String("v7001"))
                                    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                                      list->visualItemRect(list->item(i)).center());
                            }
                        },
                        [this] {
                            MChatItemData* own = UIWSChatTreeModel::GetInstance()->GetChatItemByUserId(QStringLiteral("v7001"));
                            UIMonitorChatTableView* table = MonitorPage()->TableView();
                            bool watched = false;
                            // Column 2 carries the visitor's id under UserRole. watched=1 means
                            // the chat is still listed in the monitor after the take-over.
                            for (int r = 0; r < table->model()->rowCount(); ++r)
                                watched = watched || table->model()->index(r, 2).data(Qt::UserRole) == QStringLiteral("v7001");
                            const QString page = OwnPageText();
                            // A line of the handed-over history shown more than once.
                            QStringList twice;
                            for (const QString& line : {QStringLiteral("这款有现货吗"), QStringLiteral("有的，今天能发"),
                                                        QStringLiteral("还有白色的吗"), QStringLiteral("周末能到吗"),
                                                        QStringLiteral("主管插话")}) {
                                // A line found once or not at all is left out here, so twice=[]
                                // alone does not prove that the history arrived; the "lines" flag
                                // covers that for two of the five lines.
                                if (page.count(line) > 1)
                                    twice << line;
                            }
                            return QStringLiteral("own=%1 watched=%2 lines=%3 twice=[%4]")
                                .arg(Flag(own && own->GetChatId() == QLatin1String("c7001")), Flag(watched),
                                     Flag(page.contains(QStringLiteral("周末能到吗"))
                                          && page.contains(QStringLiteral("主管插话"))),
                                     twice.join(QLatin1Char(',')));
                        },
                        [this] { return !m_watching || OwnPageText().contains(QStringLiteral("主管插话")); }};
    }

    // Shared by both window styles and added between "watch" and "write". The first two cases do
    // nothing themselves: they read what watching has brought in, and wait for it with their
    // conditions. The third has the scenario send a new line into the watched chat.
    void AddHistoryCases()
    {
        m_cases << Case{QStringLiteral("history"),
                        [] {},
                        [] { return QStringLiteral("earlier=") + Flag(PageTexts().contains(QStringLiteral("还有白色的吗"))); },
                        // Nothing is watched without the right: nothing to wait for.
                        [this] { return !m_watching || PageTexts().contains(QStringLiteral("还有白色的吗")); }};
        m_cases << Case{QStringLiteral("longline"),
                        [] {},
                        [] { return LongLines(); },
                        [this] { return !m_watching || PageTexts().count(LongLine(QLatin1Char('a'))) >= 1; }};
        m_cases << Case{QStringLiteral("arriving"),
                        [] { TvprotoTesting::FireEvent(QStringLiteral("c7001-later")); },
                        [] { return QStringLiteral("new=") + Flag(PageTexts().contains(QStringLiteral("周末能到吗"))); },
                        [this] { return !m_watching || PageTexts().contains(QStringLiteral("周末能到吗")); }};
    }

    // A colleague's chat that opens: the service hands it to nobody but its
    // agent, so it reaches no list of the supervisor's, with or without the right.
    void AddPushedCase(std::function<bool()> listed)
    {
        // No condition to wait for: the case is about the chat not turning up, so it is read after
        // the settling time alone. The lookup is captured by value, because the case runs long
        // after this function has returned.
        m_cases << Case{QStringLiteral("pushed"),
                        [] {
                            TvprotoTesting::FireEvent(QStringLiteral("c7004-opens"));
                            TvprotoTesting::FireEvent(QStringLiteral("c7004-writes"));
                        },
                        [listed] {
                            return QStringLiteral("item=%1 page=%2")
                                .arg(Flag(listed()), Flag(PageTexts().contains(QStringLiteral("c7004-visitor-line"))));
                        },
                        {}};
    }

    // The chat monitor's row of a visitor's chat, or -1.
    int MonitorRow(const QString& visitorId) const
    {
        // The number holds only until the table changes, so callers ask for it right before they
        // use it instead of keeping it.
        UIMonitorChatTableView* table = MonitorPage()->TableView();
        for (int r = 0; r < table->model()->rowCount(); ++r) {
            if (table->model()->index(r, 2).data(Qt::UserRole) == visitorId)
                return r;
        }
        return -1;
    }

    // Edition 4 lists a pushed colleague's chat in the chat monitor whatever
    // the agent's rights (the own chat list never holds it): the right decides
    // whether a click on its row shows the chat.
    void AddPushedWatchCase()
    {
        // Uses the chat that the "pushed" case opened. Whether the row was there is noted at the
        // time of the click, so a row that comes later does not count as listed. m_watching from
        // the first case stands for the agent's right to watch: without it there is no line to
        // wait for.
        m_cases << Case{QStringLiteral("pushedwatch"),
                        [this] {
                            Navigate("m_monitorChatBtn");
                            m_pushedListed = MonitorRow(QStringLiteral("v7004")) >= 0;
                            if (!m_pushedListed)
                                return;
                            UIMonitorChatTableView* table = MonitorPage()->TableView();
                            const QModelIndex cell = table->model()->index(MonitorRow(QStringLiteral("v7004")), 1);
                            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                                              table->visualRect(cell).center());
                            // A line of the chat once it is watched.
                            TvprotoTesting::FireEvent(QStringLiteral("c7004-writes"));
                        },
                        [this] {
                            return QStringLiteral("listed=%1 page=%2")
                                .arg(Flag(m_pushedListed), Flag(PageTexts().contains(QStringLiteral("c7004-visitor-line"))));
                        },
                        [this] { return !m_watching || PageTexts().contains(QStringLiteral("c7004-visitor-line")); }};
    }

    // The colleague's three extra chats in the order the chat monitor lists them.
    QStringList MenuRows() const
    {
        // Pairs sort by row number first: v7005 in row 3, v7006 in row 2 and v7007 in row 1 come
        // out as v7007, v7006, v7005. A chat without a row is left out, so the size tells how many
        // are listed.
        QList<QPair<int, QString>> rows;
        for (const char* visitor : {"v7005", "v7006", "v7007"}) {
            const int row = MonitorRow(QString::fromLatin1(visitor));
            if (row >= 0)
                rows << qMakePair(row, QString::fromLatin1(visitor));
        }
        std::sort(rows.begin(), rows.end());
        QStringList visitors;
        for (const auto& row : rows)
            visitors << row.second;
        return visitors;
    }

    // Which chat the agent's watch asked for since the case began.
    QString WatchedSince(int first) const
    {
        // Gives "none" if no watch was sent, "clicked" if the watches sent were for the
        // right-clicked chat, and "other" as soon as one was for another chat; a later right one
        // does not take that back.
        QString watched = QStringLiteral("none");
        for (const TvprotoTesting::Command& command : TvprotoTesting::Commands().mid(first)) {
            if (command.name != QLatin1String("DoExecSendMonitorChatCmd"))
                continue;
            // Chat and visitor ids share their digits in this scenario, so v7006 stands for chat
            // c7006.
            const bool clicked = command.Arg(QStringLiteral("chatId")) == QLatin1Char('c') + m_menuClicked.mid(1);
            watched = clicked && watched != QLatin1String("other") ? QStringLiteral("clicked") : QStringLiteral("other");
        }
        return watched;
    }

    // The agent right-clicks the middle one of three rows; while the copy
    // menu is up the chat above ends and its row leaves; then the menu closes.
    void AddMenuRowCases()
    {
        // Opening the chats is a case of its own, so that the rows are in the table before the
        // next case picks the middle one.
        m_cases << Case{QStringLiteral("menurows"),
                        [] {
                            for (const char* event : {"c7005-opens", "c7006-opens", "c7007-opens"})
                                TvprotoTesting::FireEvent(QString::fromLatin1(event));
                        },
                        [this] { return QStringLiteral("rows=%1").arg(MenuRows().size()); },
                        [this] { return MenuRows().size() == 3; }};
        m_cases << Case{QStringLiteral("menurow"),
                        [this] {
                            Navigate("m_monitorChatBtn");
                            m_menuShown = false;
                            m_menuRowGone = false;
                            const QStringList rows = MenuRows();
                            if (rows.size() != 3)
                                return;
                            m_menuClicked = rows.at(1);
                            // The upper row leaves so that the clicked one moves. With the three
                            // chats in rows 1, 2 and 3, the clicked chat goes from row 2 to row 1,
                            // and row 2 then belongs to the third chat. A row number kept from
                            // before the menu would now point at the wrong chat, which
                            // WatchedSince would tell as "other".
                            const QString leaving = rows.at(0);
                            QElapsedTimer since;
                            since.start();
                            // Started before the right click, because that call does not return
                            // while the menu is up; the poll runs inside the menu's loop. The
                            // elapsed timer is captured as a copy, which keeps its start time.
                            auto* poll = new QTimer(this);
                            connect(poll, &QTimer::timeout, this, [this, poll, leaving, since] {
                                QWidget* menu = QApplication::activePopupWidget();
                                if (menu && !m_menuShown) {
                                    // The flag also makes the ending fire just once, although the
                                    // menu is found again on later polls.
                                    m_menuShown = true;
                                    TvprotoTesting::FireEvent(QLatin1Char('c') + leaving.mid(1) + QStringLiteral("-ends"));
                                }
                                m_menuRowGone = m_menuShown && MonitorRow(leaving) < 0;
                                // The menu stays up until the row has left, or until 8 seconds
                                // (scaled) have passed; then it is closed in either case, so the
                                // click below can return.
                                if (!m_menuRowGone && since.elapsed() < ProbeScaled(8000))
                                    return;
                                if (menu)
                                    menu->close();
                                // Deleted later and not at once, since this slot is still being
                                // run by that timer.
                                poll->deleteLater();
                            });
                            poll->start(20);
                            UIMonitorChatTableView* table = MonitorPage()->TableView();
                            const QModelIndex cell = table->model()->index(MonitorRow(m_menuClicked), 1);
                            // Holds Step off while the menu's loop runs; otherwise the case would
                            // be told after the settling time with the menu still open. If no menu
                            // appears the click returns at once and the reading gives menu=0
                            // gone=0.
                            m_inMenu = true;
                            QTest::mouseClick(table->viewport(), Qt::RightButton, Qt::NoModifier,
                                              table->visualRect(cell).center());
                            m_inMenu = false;
                        },
                        [this] {
                            return QStringLiteral("menu=%1 gone=%2 watched=%3")
                                .arg(Flag(m_menuShown), Flag(m_menuRowGone), WatchedSince(m_firstCommand));
                        },
                        {}};
    }

    // Called before each case acts, so that a tip left over from the case before is not told
    // again.
    static void CloseTips()
    {
        for (UIMessageTip* tip : Shown<UIMessageTip>())
            tip->window()->close();
    }

    static QString TipTexts()
    {
        QStringList texts;
        for (UIMessageTip* tip : Shown<UIMessageTip>())
            texts << tip->Content();
        return texts.join(QLatin1Char('|'));
    }

    // One tick of the walk. It can be entered again from a nested loop that a case's act has
    // started, so the state is set before act is called.
    void Step()
    {
        // The copy menu's own loop runs this timer too: the case waits for it.
        if (m_inMenu)
            return;
        // The list is empty only until the window is ready, so the cases are built once. The
        // huge-name cases use the navigation bar and the monitor page, and so need edition 4's
        // window.
        if (m_cases.isEmpty()) {
            if (!Ready())
                return;
            if (HugeNames())
                BuildHugeNameCases();
            else if (qobject_cast<MedicalMainWnd*>(m_window))
                BuildMedicalCases();
            else
                BuildMerchantsCases();
            Tell(QStringLiteral("ready %1").arg(qobject_cast<MedicalMainWnd*>(m_window) ? "medical" : "merchants"));
        }
        // After the last case the timer goes on ticking without effect, and the client keeps
        // running until it is ended from outside.
        if (m_next >= m_cases.size())
            return;
        // The reference stays good through nested loops, because the list is not changed once it
        // has been built.
        const Case& current = m_cases.at(m_next);
        if (!m_acted) {
            CloseTips();
            // Taken after the old tips are closed and before the action, so that only commands
            // from here on are told for this case. m_acted and m_since are also set before act: a
            // modal box in it lets Step run again, which would otherwise start the same action a
            // second time.
            m_firstCommand = TvprotoTesting::Commands().size();
            m_acted = true;
            m_since.start();
            current.act();
            return;
        }
        // Every answer of the scenario comes after 1 ms; a page line a little later.
        if (m_since.elapsed() < ProbeScaled(400))
            return;
        // The limit counts from the start of the action, not from the end of the settling time.
        // When it is reached the case is told with whatever is there, so a condition that does not
        // come true shows in the output and does not stop the walk.
        if (current.until && !current.until() && m_since.elapsed() < ProbeScaled(8000))
            return;
        // The texts go in through one arg call, which fills the places in a single pass, so a "%1"
        // inside a tip's text is left as it is.
        Tell(QStringLiteral("case %1 tips=[%2] sent=[%3] %4")
                 .arg(current.name, TipTexts(), CommandNames(m_firstCommand), current.seen()));
        // The next case starts on a later tick, once this slot has returned to the event loop.
        m_acted = false;
        if (++m_next == m_cases.size())
            Tell(QStringLiteral("done"));
    }

    QTimer m_timer;
    // Becomes null by itself if the window is destroyed.
    QPointer<ToviraMainWnd> m_window;
    QList<Case> m_cases;
    int m_next = 0;
    int m_firstCommand = 0;
    bool m_acted = false;
    // Result of the "watch" case, read by the conditions of later cases.
    bool m_watching = false;
    bool m_pushedListed = false;
    bool m_asked = false;
    bool m_inMenu = false;
    bool m_menuShown = false;
    bool m_menuRowGone = false;
    // The visitor id of the right-clicked row, not its row number, since the row moves during the
    // case.
    QString m_menuClicked;
    QElapsedTimer m_since;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Created after the application object, which timers need, and before Run, so that it is
    // already in place when the client's event loop starts.
    SupervisionHand hand;
    return ClientStartup::Run(&app);
}
