// The client program with a hand that goes through the service's pages as an
// agent does: it opens a chat, its history, track and card, the phrase tree
// (and has it loaded again), the colleague-monitor page in edition 4, every
// button that opens a web page of the service, and the web window of a
// leave-message notice. What each shows is told on standard error, one line
// each ("pages probe: <what>: <text>"); the page requests the buttons make
// go to standard output as the client writes them. With TV_PAGES_PROBE_SHOTS
// set, the windows' pictures go to that folder.
#include "ProbeWidgets.h"

#include "BaseWnd.h"
#include "ClientStartup.h"
#include "IUIController.h"
#include "CommonSignalController.h"
#include "MedicalMainWnd.h"
#include "MerchantsEditionMainWnd.h"
#include "TvprotoTesting.h"
#include "UICardDataWidgetPanel.h"
#include "UICardItemData.h"
#include "UIChatItemData.h"
#include "UIChatRecordWidgetPanel.h"
#include "UIChatTreePanel.h"
#include "UICommonWordTreeItemData.h"
#include "UIIeWnd.h"
#include "UIMainController.h"
#include "UIMessageBox.h"
#include "UINotifyMessageBox.h"
#include "UISingleton.h"
#include "UIWSChatRowBase.h"
#include "UIWSChatTreePanel.h"
#include "UIWebPagePanel.h"
#include "UIWsMoreWnd.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QWebFrame>
#include <QWebView>

#include "ProbeWebViews.h"

#include <functional>

namespace {

// Newlines in the text become " | ", so a page or transcript of many lines still takes one report
// line: "a\nb" is told as "a | b". Without a text the line ends after the colon.
void Tell(const QString& what, const QString& text = QString())
{
    QString line = text;
    line.replace(QLatin1Char('\n'), QStringLiteral(" | "));
    ProbeTell("pages", what + QStringLiteral(": ") + line);
}

// A null widget is passed over, so callers can hand in the result of a failed lookup. A negative x
// in the point, which is the default, means the widget's centre. The events go straight to the
// given widget and not to a child under the point, which is why clicks on list rows are sent to
// the list's viewport.
void Click(QWidget* widget, QPoint at = QPoint(-1, -1))
{
    if (!widget)
        return;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.x() < 0 ? widget->rect().center() : at);
}

// Brings up the tab that holds the widget, with a click on its tab.
void ShowTabOf(QWidget* inner)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so a page is recognised by having a
    // stack as parent and a tab widget as grandparent. The climb ends at the first tab widget
    // found that way; tab widgets further out are not touched. A null widget does nothing.
    for (QWidget* page = inner; page && page->parentWidget(); page = page->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (!tabs)
            continue;
        const int index = tabs->indexOf(page);
        if (index >= 0) {
            Click(tabs->tabBar(), tabs->tabBar()->tabRect(index).center());
            return;
        }
    }
}

// A null view gives an empty string, the same as a page without text. PageSettled() counts both as
// not settled, so its callers need no null check of their own.
QString PageText(QWebView* view)
{
    return view ? view->page()->mainFrame()->toPlainText().trimmed() : QString();
}

// A page has shown what it asked for: neither its first text nor "loading".
bool PageSettled(QWebView* view)
{
    // The two phrases are "loading" and "please choose". An empty page also counts as unsettled,
    // so a step that reads too early is tried again.
    const QString text = PageText(view);
    return !text.isEmpty() && !text.contains(QStringLiteral("正在加载")) && !text.contains(QStringLiteral("请选择"));
}

// Joins the card's rows as "column=value;column=value". A missing panel or one without rows gives
// an empty string, which ReadCard() takes as a card that is not ready yet.
QString CardValues(QWidget* cardPanel)
{
    QStringList values;
    if (cardPanel) {
        for (UICardItemData* row : cardPanel->findChildren<UICardItemData*>())
            values << QStringLiteral("%1=%2").arg(row->GetColName(), row->GetValue());
    }
    return values.join(QLatin1Char(';'));
}

// Walks one item and everything below it. The item adds itself to the count before its children
// do, so folders are counted as well as phrases: a folder A holding B and C gives "A[B,C]" and
// adds 3. The count is only added to here; PhraseTree() sets it to zero.
QString TreeText(const QStandardItem* item, int* count)
{
    ++*count;
    QStringList children;
    for (int row = 0; row < item->rowCount(); ++row)
        children << TreeText(item->child(row), count);
    return children.isEmpty() ? item->text() : QStringLiteral("%1[%2]").arg(item->text(), children.join(QLatin1Char(',')));
}

// The same walk for a tree widget. Its items may show their title through a row widget set on
// column 0; the item's own text is used only where there is no such widget.
QString TreeText(QTreeWidget* tree, QTreeWidgetItem* item, int* count)
{
    ++*count;
    auto* row = qobject_cast<UICommonWordTreeItemData*>(tree->itemWidget(item, 0));
    const QString title = row ? row->GetTitle() : item->text(0);
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i)
        children << TreeText(tree, item->child(i), count);
    return children.isEmpty() ? title : QStringLiteral("%1[%2]").arg(title, children.join(QLatin1Char(',')));
}

// The phrase tree as "root[folder[phrase,...],...];...", and how many items it holds.
QString PhraseTree(QWidget* panel, int* count)
{
    QStringList roots;
    *count = 0;
    // The QTreeWidget test has to come first. A QTreeWidget is also a QTreeView, but its model is
    // not a QStandardItemModel, so the second branch would find nothing in it. A null panel fails
    // both casts and gives an empty string with a count of 0.
    if (auto* tree = qobject_cast<QTreeWidget*>(panel)) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            roots << TreeText(tree, tree->topLevelItem(i), count);
    } else if (auto* view = qobject_cast<QTreeView*>(panel)) {
        if (auto* model = qobject_cast<QStandardItemModel*>(view->model())) {
            for (int row = 0; row < model->rowCount(); ++row)
                roots << TreeText(model->item(row), count);
        }
    }
    return roots.join(QLatin1Char(';'));
}

// Works through a list of steps, one at a time, from a 100 ms timer. A step returns true when it
// is finished and false to be called again on the next tick, so whatever it does before returning
// false must bear repeating. Steps must not block or wait themselves; they look, and leave if the
// thing is not there yet.
class PagesHand : public QObject
{
public:
    PagesHand()
    {
        m_patienceTicks = ProbeScaled(300); // 30 s at 100 ms
        // Both counters are connected in the constructor, which main() runs before the client
        // starts, so loads and messages that come during start-up are counted too.
        // ReadPhrasesAgain() compares the phrase loads; the first step of either edition waits for
        // a message.
        connect(UISingleton<CommonSignalController>::GetInstance(), &CommonSignalController::S_SetCommonWordinfo,
                this, [this] { ++m_phraseLoads; });
        connect(UISingleton<CommonSignalController>::GetInstance(), &CommonSignalController::S_ReceiveMessage, this,
                [this] { ++m_messages; });
        connect(&m_timer, &QTimer::timeout, this, [this] { Step(); });
        m_timer.start(100);
    }

private:
    using Action = std::function<bool()>;

    // Null until the main frame exists and is visible. Find() goes through here, so lookups also
    // come back null while the frame is hidden, and the steps that test for null simply wait.
    QWidget* Window() const
    {
        BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
        return frame && frame->isVisible() ? frame : nullptr;
    }

    // Searches the whole main frame, at any depth, for a child with this object name and type.
    // Where a name is used more than once the search has to start from a nearer parent, as the
    // history step of the merchants edition does.
    template <class T>
    T* Find(const char* name) const
    {
        QWidget* frame = Window();
        return frame ? frame->findChild<T*>(QLatin1String(name)) : nullptr;
    }

    void Shot(const QString& name, QWidget* widget) const
    {
        const QString folder = qEnvironmentVariable("TV_PAGES_PROBE_SHOTS");
        if (folder.isEmpty() || !widget)
            return;
        QDir().mkpath(folder);
        // The picture is of the whole top-level window that holds the widget, not of the widget
        // alone.
        widget->window()->grab().save(folder + QLatin1Char('/') + name);
    }

    void Step()
    {
        // An empty list means the steps have not been chosen yet. Once the main window is visible
        // the edition is decided, a single time, by whether a MerchantsEditionMainWnd lies inside
        // it. The first step then runs in the same tick.
        if (m_steps.isEmpty()) {
            if (!Window())
                return;
            if (Window()->findChild<MerchantsEditionMainWnd*>())
                BuildMerchantsSteps();
            else
                BuildStandardSteps();
            Tell(QStringLiteral("style"), m_merchants ? QStringLiteral("merchants") : QStringLiteral("standard"));
        }
        if (m_next >= m_steps.size())
            return;
        ++m_ticks;
        // The step is called before the patience is checked, so it has one last try on the tick
        // that passes the limit. With a patience of 300 ticks that is tick 301, after about 30
        // seconds; then the hand moves on whatever the step returned, so one page that fails to
        // come does not end the run.
        if (m_steps.at(m_next)() || m_ticks > m_patienceTicks) {
            // The step number told here is the index in m_steps and counts from 0.
            if (m_ticks > m_patienceTicks)
                Tell(QStringLiteral("gave up"), QStringLiteral("step %1, last seen %2").arg(m_next).arg(m_seen));
            ++m_next;
            m_ticks = 0;
            // Only the timer is stopped here. The client itself keeps running after "done" has
            // been told.
            if (m_next == m_steps.size()) {
                Tell(QStringLiteral("done"));
                m_timer.stop();
            }
        }
    }

    // Waits until the page of the panel has settled, then tells its text.
    Action ReadPage(const QString& what, std::function<UIWebPagePanel*()> panel)
    {
        // The panel is looked up anew on each try, because the steps are put together before the
        // pages they read need exist. The name and the lookup are captured by value, since the
        // action outlives this call.
        return [this, what, panel] {
            UIWebPagePanel* found = panel();
            QWebView* web = found ? EngineOf(found->WebView()) : nullptr;
            m_seen = web ? web->url().toString() + QStringLiteral(" ") + PageText(web) : QStringLiteral("no page");
            // PageText() of a null view is empty and so not settled. Past this line the view is
            // therefore known to exist.
            if (!PageSettled(web))
                return false;
            // Only the scheme and the path are told; host, port and query are left out. Scheme
            // http with path /a/b is told as "http:/a/b", so the line does not change with the
            // server's port.
            Tell(what + QStringLiteral(" address"), web->url().scheme() + QStringLiteral(":") + web->url().path());
            Tell(what, PageText(web));
            Shot(what + QStringLiteral(".png"), web);
            return true;
        };
    }

    // Keeps the pointer to the name and not a copy, so the name must live as long as the steps do.
    // String literals, as passed here, meet that. ReadCard() and ClickButton() rely on the same.
    std::function<UIWebPagePanel*()> Panel(const char* name) const
    {
        return [this, name] { return Find<UIWebPagePanel>(name); };
    }

    // Once the card shows the scenario's values, tells them.
    Action ReadCard(const char* panelName, std::function<void()> open)
    {
        return [this, panelName, open] {
            // Runs on each try until the card has its values, so the function given must be one
            // that can be repeated, such as a click on a tab or on the card button.
            open();
            auto* card = Find<QWidget>(panelName);
            const QString values = CardValues(card);
            m_seen = values;
            // A plain substring test: the mobile row must have a value that begins with 1. A row
            // that is there but still empty gives "mobile=" and keeps the step waiting.
            if (!values.contains(QStringLiteral("mobile=1")))
                return false;
            Tell(QStringLiteral("card"), values);
            Shot(QStringLiteral("card.png"), card);
            return true;
        };
    }

    // Takes the tree as a member function, so one step serves both editions and the tree is looked
    // up afresh on each try. It waits for the 公司常用语 (company phrases) text, tells the tree and
    // then starts the reload that ReadPhrasesAgain() waits for; the two must stay next to each
    // other in this order.
    Action ReadPhrases(QWidget* (PagesHand::*panel)() const)
    {
        return [this, panel] {
            QWidget* tree = (this->*panel)();
            int count = 0;
            const QString text = PhraseTree(tree, &count);
            if (!text.contains(QStringLiteral("公司常用语")))
                return false;
            Tell(QStringLiteral("phrases"), text);
            Tell(QStringLiteral("phrase items"), QString::number(count));
            Shot(QStringLiteral("phrases.png"), tree);
            // Noted before the request is made, so that an answer arriving during the call itself
            // still counts as a new load.
            m_phraseLoadsBefore = m_phraseLoads;
            // The client asks for the company's phrases again, as it does when it has none.
            UISingleton<IUIController>::GetInstance()->GetCommonWord(QStringLiteral("-1"));
            return true;
        };
    }

    // Waits for one more load than ReadPhrases() had noted. The item count is told again beside
    // the text, so the two counts can be compared: a reload that added to the tree instead of
    // replacing its contents would show a higher number.
    Action ReadPhrasesAgain(QWidget* (PagesHand::*panel)() const)
    {
        return [this, panel] {
            if (m_phraseLoads <= m_phraseLoadsBefore)
                return false;
            int count = 0;
            const QString text = PhraseTree((this->*panel)(), &count);
            Tell(QStringLiteral("phrases reloaded"), text);
            Tell(QStringLiteral("phrase items reloaded"), QString::number(count));
            return true;
        };
    }

    QWidget* StandardPhraseTree() const { return Find<QWidget>("m_commonWordTreeView"); }
    QWidget* MerchantsPhraseTree() const { return Find<QWidget>("m_my_chat_commonWordTreeWidget"); }

    // Waits until the button exists and clicks it once. The name is told before the click, so its
    // line comes ahead of what the click sets off.
    Action ClickButton(const char* name)
    {
        return [this, name] {
            auto* button = Find<QAbstractButton>(name);
            if (!button)
                return false;
            Tell(QStringLiteral("button"), QLatin1String(name));
            Click(button);
            return true;
        };
    }

    // A leave-message notice arrives; the agent views it in the web window.
    void AddWebWindowSteps()
    {
        // Moves on whether or not the event could be fired. After "none" the next two steps find
        // no notice and no window and run out their patience.
        m_steps << [] {
            Tell(QStringLiteral("notice"), TvprotoTesting::FireEvent(QStringLiteral("leave-word")) ? "fired" : "none");
            return true;
        };
        m_steps << [] {
            UINotifyMessageBox* notice = FindShown<UINotifyMessageBox>();
            auto* view = notice ? notice->findChild<QAbstractButton*>(QStringLiteral("m_btnOk")) : nullptr;
            if (!view)
                return false;
            Click(view);
            return true;
        };
        // The page must have both its text and its title before anything is told; a window that
        // has opened but is still blank is looked at again on the next tick.
        m_steps << [this] {
            UIIeWnd* window = FindShown<UIIeWnd>();
            auto* web = window ? window->findChild<QWebView*>() : nullptr;
            if (!web || PageText(web).isEmpty() || web->title().isEmpty())
                return false;
            Tell(QStringLiteral("web window title"), window->windowTitle());
            Tell(QStringLiteral("web window"), PageText(web));
            Shot(QStringLiteral("web-window.png"), window);
            // The agent closes it again.
            window->close();
            return true;
        };
    }

    void BuildStandardSteps()
    {
        m_merchants = false;
        // The visitor's chat in the open chats.
        m_steps << [this] {
            // Once the visitor has written.
            auto* list = m_messages > 0 ? Find<UIChatTreePanel>("m_chatListView") : nullptr;
            // The list may be null here, in which case the loop does not run and the step waits.
            // The rows are widgets laid over the list's items, so the user id is read from the
            // widget and the click position from the item.
            for (int i = 0; list && i < list->count(); ++i) {
                auto* row = qobject_cast<UIChatItemData*>(list->itemWidget(list->item(i)));
                if (row && row->GetUserId() == QLatin1String("v1001")) {
                    // visualItemRect() is in viewport coordinates, so the click has to go to the
                    // viewport and not to the list.
                    Click(list->viewport(), list->visualItemRect(list->item(i)).center());
                    return true;
                }
            }
            return false;
        };
        m_steps << [this] {
            auto* history = Find<UIWebPagePanel>("m_historyWidgetPanel");
            if (!history)
                return false;
            ShowTabOf(history);
            return true;
        };
        m_steps << ReadPage(QStringLiteral("history"), Panel("m_historyWidgetPanel"));
        m_steps << [this] {
            ShowTabOf(Find<UIWebPagePanel>("m_tarckWidgetPanel"));
            return true;
        };
        m_steps << ReadPage(QStringLiteral("track"), Panel("m_tarckWidgetPanel"));
        m_steps << ReadCard("m_cardPanel", [this] { ShowTabOf(Find<QWidget>("m_cardPanel")); });
        m_steps << [this] {
            ShowTabOf(StandardPhraseTree());
            return true;
        };
        m_steps << ReadPhrases(&PagesHand::StandardPhraseTree);
        m_steps << ReadPhrasesAgain(&PagesHand::StandardPhraseTree);
        // Each button becomes a step of its own, with its own patience, so a button that is
        // missing does not keep the later ones from being clicked.
        for (const char* name : {"m_btn_view_card", "m_btn_view_message", "m_btn_view_conversation", "m_btn_crm",
                                 "m_btn_centerManager", "m_btn_process_diagnosis", "m_btn_report_analysis",
                                 "m_systemSettingBtn"})
            m_steps << ClickButton(name);
        // 个人设置 → 访客屏蔽
        m_steps << [this] {
            QWidget* window = Window();
            // The entry is found by the action's data and not by its text, and is triggered
            // directly, without opening the menu it belongs to.
            for (QAction* action : window ? window->findChildren<QAction*>() : QList<QAction*>()) {
                if (action->data().toString() == QLatin1String("visitorshield")) {
                    Tell(QStringLiteral("menu"), action->text());
                    action->trigger();
                    return true;
                }
            }
            return false;
        };
        AddWebWindowSteps();
    }

    // Finds a visitor's row widget in the current chats by id. Null means that the list or the row
    // is not there yet.
    QWidget* MerchantsRow(const QString& userId) const
    {
        auto* list = Find<UIWSChatTreePanel>("m_currentChatPage");
        for (int i = 0; list && i < list->count(); ++i) {
            auto* row = qobject_cast<UIWSChatRowBase*>(list->itemWidget(list->item(i)));
            if (row && row->GetId() == userId)
                return row;
        }
        return nullptr;
    }

    void BuildMerchantsSteps()
    {
        m_merchants = true;
        // Every visitor's row once the three chats are in.
        m_steps << [this] {
            auto* list = Find<UIWSChatTreePanel>("m_currentChatPage");
            // Three rows alone are not enough: v1005 must be among them and at least one message
            // must have come in, or the rows would be told half filled.
            if (!list || list->count() < 3 || !MerchantsRow(QStringLiteral("v1005")) || m_messages == 0)
                return false;
            QStringList rows;
            for (int i = 0; i < list->count(); ++i) {
                auto* row = qobject_cast<UIWSChatRowBase*>(list->itemWidget(list->item(i)));
                if (row)
                    rows << QStringLiteral("%1=%2 %3").arg(row->GetId(), row->ShownName(), row->ShownPicture());
            }
            // The card names come a moment after the chats.
            if (!rows.join(QLatin1Char(',')).contains(QStringLiteral("李女士")))
                return false;
            Tell(QStringLiteral("rows"), rows.join(QStringLiteral(" ; ")));
            return true;
        };
        m_steps << [this] {
            QWidget* row = MerchantsRow(QStringLiteral("v1001"));
            auto* list = Find<UIWSChatTreePanel>("m_currentChatPage");
            if (!row || !list)
                return false;
            // Item widgets are children of the viewport, so the row's geometry is already in the
            // viewport's coordinates and its centre can be clicked as it is.
            Click(list->viewport(), row->geometry().center());
            return true;
        };
        m_steps << [this] {
            auto* header = Find<QLabel>("m_my_chat_visitorNameLabel");
            auto* record = Find<UIChatRecordWidgetPanel>("m_my_chat_chatRecordWidgetPanel");
            const QString transcript = record ? PageText(EngineOf(record->CurrentView())) : QString();
            // The header and the transcript fill separately, so both are waited for. The
            // transcript counts as there once it holds the 访客名称 (visitor name) label.
            if (!header || header->text().isEmpty() || !transcript.contains(QStringLiteral("访客名称")))
                return false;
            Tell(QStringLiteral("header"), header->text());
            Tell(QStringLiteral("transcript"), transcript);
            Shot(QStringLiteral("chat.png"), header);
            return true;
        };
        // The card button is clicked again on each tick until the card shows its values.
        m_steps << ReadCard("m_my_chat_cardPanel", [this] { Click(Find<QWidget>("m_my_chat_visitorCardBtn")); });
        m_steps << [this] {
            Click(Find<QWidget>("m_my_chat_visitorTrackBtn"));
            return true;
        };
        m_steps << ReadPage(QStringLiteral("track"), Panel("m_my_chat_tarckWidgetPanel"));
        m_steps << [this] {
            auto* tools = Find<QWidget>("m_my_chat_toolBarPanel");
            auto* history = tools ? tools->findChild<QWidget*>(QStringLiteral("m_btn_aa_history")) : nullptr;
            if (!history)
                return false;
            Click(history);
            return true;
        };
        m_steps << ReadPage(QStringLiteral("history"), [this] {
            // The chat-monitor page has a history panel of the same name.
            auto* chat = Find<QWidget>("m_my_chat_widget");
            return chat ? chat->findChild<UIWebPagePanel*>(QStringLiteral("m_mc_historyWidgetPanel")) : nullptr;
        });
        m_steps << ReadPhrases(&PagesHand::MerchantsPhraseTree);
        m_steps << ReadPhrasesAgain(&PagesHand::MerchantsPhraseTree);
        m_steps << [this] {
            Click(Find<QWidget>("m_monitorCustomerBtn"));
            return true;
        };
        m_steps << ReadPage(QStringLiteral("monitor"), Panel("m_customerMonitorPanel"));
        // Which agents' rows offer the forced logout.
        m_steps << [this] {
            QWebFrame* frame = EngineOf(Find<UIWebPagePanel>("m_customerMonitorPanel")->WebView())->page()->mainFrame();
            // Each entry is the number of buttons in that agent's row, so "8002=1" means one
            // button and "8001=0" none. A row that is not on the page gives 0 as well.
            QStringList offered;
            for (const char* id : {"8001", "8002", "8005"}) {
                const QString script =
                    QStringLiteral("document.querySelectorAll('tr[data-userid=\"%1\"] button').length").arg(id);
                offered << QStringLiteral("%1=%2").arg(id).arg(frame->evaluateJavaScript(script).toInt());
            }
            Tell(QStringLiteral("monitor logout buttons"), offered.join(QLatin1Char(' ')));
            Tell(QStringLiteral("monitor count"), Find<QLabel>("m_customerNumberLabel")->text());
            // 强制下线 on 周宁's row; its question runs modally, so it is answered by the next step.
            QTimer::singleShot(0, frame, [frame] {
                // This call does not return while the question is open. Made directly in the step,
                // it would hold up Step() before it moves on, and the step that answers the
                // question would not be reached.
                frame->evaluateJavaScript(QStringLiteral("document.querySelector('tr[data-userid=\"8002\"] button').click()"));
            });
            return true;
        };
        m_steps << [] {
            auto* box = FindShown<UIMessageBox>();
            if (!box)
                return false;
            Tell(QStringLiteral("monitor logout asked"), box->Content());
            // The answer is given by calling the box's OK handler, not by a mouse click.
            box->R_OKClicked();
            return true;
        };
        m_steps << [this] {
            QWebFrame* frame = EngineOf(Find<UIWebPagePanel>("m_customerMonitorPanel")->WebView())->page()->mainFrame();
            const QString state = frame->evaluateJavaScript(
                QStringLiteral("document.querySelector('tr[data-userid=\"8002\"] td.state').textContent")).toString();
            m_seen = state;
            // 离线 means offline. If the row or its state cell is missing, the script yields no
            // value, the text is empty, and the step waits in the same way.
            if (state != QStringLiteral("离线"))
                return false;
            QStringList offered;
            for (const char* id : {"8002", "8005"}) {
                const QString script =
                    QStringLiteral("document.querySelector('tr[data-userid=\"%1\"] button').disabled").arg(id);
                // Turned round so that it reads like the earlier line: a disabled button is told
                // as 0, an enabled one as 1.
                offered << QStringLiteral("%1=%2").arg(id).arg(frame->evaluateJavaScript(script).toBool() ? 0 : 1);
            }
            Tell(QStringLiteral("monitor after logout buttons"), offered.join(QLatin1Char(' ')));
            Tell(QStringLiteral("monitor after logout count"), Find<QLabel>("m_customerNumberLabel")->text());
            Shot(QStringLiteral("monitor-after-logout.png"), Find<QWidget>("m_customerMonitorPanel"));
            return true;
        };
        m_steps << ClickButton("m_consoleCenterBtn");
        for (const char* name : {"m_viewCardBtn", "m_viewMessageBtn", "m_viewChatRecordBtn", "m_registformBtn",
                                 "m_data_report_Btn", "m_process_dianosis_Btn"}) {
            // The data centre's pop-up opens while the pointer is over its button.
            m_steps << [this, name] {
                QWidget* centre = Find<QWidget>("m_dataCenterBtn");
                if (!centre)
                    return false;
                // The event is sent to the button directly, so the real pointer does not have to
                // be there. If the pop-up or its button is not found straight after, the step
                // returns false and the event is sent again on the next tick.
                QEvent enter(QEvent::Enter);
                QApplication::sendEvent(centre, &enter);
                UIWsMoreWnd* more = FindShown<UIWsMoreWnd>();
                auto* button = more ? more->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
                if (!button)
                    return false;
                Tell(QStringLiteral("button"), QLatin1String(name));
                Click(button);
                return true;
            };
        }
        AddWebWindowSteps();
    }

    QTimer m_timer;
    // Filled once, by the build function of the edition found. Step() takes an empty list to mean
    // that this has not happened yet.
    QList<Action> m_steps;
    int m_next = 0;
    // Ticks spent on the current step; set back to 0 when the next one begins.
    int m_ticks = 0;
    int m_patienceTicks = 300;
    int m_phraseLoads = 0;
    int m_phraseLoadsBefore = 0;
    bool m_merchants = false;
    int m_messages = 0;
    // What the step in progress saw last, told when it gives up.
    QString m_seen;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Must come after the QApplication, which its timer needs, and before Run(), so that its
    // signal connections are in place when the client starts. It lives until Run() returns.
    PagesHand hand;
    return ClientStartup::Run(&app);
}
