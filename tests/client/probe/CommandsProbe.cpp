// The client program with a hand that gives the agent's chat commands in the
// edition's main window (transfer, close, block, automatic replies, robot and
// take-over, password change, the login window's saved accounts) and tells on
// standard error what the agent sees afterwards: the chat list, the counts,
// the transcript of the chat and the tips. TV_COMMANDS_PROBE names the cases
// to run, in order, separated by commas. The scenario's visitors open their
// chats and write when the hand fires their events, so nothing waits on a
// clock of the scenario.
#include "ProbeWidgets.h"

#include "BaseWnd.h"
#include "ChatCloseWatch.h"
#include "ClientStartup.h"
#include "IProtocolAgent.h"
#include "IUIController.h"
#include "LazyProcessAgent.h"
#include "LoginService.h"
#include "MedicalMainWnd.h"
#include "MerchantsEditionMainWnd.h"
#include "SessionService.h"
#include "TvprotoTesting.h"
#include "UIChatItemData.h"
#include "CommonSignalController.h"
#include "MChatItemData.h"
#include "MContactItemData.h"
#include "UICardDataWidgetPanel.h"
#include "UICardItemData.h"
#include "UIContactTreeModel.h"
#include "UIMonitorVisitorTableView.h"
#include "UIChatRecordWidgetPanel.h"
#include "UIChatToolBarPanel.h"
#include "fullScreenWidget.h"
#include "UIChatTreePanel.h"
#include "UIContactTreeItemData.h"
#include "UIContactTreePanel.h"
#include "UILoginUserListWnd.h"
#include "UIMainController.h"
#include "UIMessageBox.h"
#include "UIMessageTip.h"
#include "UIModifyPasswordWnd.h"
#include "UIMonitorChatTableView.h"
#include "UIPersonalSettingWnd.h"
#include "UIPictureWidgetPanel.h"
#include "UIRadioItem.h"
#include "UIShieldVisitorWnd.h"
#include "UITransitDialogueWnd.h"
#include "UIWSChatTreeItemData.h"
#include "UIWSChatTreePanel.h"
#include "UIWSMonitorChatWidget.h"
#include "UIWSMonitorVisitorWidgetWnd.h"
#include "UIWSRecentChatTreePanel.h"
#include "UIWendelSetting.h"
#include "WSLoginWnd.h"
#include "WidgetButtonPanel.h"
#include "Widget_Login_UserList.h"

#include "AppDataRoot.h"
#include "CommInfo.h"
#include "DiskWriteAlarm.h"
#include "TvTestFullDisk.h"
#include "LogHelper.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiVisitorService.h"
#include "DbUiWaitVisitorService.h"
#include "TvClock.h"
#include "TvClockSource.h"
#include "UtilsHelper.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWebFrame>
#include <QWebView>

#include "ProbeWebViews.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

void Tell(const QString& text)
{
    ProbeTell("commands", text);
}

QString OneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QStringLiteral(" | "));
}

template <class T>
T* Child(QObject* parent, const char* name)
{
    return parent ? parent->findChild<T*>(QLatin1String(name)) : nullptr;
}

bool Press(QAbstractButton* button)
{
    if (!button)
        return false;
    button->click();
    return true;
}

// For a button whose click runs a modal box: the box's own loop then runs
// the next steps, which answer it.
bool PressLater(QAbstractButton* button)
{
    if (!button)
        return false;
    QTimer::singleShot(0, button, &QAbstractButton::click);
    return true;
}

BaseWnd* Frame()
{
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    return frame && frame->isVisible() ? frame : nullptr;
}

bool Merchants()
{
    return Frame() && Frame()->findChild<MerchantsEditionMainWnd*>();
}

// One row of the open-chat list as the agent sees it.
struct Row
{
    QString userId;
    int state = 0;
    QWidget* widget = nullptr;
    QListWidgetItem* item = nullptr;
    QListWidget* list = nullptr;
};

QList<Row> Rows()
{
    QList<Row> rows;
    QListWidget* list = nullptr;
    if (Frame() && Merchants())
        list = Frame()->findChild<UIWSChatTreePanel*>();
    else if (Frame())
        list = Frame()->findChild<UIChatTreePanel*>();
    if (!list)
        return rows;
    for (int i = 0; i < list->count(); ++i) {
        Row row;
        row.list = list;
        row.item = list->item(i);
        row.widget = list->itemWidget(row.item);
        if (auto* medical = qobject_cast<UIChatItemData*>(row.widget)) {
            row.userId = medical->GetUserId();
            row.state = medical->GetChatState();
        } else if (auto* merchants = qobject_cast<UIWSChatTreeItemData*>(row.widget)) {
            row.userId = merchants->GetId();
            row.state = merchants->GetChatState();
        }
        rows.append(row);
    }
    return rows;
}

Row FindRow(const QString& userId)
{
    for (const Row& row : Rows()) {
        if (row.userId == userId)
            return row;
    }
    return Row();
}

int RowState(const QString& userId)
{
    return FindRow(userId).state;
}

QString RowsText()
{
    QStringList parts;
    for (const Row& row : Rows())
        parts << QStringLiteral("%1:%2").arg(row.userId).arg(row.state);
    return parts.join(QLatin1Char(','));
}

bool ClickRow(const QString& userId)
{
    const Row row = FindRow(userId);
    if (!row.item)
        return false;
    row.list->scrollToItem(row.item);
    QPoint at;
    if (!ShownRowAt(row.list, row.item, &at))
        return false;
    QTest::mouseClick(row.list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

// The texts of the contact tree's rows, or of those on show (every group
// above them open); the tree paints its rows, it has no label per row.
QStringList ContactRowTexts(bool onlyShown = true)
{
    QStringList texts;
    auto* tree = Frame() ? Frame()->findChild<UIContactTreePanel*>() : nullptr;
    if (!tree || (onlyShown && !tree->isVisible()))
        return texts;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        bool shown = !onlyShown || !(*it)->isHidden();
        for (QTreeWidgetItem* up = (*it)->parent(); up && shown && onlyShown; up = up->parent())
            shown = up->isExpanded();
        if (UIContactTreeItemData* row = shown ? tree->RowOf(*it) : nullptr)
            texts << row->ShownText();
    }
    return texts;
}

// The counters: the frame's or the status bar's current chats, the
// merchants list's chat number and, in the standard window, the
// supervision tree's colleague entries.
QString CountsText()
{
    QStringList parts;
    if (!Frame())
        return QString();
    for (QLabel* label : Frame()->findChildren<QLabel*>(QStringLiteral("m_lCurrentChatCount"))) {
        if (label->isVisible())
            parts << QStringLiteral("current=%1").arg(label->text());
    }
    if (auto* number = Child<QLabel>(Frame(), "m_chatNumberLabel"))
        parts << QStringLiteral("chats=%1").arg(number->text());
    for (QLabel* label : Frame()->findChildren<QLabel*>()) {
        if (label->isVisible() && label->text().contains(QStringLiteral("个对话)")))
            parts << label->text();
    }
    for (const QString& text : ContactRowTexts()) {
        if (text.contains(QStringLiteral("个对话)")))
            parts << text;
    }
    return parts.join(QLatin1Char(' '));
}

// Whether a visitor shows among the website visitors of the contact tree
// (standard window) or in the visitor monitor's table (merchants window).
bool VisitorShown(const QString& vid)
{
    for (const QString& text : ContactRowTexts(false)) {
        if (text.endsWith(vid))
            return true;
    }
    auto* monitor = Frame() ? Frame()->findChild<UIWSMonitorVisitorWidgetWnd*>() : nullptr;
    if (!monitor)
        return false;
    for (QAbstractItemView* view : monitor->findChildren<QAbstractItemView*>()) {
        QAbstractItemModel* model = view->model();
        if (!model)
            continue;
        for (int r = 0; r < model->rowCount(); ++r) {
            for (int c = 0; c < model->columnCount(); ++c) {
                if (model->index(r, c).data().toString().endsWith(vid))
                    return true;
            }
        }
    }
    return false;
}

// The cells of the visitor's row in the merchants window's visitor monitor.
QString VisitorRowText(const QString& vid)
{
    auto* monitor = Frame() ? Frame()->findChild<UIWSMonitorVisitorWidgetWnd*>() : nullptr;
    if (!monitor)
        return QString();
    for (QAbstractItemView* view : monitor->findChildren<QAbstractItemView*>()) {
        QAbstractItemModel* model = view->model();
        for (int r = 0; model && r < model->rowCount(); ++r) {
            QStringList cells;
            bool mine = false;
            for (int c = 0; c < model->columnCount(); ++c) {
                const QString text = model->index(r, c).data().toString();
                mine = mine || text.endsWith(vid);
                cells << text;
            }
            if (mine)
                return cells.join(QLatin1Char('/'));
        }
    }
    return QString();
}

UIWSMonitorChatWidget* MonitorPage()
{
    return Frame() ? Frame()->findChild<UIWSMonitorChatWidget*>() : nullptr;
}

// The row of the visitor in the chat monitor's table; -1 when it is not there.
int MonitorRow(const QString& vid)
{
    UIMonitorChatTableView* table = MonitorPage() ? MonitorPage()->TableView() : nullptr;
    for (int r = 0; table && r < table->model()->rowCount(); ++r) {
        if (table->model()->index(r, 2).data(Qt::UserRole).toString() == vid)
            return r;
    }
    return -1;
}

// The visitor's row of the chat monitor, clicked; false while it is not there.
bool ClickMonitorRow(const QString& vid)
{
    const int row = MonitorRow(vid);
    if (row < 0)
        return false;
    UIMonitorChatTableView* table = MonitorPage()->TableView();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(table->model()->index(row, 2)).center());
    return true;
}

// The chat monitor's rows as the supervisor reads them: holder, visitor and
// the two message counts, and the page's count label.
QString MonitorText()
{
    UIWSMonitorChatWidget* page = MonitorPage();
    if (!page)
        return QString();
    QStringList rows;
    QAbstractItemModel* model = page->TableView()->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        rows << QStringLiteral("%1/%2/%3/%4")
                    .arg(model->index(r, 1).data().toString(), model->index(r, 2).data(Qt::UserRole).toString(),
                         model->index(r, 9).data().toString(), model->index(r, 10).data().toString());
    }
    auto* label = Child<QLabel>(page, "m_mc_chatnumberLabel");
    return QStringLiteral("label=%1 rows=%2").arg(label ? label->text() : QString(), rows.join(QLatin1Char(',')));
}

// Nothing waits on the road to the views: no deferred notice of a model and
// no row gathered by a contact tree for its next layout.
bool ViewsSettled()
{
    if (LazyProcessAgent::GetInstance()->Waiting() > 0)
        return false;
    for (UIContactTreePanel* tree : Frame() ? Frame()->findChildren<UIContactTreePanel*>() : QList<UIContactTreePanel*>()) {
        if (tree->PendingCount() > 0)
            return false;
    }
    return true;
}

// The transcript on show.
QWebView* ShownTranscript()
{
    if (!Frame())
        return nullptr;
    // The agent's own chats: the merchants window also holds the supervisor's transcript.
    for (UIChatRecordWidgetPanel* panel : Frame()->findChildren<UIChatRecordWidgetPanel*>()) {
        QWebView* view = panel->isVisible() ? EngineOf(panel->CurrentView()) : nullptr;
        if (view)
            return view;
    }
    return nullptr;
}

// What the transcript of the chat on show says.
QString PageText()
{
    QWebView* view = ShownTranscript();
    return view ? view->page()->mainFrame()->toPlainText() : QString();
}

// The transcript's lines as the page draws them, in its order: a person's
// line "<classes>|<head>|<text>", a system line "system|<text>", joined by " ¦ ";
// then, after " ¦¦ ", the visitor's details.
QString PageLines()
{
    QWebView* view = ShownTranscript();
    if (!view)
        return QString();
    const QVariant lines = view->page()->mainFrame()->evaluateJavaScript(QStringLiteral(
        "Array.prototype.map.call(document.querySelectorAll('#records .line, #records .system'), function (e) {"
        " return e.className === 'system' ? 'system|' + e.textContent"
        " : e.className + '|' + e.querySelector('.head').textContent + '|' + e.querySelector('.content').textContent;"
        " }).join(' \u00a6 ') + ' \u00a6\u00a6 ' + document.getElementById('visitorInfo').textContent"));
    return OneLine(lines.toString());
}

// The texts of the transcript's lines on the agent's side, "|" between them.
QString OwnLinesText()
{
    for (UIChatRecordWidgetPanel* panel : Frame() ? Frame()->findChildren<UIChatRecordWidgetPanel*>()
                                                  : QList<UIChatRecordWidgetPanel*>()) {
        QWebView* view = panel->isVisible() ? EngineOf(panel->CurrentView()) : nullptr;
        if (!view)
            continue;
        return view->page()->mainFrame()->evaluateJavaScript(QStringLiteral(
            "Array.prototype.map.call(document.querySelectorAll('.line.customer .content'),"
            " function (e) { return e.textContent; }).join('|')")).toString();
    }
    return QString();
}

// Whether the row asks for the agent's attention: its unread count
// (merchants window) or its blink (standard window).
QString RowAttention(const QString& userId)
{
    const Row row = FindRow(userId);
    if (auto* medical = qobject_cast<UIChatItemData*>(row.widget))
        return QStringLiteral("blink=%1").arg(medical->IsTwinkling() ? 1 : 0);
    if (auto* merchants = qobject_cast<UIWSChatTreeItemData*>(row.widget))
        return QStringLiteral("unread=%1").arg(merchants->GetUnreadNumber());
    return QString();
}

int Occurrences(const QString& text, const QString& part)
{
    return text.count(part);
}

QString OpenTipText()
{
    UIMessageTip* tip = FindShown<UIMessageTip>();
    return tip ? tip->Content() : QString();
}

// The message box on show, told as "<name>=<its text>" and answered OK;
// false while there is none.
bool ConfirmShownBox(const QString& name)
{
    auto* box = FindShown<UIMessageBox>();
    if (!box)
        return false;
    Tell(QStringLiteral("%1=%2").arg(name, box->Content()));
    box->R_OKClicked();
    return true;
}

bool CloseOpenTip()
{
    UIMessageTip* tip = FindShown<UIMessageTip>();
    if (!tip)
        return false;
    tip->R_OKClicked();
    return true;
}

// The tip on show, told as "<name>=<its text>" and answered; false while there is none.
bool TellAndCloseTip(const QString& name)
{
    const QString tip = OpenTipText();
    if (tip.isEmpty())
        return false;
    Tell(QStringLiteral("%1=%2").arg(name, tip));
    return CloseOpenTip();
}

QAbstractButton* ToolButton(const char* name)
{
    if (!Frame())
        return nullptr;
    if (Merchants()) {
        // The chat page's tool bar; the supervisor's page has one too.
        for (UIChatToolBarPanel* bar : Frame()->findChildren<UIChatToolBarPanel*>()) {
            if (bar->isVisible())
                return Child<QAbstractButton>(bar, name);
        }
        return nullptr;
    }
    return Child<QAbstractButton>(Frame(), name);
}

void SetOtherSettings(const QList<QPair<QString, QString>>& values)
{
    DbUiPersonalConfigService* settings = DbUiService::GetInstance()->PersonalConfigService();
    CommInfo copy;
    if (CommInfo* current = settings->GetUserOtherSetting())
        copy = *current;
    for (const auto& value : values)
        copy.SetValueByKey(value.first, value.second);
    settings->SetUserOtherSetting(copy);
}

// The name field of the visitor's card on show.
QString CardName()
{
    for (UICardDataWidgetPanel* card : Frame() ? Frame()->findChildren<UICardDataWidgetPanel*>() : QList<UICardDataWidgetPanel*>()) {
        if (!card->isVisible())
            continue;
        for (UICardItemData* row : card->findChildren<UICardItemData*>()) {
            if (row->isVisible() && row->GetColName() == QLatin1String("name"))
                return row->GetValue();
        }
    }
    return QString();
}

// The visitor monitor's "访客" cell of the visitor, as its view shows it.
QString MonitorTableName(const QString& vid)
{
    auto* table = Frame() ? Frame()->findChild<UIMonitorVisitorTableView*>() : nullptr;
    const QAbstractItemModel* model = table ? table->model() : nullptr;
    if (!model)
        return QString();
    int nameColumn = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("访客"))
            nameColumn = c;
    }
    for (int r = 0; nameColumn >= 0 && r < model->rowCount(); ++r) {
        if (model->index(r, 0).data().toString() == vid)
            return model->index(r, nameColumn).data().toString();
    }
    return QString();
}

// The names the window shows the visitor, each read where it is painted:
// the chat list row's name label, the contact tree's row (standard window),
// the visitor monitor's table cell (merchants window), the transcript's
// heading and the card.
QStringList VisitorNames(const QString& vid)
{
    QStringList names;
    const Row row = FindRow(vid);
    const QLabel* rowName = row.widget ? row.widget->findChild<QLabel*>(QStringLiteral("m_lName")) : nullptr;
    // The merchants window's row draws its name.
    const auto* drawn = qobject_cast<const UIWSChatTreeItemData*>(row.widget);
    names << QStringLiteral("list:") + (drawn ? drawn->ShownName() : rowName ? rowName->text() : QString());
    if (!Merchants()) {
        auto* tree = Frame() ? Frame()->findChild<UIContactTreePanel*>() : nullptr;
        QTreeWidgetItem* item = tree ? tree->FindContactTreeItem(vid, E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR) : nullptr;
        const UIContactTreeItemData* node = item ? tree->RowOf(item) : nullptr;
        names << QStringLiteral("tree:") + (node ? node->ShownText() : QString());
    } else {
        names << QStringLiteral("monitor:") + MonitorTableName(vid);
    }
    const QRegularExpressionMatch heading =
        QRegularExpression(QStringLiteral("访客名称：(\\S+)")).match(PageText());
    names << QStringLiteral("heading:") + heading.captured(1);
    names << QStringLiteral("card:") + CardName();
    return names;
}

// The state a website visitor shows: the picture of his row's state icon in
// the contact tree's 访问中 (standard window), or his row of the visitor
// monitor (merchants window).
QString VisitorStateShown(const QString& vid)
{
    if (Merchants())
        return VisitorRowText(vid).contains(QStringLiteral("会话中")) ? QStringLiteral("chat") : VisitorRowText(vid);
    auto* tree = Frame() ? Frame()->findChild<UIContactTreePanel*>() : nullptr;
    QTreeWidgetItem* item = tree ? tree->FindContactTreeItem(vid, E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR) : nullptr;
    const UIContactTreeItemData* row = item ? tree->RowOf(item) : nullptr;
    if (!row || !row->IsVisitorIconShown())
        return QString();
    const QRegularExpressionMatch picture =
        QRegularExpression(QStringLiteral("c_visitor_(\\w+)\\.png")).match(row->VisitorIconStyle());
    return picture.captured(1);
}

// Every place names the visitor somehow: rows the window lays out later
// have come.
bool EveryPlaceNames(const QString& vid)
{
    for (const QString& name : VisitorNames(vid)) {
        if (name.section(QLatin1Char(':'), 1).isEmpty())
            return false;
    }
    return true;
}

// The scenario's events of a visitor, fired as the service would play them.
void Fire(const QString& name)
{
    if (!TvprotoTesting::FireEvent(name))
        Tell(QStringLiteral("no event %1").arg(name));
}

// Steps that run in turn; each is tried on every tick until it is done.
class CommandsHand : public QObject
{
public:
    CommandsHand()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
        connect(IProtocolAgent::GetInstance(), &IProtocolAgent::S_GetAIChatSizeFinished, this, [this] { ++m_settled; });
        connect(SessionService::GetInstance()->LoginSignal(), &LoginService::S_LoginStateChanged, this,
                [](ELOGINSTATUS, ELOGINSTATUS now) {
                    Tell(QStringLiteral("login %1").arg(int(now)));
                    if (now == E_LOGIN_ONLINE)
                        Tell(QStringLiteral("logged in at=%1").arg(QDateTime::currentMSecsSinceEpoch()));
                });
        for (const QString& name : qEnvironmentVariable("TV_COMMANDS_PROBE").split(QLatin1Char(','), Qt::SkipEmptyParts))
            AddCase(name.trimmed());
        Step(QStringLiteral("done"), [] {
            Tell(QStringLiteral("all done"));
            return true;
        });
        m_timer.start(50);
    }

private:
    using Run = std::function<bool()>;
    void Step(const QString& name, Run run) { m_steps.append(qMakePair(name, run)); }
    // A step that only waits for the condition, then tells.
    void WaitFor(const QString& name, Run condition) { Step(name, condition); }
    // The same for what may never come: the step gives up after a while, and
    // the report shows what is missing.
    void WaitAtMost(const QString& name, Run condition)
    {
        auto since = std::make_shared<QElapsedTimer>();
        Step(name, [since, condition] {
            if (!since->isValid())
                since->start();
            return condition() || since->elapsed() > ProbeScaled(10000);
        });
    }

    void Tick()
    {
        NoteTips();
        if (m_busy || m_next >= m_steps.size())
            return;
        // A step may open a modal box whose loop ticks again: no step inside another.
        m_busy = true;
        const bool done = m_steps.at(m_next).second();
        m_busy = false;
        if (!done) {
            TellWaiting();
            return;
        }
        Tell(QStringLiteral("step %1").arg(m_steps.at(m_next).first));
        m_waiting.invalidate();
        ++m_next;
        if (m_next >= m_steps.size())
            m_timer.stop();
    }

    // A step that waits long says so, with what the window shows, so a
    // walk that stalls tells where.
    void TellWaiting()
    {
        if (!m_waiting.isValid()) {
            m_waiting.start();
            m_toldWaiting = 0;
        }
        const qint64 every = ProbeScaled(10000);
        if (m_waiting.elapsed() < every * (m_toldWaiting + 1))
            return;
        ++m_toldWaiting;
        int hidden = 0;
        for (const Row& row : Rows())
            hidden += row.list->isRowHidden(row.list->row(row.item)) ? 1 : 0;
        QWidget* modal = QApplication::activeModalWidget();
        Tell(QStringLiteral("waiting %1 s for %2: rows=%3 hidden=%4 modal=%5")
                 .arg(m_waiting.elapsed() / 1000)
                 .arg(m_steps.at(m_next).first, RowsText())
                 .arg(hidden)
                 .arg(modal ? QString::fromLatin1(modal->metaObject()->className()) : QStringLiteral("none")));
    }

    // Every tip that shows, once each, however long it stays.
    void NoteTips()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (UIMessageTip* tip : top->findChildren<UIMessageTip*>()) {
                if (!tip->isVisible())
                    continue;
                bool seen = false;
                for (const QPointer<UIMessageTip>& known : qAsConst(m_tips))
                    seen = seen || known == tip;
                if (seen)
                    continue;
                m_tips.append(tip);
                m_tipTexts.append(tip->Content());
            }
        }
    }

    void AddCase(const QString& name)
    {
        if (name == QLatin1String("transfer"))
            AddTransfer();
        else if (name == QLatin1String("close"))
            AddClose();
        else if (name == QLatin1String("block"))
            AddBlock();
        else if (name == QLatin1String("autoreply"))
            AddAutoReply();
        else if (name == QLatin1String("robot"))
            AddRobot();
        else if (name == QLatin1String("robottyped"))
            AddRobotTyped();
        else if (name == QLatin1String("ctrlenter"))
            AddCtrlEnter();
        else if (name == QLatin1String("takeover"))
            AddTakeOver();
        else if (name == QLatin1String("password"))
            AddPassword();
        else if (name == QLatin1String("loginlist"))
            AddLoginList();
        else if (name == QLatin1String("accept"))
            AddAccept();
        else if (name == QLatin1String("takeoverdemo"))
            AddTakeOverOnDemo();
        else if (name == QLatin1String("held"))
            AddHeld();
        else if (name == QLatin1String("heldearlier"))
            AddHeldEarlier();
        else if (name == QLatin1String("colleaguechat"))
            AddColleagueChat();
        else if (name == QLatin1String("closedchat"))
            AddClosedChat();
        else if (name == QLatin1String("manychats"))
            AddManyChats();
        else if (name == QLatin1String("refusedclose"))
            AddRefusedClose();
        else if (name == QLatin1String("reopened"))
            AddReopened();
        else if (name == QLatin1String("lateclose"))
            AddLateClose();
        else if (name == QLatin1String("closerace"))
            AddCloseRace();
        else if (name == QLatin1String("ownline"))
            AddOwnLine();
        else if (name == QLatin1String("fulldisk"))
            AddDiskFailure(name, DiskWriteAlarm::Cause::DiskFull);
        else if (name == QLatin1String("readonly"))
            AddDiskFailure(name, DiskWriteAlarm::Cause::NotWritable);
        else if (name == QLatin1String("lineorder"))
            AddLineOrder();
        else if (name == QLatin1String("handover"))
            AddHandOver();
        else if (name == QLatin1String("bcp"))
            AddSearchEngineInformation();
        else if (name == QLatin1String("watched"))
            AddWatched();
        else if (name == QLatin1String("recent"))
            AddRecent();
        else if (name == QLatin1String("monitortime"))
            AddMonitorTime();
        else if (name == QLatin1String("robotpush"))
            AddRobotPush();
        else
            Tell(QStringLiteral("unknown case %1").arg(name));
    }

    // The service has answered every command sent so far (it answers in the
    // order it is asked), and what its answers started without delay (the
    // robot's due actions, the pages' calls) has run too. Nothing is waited
    // for that might never come: a missing effect shows in the report.
    void Settle(const QString& name)
    {
        Step(name + QStringLiteral(" asks"), [this] {
            m_settleAsked = m_settled + 1;
            IProtocolAgent::GetInstance()->GetAIChatSize();
            return true;
        });
        WaitFor(name + QStringLiteral(" answered"), [this] { return m_settled >= m_settleAsked; });
        auto turns = std::make_shared<int>(0);
        Step(name + QStringLiteral(" turns"), [turns] { return ++*turns > 2; });
        // The models' deferred notices and the contact tree's gathered rows
        // come on their own later turns.
        WaitAtMost(name + QStringLiteral(" views"), [] { return ViewsSettled(); });
    }

    // A visitor's chat opens and the visitor writes; the row comes with the message.
    void OpenChat(const QString& number)
    {
        WaitFor(QStringLiteral("window"), [] { return Frame() != nullptr; });
        Step(QStringLiteral("open ") + number, [number] {
            Fire(QStringLiteral("c%1-opens").arg(number));
            Fire(QStringLiteral("v%1-chatting").arg(number));
            Fire(QStringLiteral("c%1-writes").arg(number));
            return true;
        });
        WaitFor(QStringLiteral("row ") + number,
                [number] { return RowState(QStringLiteral("v") + number) == 2 && ClickRow(QStringLiteral("v") + number); });
        WaitFor(QStringLiteral("page ") + number,
                [number] { return PageText().contains(QStringLiteral("你好%1").arg(number)); });
    }

    void Report(const QString& name, const QString& vid)
    {
        // The window as the agent sees it, for a person to look at.
        const QString shots = qEnvironmentVariable("TV_PROBE_SHOTS");
        if (!shots.isEmpty() && Frame()) {
            const QString file = QStringLiteral("%1/commands-%2-%3.png")
                                     .arg(shots, Merchants() ? QStringLiteral("merchants") : QStringLiteral("standard"), name);
            Frame()->grab().save(file);
        }
        Tell(QStringLiteral("%1 rows=%2").arg(name, RowsText()));
        Tell(QStringLiteral("%1 counts=%2").arg(name, CountsText()));
        Tell(QStringLiteral("%1 page=%2").arg(name, OneLine(PageText())));
        Tell(QStringLiteral("%1 visitor shown=%2").arg(name).arg(VisitorShown(vid) ? 1 : 0));
        Tell(QStringLiteral("%1 visitor row=%2").arg(name, VisitorRowText(vid)));
    }

    // What the agent sees after the command; then the visitor writes again:
    // the service refuses the message of a chat that ended or left the
    // agent, so the row does not come back.
    void ReportThenWritesAgain(const QString& name, const QString& number)
    {
        Step(name + QStringLiteral(" report"), [this, name, number] {
            Report(name, QStringLiteral("v") + number);
            return true;
        });
        Step(name + QStringLiteral(" writes again"), [number] {
            Fire(QStringLiteral("c%1-writes-again").arg(number));
            return true;
        });
        Step(name + QStringLiteral(" after"), [name] {
            Tell(QStringLiteral("%1 after rows=%2").arg(name, RowsText()));
            Tell(QStringLiteral("%1 after page=%2").arg(name, OneLine(PageText())));
            Tell(QStringLiteral("%1 after counts=%2").arg(name, CountsText()));
            return true;
        });
    }

    void AddTransfer()
    {
        OpenChat(QStringLiteral("1"));
        Step(QStringLiteral("transfer button"), [] { return Press(ToolButton("m_btn_aa_transfer")); });
        Step(QStringLiteral("transfer choice"), [] {
            auto* dialog = FindShown<UITransitDialogueWnd>();
            auto* tree = dialog ? dialog->findChild<QTreeWidget*>() : nullptr;
            if (!tree)
                return false;
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                auto* radio = qobject_cast<UIRadioItem*>(tree->itemWidget(*it, 0));
                if (radio && radio->GetId() == QLatin1String("8002")) {
                    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                                      tree->visualItemRect(*it).center());
                    return Press(Child<QAbstractButton>(dialog, "m_okBtn"));
                }
            }
            return false;
        });
        Settle(QStringLiteral("transfer"));
        ReportThenWritesAgain(QStringLiteral("transfer"), QStringLiteral("1"));
    }

    void AddClose()
    {
        OpenChat(QStringLiteral("2"));
        Step(QStringLiteral("close button"), [] {
            const Row row = FindRow(QStringLiteral("v2"));
            return PressLater(Child<QAbstractButton>(row.widget, "m_closeBtn"));
        });
        // The summary question runs modally inside the click; the hand answers it.
        Step(QStringLiteral("close question"), [] {
            auto* box = FindShown<UIMessageBox>();
            if (!box)
                return FindRow(QStringLiteral("v2")).item == nullptr;
            Tell(QStringLiteral("close asked=%1").arg(box->Content()));
            box->R_CancelClicked();
            return true;
        });
        WaitFor(QStringLiteral("closed"), [] { return FindRow(QStringLiteral("v2")).item == nullptr; });
        ReportThenWritesAgain(QStringLiteral("close"), QStringLiteral("2"));
    }

    void AddBlock()
    {
        OpenChat(QStringLiteral("3"));
        Step(QStringLiteral("block button"), [] { return Press(ToolButton("m_btn_aa_shield")); });
        // "确定": the visitor is blocked; the service ends the chat.
        Step(QStringLiteral("block ok"), [] {
            auto* dialog = FindShown<UIShieldVisitorWnd>();
            return dialog && Press(Child<QAbstractButton>(dialog, "m_okBtn"));
        });
        WaitFor(QStringLiteral("block tip"), [] { return TellAndCloseTip(QStringLiteral("block tip")); });
        Settle(QStringLiteral("block"));
        ReportThenWritesAgain(QStringLiteral("block"), QStringLiteral("3"));
    }

    void AddAutoReply()
    {
        WaitFor(QStringLiteral("window"), [] { return Frame() != nullptr; });
        Step(QStringLiteral("autoreply settings"), [] {
            SetOtherSettings({{QStringLiteral("autoReplyAtConnected"), QStringLiteral("1")},
                              {QStringLiteral("replyMsgAtConnected"), QStringLiteral("欢迎光临示例科技")},
                              {QStringLiteral("replyTimerOfCustomer"), QStringLiteral("1")},
                              {QStringLiteral("replyMsgOfCustomer"), QStringLiteral("客服马上回复您")},
                              {QStringLiteral("replyTimerOfVisitor"), QStringLiteral("1")},
                              {QStringLiteral("replyMsgOfVisitor"), QStringLiteral("请问您还在吗")}});
            return true;
        });
        OpenChat(QStringLiteral("5"));
        // Two messages before the agent answers: one reply for both.
        Step(QStringLiteral("autoreply second message"), [] {
            Fire(QStringLiteral("c5-writes-again"));
            return true;
        });
        WaitFor(QStringLiteral("agent silent reply"),
                [] { return PageText().contains(QStringLiteral("客服马上回复您")); });
        Step(QStringLiteral("agent answers"), [] {
            QPlainTextEdit* box = Frame()->findChild<QPlainTextEdit*>(
                Merchants() ? QStringLiteral("m_my_chat_conversationEdit") : QStringLiteral("m_conversationEdit"));
            if (!box)
                return false;
            box->setFocus();
            box->setPlainText(QStringLiteral("好的"));
            QTest::keyClick(box, Qt::Key_Return);
            return true;
        });
        WaitFor(QStringLiteral("visitor silent reply"),
                [] { return PageText().contains(QStringLiteral("请问您还在吗")); });
        Step(QStringLiteral("autoreply report"), [this] {
            const QString page = PageText();
            Tell(QStringLiteral("autoreply greeting=%1 agentsilent=%2 visitorsilent=%3")
                     .arg(Occurrences(page, QStringLiteral("欢迎光临示例科技")))
                     .arg(Occurrences(page, QStringLiteral("客服马上回复您")))
                     .arg(Occurrences(page, QStringLiteral("请问您还在吗"))));
            Report(QStringLiteral("autoreply"), QStringLiteral("v5"));
            SetOtherSettings({{QStringLiteral("autoReplyAtConnected"), QStringLiteral("0")}});
            return true;
        });
    }

    // 机器人 -> 开启 -> 确定, as the agent switches his robot on.
    void SwitchRobotOn(const QString& name)
    {
        WaitFor(QStringLiteral("window"), [] { return Frame() != nullptr; });
        Step(name + QStringLiteral(" button"), [] {
            return Press(Child<QAbstractButton>(Frame(), Merchants() ? "m_settingBtn" : "m_btn_robot"));
        });
        Step(name + QStringLiteral(" on"), [] {
            auto* dialog = FindShown<UIWendelSetting>();
            return dialog && Press(Child<QAbstractButton>(dialog, "m_autoRobotRBtn"))
                && Press(Child<QAbstractButton>(dialog, "m_okBtn"));
        });
        WaitFor(name + QStringLiteral(" switched on"), [] {
            return UISingleton<IUIController>::GetInstance()->GetConfigValue(QStringLiteral("isautoreply"),
                                                                            QStringLiteral("0"))
                == QLatin1String("1");
        });
    }

    void AddRobot()
    {
        SwitchRobotOn(QStringLiteral("robot"));
        // The robot greets first; a visitor's message answered before the
        // greeting was shown would replace it, as a newer answer does.
        Step(QStringLiteral("open 4"), [] {
            Fire(QStringLiteral("c4-opens"));
            return true;
        });
        WaitFor(QStringLiteral("row 4"), [] { return RowState(QStringLiteral("v4")) == 2 && ClickRow(QStringLiteral("v4")); });
        Settle(QStringLiteral("robot greets"));
        Step(QStringLiteral("robot question"), [] {
            Fire(QStringLiteral("c4-asks"));
            return true;
        });
        Settle(QStringLiteral("robot answers"));
        Step(QStringLiteral("take over"), [] {
            Tell(QStringLiteral("robot page=%1").arg(OneLine(PageText())));
            return Press(Child<QAbstractButton>(Frame(), "m_robot_joinInBtn"));
        });
        WaitFor(QStringLiteral("taken over"), [] { return PageText().contains(QStringLiteral("该通对话，已被人工接管！")); });
        // The visitor asks again; the robot's answer to it is in before the page is read.
        Step(QStringLiteral("robot asked again"), [] {
            Fire(QStringLiteral("c4-asks-again"));
            return true;
        });
        Settle(QStringLiteral("robot again"));
        Step(QStringLiteral("robot report"), [this] {
            const QString page = PageText();
            Tell(QStringLiteral("robot answers=%1 takeover=%2")
                     .arg(Occurrences(page, QStringLiteral("支持七天无理由退货")))
                     .arg(Occurrences(page, QStringLiteral("该通对话，已被人工接管！"))));
            Report(QStringLiteral("robot"), QStringLiteral("v4"));
            return true;
        });
    }

    // "客服手动发送文字后机器人停止发送回复" switched on in the robot's dialog: the
    // robot answers the visitor until the agent has written into the chat himself.
    void AddRobotTyped()
    {
        WaitFor(QStringLiteral("window"), [] { return Frame() != nullptr; });
        Step(QStringLiteral("robottyped button"), [] {
            return Press(Child<QAbstractButton>(Frame(), Merchants() ? "m_settingBtn" : "m_btn_robot"));
        });
        Step(QStringLiteral("robottyped on"), [] {
            auto* dialog = FindShown<UIWendelSetting>();
            return dialog && Press(Child<QAbstractButton>(dialog, "m_autoRobotRBtn"))
                && Press(Child<QAbstractButton>(dialog, "m_joinInBtn"))
                && Press(Child<QAbstractButton>(dialog, "m_okBtn"));
        });
        WaitFor(QStringLiteral("robottyped switched on"), [] {
            return UISingleton<IUIController>::GetInstance()->GetConfigValue(QStringLiteral("autojoinchat"),
                                                                            QStringLiteral("0"))
                == QLatin1String("1");
        });
        Step(QStringLiteral("open 8"), [] {
            Fire(QStringLiteral("c8-opens"));
            return true;
        });
        WaitFor(QStringLiteral("row 8"), [] { return RowState(QStringLiteral("v8")) == 2 && ClickRow(QStringLiteral("v8")); });
        Settle(QStringLiteral("robottyped greets"));
        Step(QStringLiteral("robottyped question"), [] {
            Fire(QStringLiteral("c8-asks"));
            return true;
        });
        Settle(QStringLiteral("robottyped answers"));
        Step(QStringLiteral("robottyped agent writes"), [] {
            QPlainTextEdit* box = Frame()->findChild<QPlainTextEdit*>(
                Merchants() ? QStringLiteral("m_my_chat_conversationEdit") : QStringLiteral("m_conversationEdit"));
            if (!box)
                return false;
            box->setFocus();
            TypeText(box, QStringLiteral("我来回答"));
            QTest::keyClick(box, Qt::Key_Return);
            return true;
        });
        Settle(QStringLiteral("robottyped written"));
        Step(QStringLiteral("robottyped asked again"), [] {
            Fire(QStringLiteral("c8-asks-again"));
            return true;
        });
        Settle(QStringLiteral("robottyped again"));
        Step(QStringLiteral("robottyped report"), [this] {
            const QString page = PageText();
            Tell(QStringLiteral("robottyped answers=%1 typed=%2 takeover=%3")
                     .arg(Occurrences(page, QStringLiteral("支持七天无理由退货")))
                     .arg(Occurrences(page, QStringLiteral("我来回答")))
                     .arg(Occurrences(page, QStringLiteral("该通对话，已被人工接管！"))));
            Report(QStringLiteral("robottyped"), QStringLiteral("v8"));
            return true;
        });
    }

    // The send box holds a draft and "按Ctrl+Enter键发送消息" is chosen; the
    // test then types Ctrl+Enter on the display as a quick tap.
    void AddCtrlEnter()
    {
        OpenChat(QStringLiteral("6"));
        Step(QStringLiteral("ctrl enter mode"), [] {
            SetOtherSettings({{QStringLiteral("sendtype"), QStringLiteral("ctrl_enter")}});
            QPlainTextEdit* box = Frame()->findChild<QPlainTextEdit*>(
                Merchants() ? QStringLiteral("m_my_chat_conversationEdit") : QStringLiteral("m_conversationEdit"));
            if (!box)
                return false;
            box->setPlainText(QStringLiteral("ctrl-enter-draft"));
            Frame()->activateWindow();
            box->setFocus();
            const QPoint centre = box->mapToGlobal(box->rect().center());
            Tell(QStringLiteral("ctrlenter box=%1,%2").arg(centre.x()).arg(centre.y()));
            return true;
        });
    }

    // Edition 4's chat monitor: a colleague's chat with earlier lines is
    // watched and taken over ("抢接"); it becomes the agent's own open chat.
    void AddTakeOver()
    {
        WaitFor(QStringLiteral("window"), [] { return Frame() != nullptr; });
        Step(QStringLiteral("colleague chat"), [] {
            Fire(QStringLiteral("c7-opens"));
            Fire(QStringLiteral("c7-writes"));
            Fire(QStringLiteral("c7-answers"));
            return true;
        });
        Step(QStringLiteral("monitor page"),
             [] { return Press(Child<QAbstractButton>(Frame(), "m_monitorChatBtn")) && MonitorPage(); });
        WaitFor(QStringLiteral("monitor counts"), [] { return MonitorText().contains(QStringLiteral("v7/1/1")); });
        Step(QStringLiteral("watch"), [] {
            if (!ClickMonitorRow(QStringLiteral("v7")))
                return false;
            Tell(QStringLiteral("takeover watched=%1").arg(MonitorText()));
            return true;
        });
        WaitAtMost(QStringLiteral("watched page"), [] { return PageText().contains(QStringLiteral("你好7")); });
        TakeOverWatched(QStringLiteral("takeover"));
        Step(QStringLiteral("takeover monitor"), [] {
            Tell(QStringLiteral("takeover monitor=%1").arg(MonitorText()));
            return Press(Child<QAbstractButton>(Frame(), "m_chatBtn"));
        });
        WaitAtMost(QStringLiteral("takeover row"), [] { return ClickRow(QStringLiteral("v7")); });
        WaitAtMost(QStringLiteral("takeover page"), [] { return PageText().contains(QStringLiteral("我是周宁7")); });
        Step(QStringLiteral("takeover report"), [this] {
            Report(QStringLiteral("takeover"), QStringLiteral("v7"));
            Fire(QStringLiteral("c7-writes-again"));
            return true;
        });
        WaitAtMost(QStringLiteral("takeover arrives"), [] { return PageText().contains(QStringLiteral("还在吗7")); });
        Step(QStringLiteral("takeover after"), [] {
            Tell(QStringLiteral("takeover after rows=%1").arg(RowsText()));
            Tell(QStringLiteral("takeover after page=%1").arg(OneLine(PageText())));
            Tell(QStringLiteral("takeover after counts=%1").arg(CountsText()));
            return true;
        });
    }

    void AddPassword()
    {
        WaitFor(QStringLiteral("window"), [] { return Frame() != nullptr; });
        const QString oldPassword = qEnvironmentVariable("TV_PROBE_OLD_PASSWORD");
        const QString newPassword = qEnvironmentVariable("TV_PROBE_NEW_PASSWORD");
        const QString wrongPassword = QStringLiteral("x") + oldPassword;
        Step(QStringLiteral("password open"), [] { return OpenPasswordForm(); });
        // A slip first: the old password mistyped, the new one typed twice.
        Step(QStringLiteral("password wrong"), [wrongPassword, newPassword] {
            QAbstractButton* confirm = nullptr;
            QWidget* form = PasswordForm(&confirm);
            if (!form)
                return false;
            Child<QLineEdit>(form, "m_oldPassword")->setText(wrongPassword);
            Child<QLineEdit>(form, "m_newPassword")->setText(newPassword);
            Child<QLineEdit>(form, "m_secPassword")->setText(newPassword);
            return Press(confirm);
        });
        WaitFor(QStringLiteral("password wrong tip"),
                [] { return TellAndCloseTip(QStringLiteral("password wrong tip")); });
        // Still there with what was typed, or gone.
        Step(QStringLiteral("password wrong kept"), [wrongPassword, newPassword] {
            QWidget* form = PasswordForm(nullptr);
            if (!form) {
                Tell(QStringLiteral("password wrong kept=closed"));
                return true;
            }
            const auto typed = [form](const char* field, const QString& text) {
                return Child<QLineEdit>(form, field)->text() == text ? 1 : 0;
            };
            Tell(QStringLiteral("password wrong kept=open old=%1 new=%2 confirm=%3")
                     .arg(typed("m_oldPassword", wrongPassword))
                     .arg(typed("m_newPassword", newPassword))
                     .arg(typed("m_secPassword", newPassword)));
            return true;
        });
        // The agent corrects the old password; a form that closed is opened
        // again and filled anew.
        Step(QStringLiteral("password change"), [oldPassword, newPassword] {
            QAbstractButton* confirm = nullptr;
            QWidget* form = PasswordForm(&confirm);
            if (!form) {
                OpenPasswordForm();
                return false;
            }
            Child<QLineEdit>(form, "m_oldPassword")->setText(oldPassword);
            if (Child<QLineEdit>(form, "m_newPassword")->text().isEmpty()) {
                Child<QLineEdit>(form, "m_newPassword")->setText(newPassword);
                Child<QLineEdit>(form, "m_secPassword")->setText(newPassword);
            }
            return Press(confirm);
        });
        WaitFor(QStringLiteral("password tip"), [] { return TellAndCloseTip(QStringLiteral("password tip")); });
    }

    // The merchants window: the portrait opens the personal settings, whose
    // password page changes it; the standard window: "个人设置" -> "密码重置".
    static bool OpenPasswordForm()
    {
        if (!Merchants()) {
            for (QAction* action : Frame()->findChildren<QAction*>()) {
                if (action->data().toString() == QLatin1String("modifypassword")) {
                    action->trigger();
                    return true;
                }
            }
            return false;
        }
        WidgetButtonPanel* picture = nullptr;
        for (UIPictureWidgetPanel* portrait : Frame()->findChildren<UIPictureWidgetPanel*>()) {
            auto* icon = portrait->findChild<WidgetButtonPanel*>(QStringLiteral("m_pictureIcon"));
            if (icon && icon->isVisible())
                picture = icon;
        }
        if (!picture)
            return false;
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(picture, &enter);
        QTest::mouseClick(picture, Qt::LeftButton);
        return true;
    }

    // The password form on show (the dialog, or the personal settings turned
    // to its password page) and its confirm button; null while none shows.
    static QWidget* PasswordForm(QAbstractButton** confirm)
    {
        QWidget* form = FindShown<UIModifyPasswordWnd>();
        QAbstractButton* button = Child<QAbstractButton>(form, "m_okBtn");
        if (auto* window = FindShown<UIPersonalSettingWnd>()) {
            if (!Press(Child<QAbstractButton>(window, "m_modifyPasswordBtn")))
                return nullptr;
            form = window;
            button = Child<QAbstractButton>(window, "m_modifyBtn");
        }
        if (confirm)
            *confirm = button;
        return form;
    }

    // The login form shows a saved account: a login with its password, then
    // the account's removal from the drop-down list, then a login with the
    // password of TV_PROBE_NEW_PASSWORD typed in.
    void AddLoginList()
    {
        Step(QStringLiteral("login form"), [this] {
            m_login = FindShown<WSLoginWnd>();
            if (!m_login)
                return false;
            Tell(QStringLiteral("loginlist form=%1").arg(Child<QLineEdit>(m_login, "edit_user_name")->text()));
            return Press(Child<QAbstractButton>(m_login, "btn_login"));
        });
        WaitFor(QStringLiteral("login refused"), [] { return ConfirmShownBox(QStringLiteral("loginlist refused")); });
        Step(QStringLiteral("account list"), [this] {
            return m_login && Press(Child<QAbstractButton>(m_login, "btn_user_list"));
        });
        Step(QStringLiteral("remove account"), [this] {
            UILoginUserListWnd* list = m_login ? m_login->UserListWnd() : nullptr;
            if (!list || !list->isVisible())
                return false;
            for (int i = 0; i < list->ListWidget()->count(); ++i) {
                auto* row = qobject_cast<Widget_Login_UserList*>(list->ListWidget()->itemWidget(list->ListWidget()->item(i)));
                if (row && row->GetUserName() == QLatin1String("8001"))
                    return Press(qobject_cast<QAbstractButton*>(row->RemoveButton()));
            }
            return false;
        });
        WaitFor(QStringLiteral("account removed"), [this] {
            return m_login && Child<QLineEdit>(m_login, "edit_user_name")->text().isEmpty();
        });
        Step(QStringLiteral("login again"), [this] {
            auto* login = Child<QAbstractButton>(m_login, "btn_login");
            Tell(QStringLiteral("loginlist cleared password=%1 button=%2 listshown=%3")
                     .arg(Child<QLineEdit>(m_login, "edit_password")->text().isEmpty() ? QStringLiteral("empty")
                                                                                          : QStringLiteral("kept"))
                     .arg(login->isEnabled() ? 1 : 0)
                     .arg(m_login->UserListWnd()->isVisible() ? 1 : 0));
            QTest::keyClicks(Child<QLineEdit>(m_login, "edit_user_name"), QStringLiteral("8001"));
            QTest::keyClicks(Child<QLineEdit>(m_login, "edit_password"), qEnvironmentVariable("TV_PROBE_NEW_PASSWORD"));
            return Press(login);
        });
        WaitFor(QStringLiteral("logged in"), [] { return Frame() != nullptr; });
    }

    // The demo's queued visitor, accepted as the agent accepts: a double click
    // on the queue's row (standard window) or 一键接受 (merchants window).
    void AddAccept()
    {
        WaitFor(QStringLiteral("accept queue"), [] {
            return Frame()
                && DbUiService::GetInstance()->WaitVisitorInfoService()->GetWaitQueueInfoById(
                    QStringLiteral("v1002"), QStringLiteral("UIWAITVISITORINFO"), nullptr);
        });
        Step(QStringLiteral("accept press"), [] {
            if (Merchants())
                return Press(Child<QAbstractButton>(Frame(), "m_mv_acceptBtn"));
            MContactItemData* node = UIContactTreeModel::GetInstance()->FindContactItem(QStringLiteral("v1002"),
                                                                                         E_UI_MODEL_QUEUE_VISITOR);
            if (node)
                emit CommonSignalController::GetInstance()->S_OnContactDoubleClick(node);
            return node != nullptr;
        });
        Settle(QStringLiteral("accept"));
        Step(QStringLiteral("accept chat page"), [] { return Press(Child<QAbstractButton>(Frame(), "m_chatBtn")) || !Merchants(); });
        WaitAtMost(QStringLiteral("accept row"), [] { return ClickRow(QStringLiteral("v1002")); });
        WaitAtMost(QStringLiteral("accept page"), [] { return PageText().contains(QStringLiteral("终于排到了")); });
        WaitAtMost(QStringLiteral("accept card"), [] { return CardName() == QStringLiteral("周经理"); });
        WaitAtMost(QStringLiteral("accept places"), [] { return EveryPlaceNames(QStringLiteral("v1002")); });
        Step(QStringLiteral("accept report"), [this] {
            Report(QStringLiteral("accept"), QStringLiteral("v1002"));
            Tell(QStringLiteral("accept names=%1").arg(VisitorNames(QStringLiteral("v1002")).join(QLatin1Char('|'))));
            Tell(QStringLiteral("accept status=%1")
                     .arg(int(DbUiService::GetInstance()->VisitorService()->GetVMStatus(QStringLiteral("v1002")))));
            return true;
        });
    }

    // The agent's chat held since before the login, of a visitor the service
    // names: opened from its row, its page and every place name him.
    void AddHeld()
    {
        WaitFor(QStringLiteral("held window"), [] { return Frame() != nullptr; });
        Step(QStringLiteral("held chat page"), [] { return Press(Child<QAbstractButton>(Frame(), "m_chatBtn")) || !Merchants(); });
        WaitAtMost(QStringLiteral("held row"), [] { return ClickRow(QStringLiteral("hv1")); });
        WaitAtMost(QStringLiteral("held page"), [] { return PageText().contains(QStringLiteral("我又来了")); });
        WaitAtMost(QStringLiteral("held places"), [] { return EveryPlaceNames(QStringLiteral("hv1")); });
        Step(QStringLiteral("held report"), [this] {
            Report(QStringLiteral("held"), QStringLiteral("hv1"));
            Tell(QStringLiteral("held names=%1").arg(VisitorNames(QStringLiteral("hv1")).join(QLatin1Char('|'))));
            return true;
        });
    }

    // The demo's own chat held since before the login, whose lines are days
    // old, of a visitor named only by her card: opened from its row.
    void AddHeldEarlier()
    {
        WaitFor(QStringLiteral("heldearlier window"), [] { return Frame() != nullptr; });
        Step(QStringLiteral("heldearlier chat page"),
             [] { return Press(Child<QAbstractButton>(Frame(), "m_chatBtn")) || !Merchants(); });
        WaitAtMost(QStringLiteral("heldearlier row"), [] { return ClickRow(QStringLiteral("v0903")); });
        WaitAtMost(QStringLiteral("heldearlier page"), [] { return PageText().contains(QStringLiteral("好的，我在家等。")); });
        WaitAtMost(QStringLiteral("heldearlier places"), [] { return EveryPlaceNames(QStringLiteral("v0903")); });
        Step(QStringLiteral("heldearlier report"), [this] {
            Report(QStringLiteral("heldearlier"), QStringLiteral("v0903"));
            Tell(QStringLiteral("heldearlier names=%1").arg(VisitorNames(QStringLiteral("v0903")).join(QLatin1Char('|'))));
            return true;
        });
    }

    // The demo's visitor v1004 comes to a site, then chats with the colleague
    // 8002: what the agent sees of him in the contact tree's 访问中 (standard
    // window) or the visitor monitor (merchants window).
    void AddColleagueChat()
    {
        WaitFor(QStringLiteral("colleaguechat window"), [] { return Frame() != nullptr; });
        Step(QStringLiteral("colleaguechat arrives"), [] {
            Fire(QStringLiteral("v1004-arrives"));
            return true;
        });
        WaitAtMost(QStringLiteral("colleaguechat visitor"), [] { return VisitorShown(QStringLiteral("v1004")); });
        Step(QStringLiteral("colleaguechat browsing"), [] {
            Tell(QStringLiteral("colleaguechat browsing=%1").arg(VisitorStateShown(QStringLiteral("v1004"))));
            Fire(QStringLiteral("c5004-opens"));
            Fire(QStringLiteral("v1004-chatting"));
            Fire(QStringLiteral("c5004-writes-1"));
            return true;
        });
        Settle(QStringLiteral("colleaguechat"));
        WaitAtMost(QStringLiteral("colleaguechat chatting"),
                   [] { return VisitorStateShown(QStringLiteral("v1004")).contains(QStringLiteral("chat")); });
        Step(QStringLiteral("colleaguechat report"), [] {
            Tell(QStringLiteral("colleaguechat chatting=%1").arg(VisitorStateShown(QStringLiteral("v1004"))));
            return true;
        });
    }

    // The demo's visitor v1001 (王先生) chats with the agent, who closes the
    // chat from its row: what the agent then sees of the visitor in 访问中
    // (standard window) or the visitor monitor (merchants window).
    void AddClosedChat()
    {
        WaitFor(QStringLiteral("closedchat window"), [] { return Frame() != nullptr; });
        WaitAtMost(QStringLiteral("closedchat row"), [] { return RowState(QStringLiteral("v1001")) == 2; });
        WaitAtMost(QStringLiteral("closedchat chatting"),
                   [] { return VisitorStateShown(QStringLiteral("v1001")).contains(QStringLiteral("chat")); });
        Step(QStringLiteral("closedchat close"), [] {
            Tell(QStringLiteral("closedchat chatting=%1").arg(VisitorStateShown(QStringLiteral("v1001"))));
            return PressLater(Child<QAbstractButton>(FindRow(QStringLiteral("v1001")).widget, "m_closeBtn"));
        });
        // The summary question runs modally inside the click; the hand answers it.
        Step(QStringLiteral("closedchat question"), [] {
            auto* box = FindShown<UIMessageBox>();
            if (!box)
                return FindRow(QStringLiteral("v1001")).item == nullptr;
            box->R_CancelClicked();
            return true;
        });
        WaitFor(QStringLiteral("closedchat closed"), [] { return FindRow(QStringLiteral("v1001")).item == nullptr; });
        Settle(QStringLiteral("closedchat"));
        WaitAtMost(QStringLiteral("closedchat browsing"),
                   [] { return !VisitorStateShown(QStringLiteral("v1001")).contains(QStringLiteral("chat")); });
        Step(QStringLiteral("closedchat report"), [this] {
            Tell(QStringLiteral("closedchat after=%1").arg(VisitorStateShown(QStringLiteral("v1001"))));
            Report(QStringLiteral("closedchat"), QStringLiteral("v1001"));
            return true;
        });
    }

    // The first of many chats, opened from its row once the last has come;
    // then its visitor writes again.
    void AddManyChats()
    {
        WaitFor(QStringLiteral("manychats window"), [] { return Frame() != nullptr; });
        WaitAtMost(QStringLiteral("manychats last row"), [] { return RowState(QStringLiteral("v52")) == 2; });
        Settle(QStringLiteral("manychats"));
        WaitAtMost(QStringLiteral("manychats first row"), [] { return ClickRow(QStringLiteral("v1")); });
        WaitAtMost(QStringLiteral("manychats first page"),
                   [] { return PageText().contains(QStringLiteral("你好1")); });
        Step(QStringLiteral("manychats writes again"), [] {
            Fire(QStringLiteral("c1-writes-again"));
            return true;
        });
        WaitAtMost(QStringLiteral("manychats again"), [] { return PageText().contains(QStringLiteral("还在吗1")); });
        Step(QStringLiteral("manychats report"), [this] {
            Report(QStringLiteral("manychats"), QStringLiteral("v1"));
            return true;
        });
    }

    // 抢接 on the watched chat, confirmed; told as "<name> asked".
    void TakeOverWatched(const QString& name)
    {
        Step(name + QStringLiteral(" button"),
             [] { return PressLater(Child<QAbstractButton>(MonitorPage(), "m_mc_transferMeBtn")); });
        Step(name + QStringLiteral(" question"), [name] { return ConfirmShownBox(name + QStringLiteral(" asked")); });
        Settle(name);
    }

    // A colleague's chat of the demo, held since before the login, taken over
    // from the chat monitor: the agent's transcript holds its whole record.
    void AddTakeOverOnDemo()
    {
        Step(QStringLiteral("takeoverdemo monitor"),
             [] { return Press(Child<QAbstractButton>(Frame(), "m_monitorChatBtn")) && MonitorRow(QStringLiteral("v0902")) >= 0; });
        Step(QStringLiteral("takeoverdemo watch"), [] { return ClickMonitorRow(QStringLiteral("v0902")); });
        WaitAtMost(QStringLiteral("takeoverdemo watched"), [] { return PageText().contains(QStringLiteral("20261211088")); });
        TakeOverWatched(QStringLiteral("takeoverdemo"));
        WaitAtMost(QStringLiteral("takeoverdemo gone"), [] { return MonitorRow(QStringLiteral("v0902")) < 0; });
        Step(QStringLiteral("takeoverdemo pane"), [] {
            auto* pane = Child<QWidget>(MonitorPage(), "m_mc_panel");
            Tell(QStringLiteral("takeoverdemo pane=%1").arg(pane && pane->isVisible() ? 1 : 0));
            return Press(Child<QAbstractButton>(Frame(), "m_chatBtn"));
        });
        WaitAtMost(QStringLiteral("takeoverdemo row"), [] { return ClickRow(QStringLiteral("v0902")); });
        WaitAtMost(QStringLiteral("takeoverdemo page"), [] { return PageText().contains(QStringLiteral("好的，谢谢。")); });
        Step(QStringLiteral("takeoverdemo report"), [this] {
            Report(QStringLiteral("takeoverdemo"), QStringLiteral("v0902"));
            return true;
        });
    }

    // The demo's events of a visitor and his chat, fired once the window is
    // up with the chat page on show.
    void DemoChatComes(const QString& name, const QStringList& events)
    {
        WaitFor(name + QStringLiteral(" window"), [] { return Frame() != nullptr; });
        Step(name + QStringLiteral(" chat page"),
             [] { return Press(Child<QAbstractButton>(Frame(), "m_chatBtn")) || !Merchants(); });
        Step(name + QStringLiteral(" fired"), [events] {
            for (const QString& event : events)
                Fire(event);
            return true;
        });
    }

    // The demo's chat of 许女士, handed over by 周宁 with what was said
    // before, opened from its row; then the visitor writes.
    void AddHandOver()
    {
        DemoChatComes(QStringLiteral("handover"), {QStringLiteral("v1009-arrives"), QStringLiteral("c5009-handed-over"),
                                                   QStringLiteral("v1009-chatting")});
        WaitAtMost(QStringLiteral("handover row"), [] { return ClickRow(QStringLiteral("v1009")); });
        WaitAtMost(QStringLiteral("handover page"), [] { return PageText().contains(QStringLiteral("我把对话转给她")); });
        Settle(QStringLiteral("handover"));
        Step(QStringLiteral("handover writes"), [] {
            Tell(QStringLiteral("handover lines=%1").arg(PageLines()));
            Fire(QStringLiteral("c5009-writes-1"));
            return true;
        });
        WaitAtMost(QStringLiteral("handover written"), [] { return PageText().contains(QStringLiteral("采购50台")); });
        Step(QStringLiteral("handover report"), [this] {
            Tell(QStringLiteral("handover after lines=%1").arg(PageLines()));
            Report(QStringLiteral("handover"), QStringLiteral("v1009"));
            return true;
        });
    }

    // The search engine's information on 王先生 and on 何先生, each in his chat.
    void AddSearchEngineInformation()
    {
        DemoChatComes(QStringLiteral("bcp"), {QStringLiteral("v1008-arrives"), QStringLiteral("c5008-opens"),
                                              QStringLiteral("v1008-chatting")});
        for (const char* vid : {"v1001", "v1008"}) {
            const QString visitor = QLatin1String(vid);
            WaitAtMost(QStringLiteral("bcp row ") + visitor, [visitor] { return ClickRow(visitor); });
            WaitAtMost(QStringLiteral("bcp page ") + visitor, [] { return PageText().contains(QStringLiteral("百度信息")); });
            Step(QStringLiteral("bcp report ") + visitor, [visitor] {
                Tell(QStringLiteral("bcp %1 lines=%2").arg(visitor, PageLines()));
                return true;
            });
        }
    }

    // The demo's chat of 赵先生, which 陈梅 holds, watched: from 监控对话 in the
    // standard window (a double click on the visitor), from the chat monitor
    // in the merchants window.
    void AddWatched()
    {
        WaitFor(QStringLiteral("watched window"), [] { return Frame() != nullptr; });
        Step(QStringLiteral("watched open"), [] {
            if (Merchants())
                return Press(Child<QAbstractButton>(Frame(), "m_monitorChatBtn")) && ClickMonitorRow(QStringLiteral("v0902"));
            MContactItemData* node =
                UIContactTreeModel::GetInstance()->FindContactItem(QStringLiteral("v0902"), E_UI_MODEL_MONITOR_CHAT_VISITOR);
            if (node)
                emit CommonSignalController::GetInstance()->S_OnContactDoubleClick(node);
            return node != nullptr;
        });
        WaitAtMost(QStringLiteral("watched list row"), [] { return Merchants() || ClickRow(QStringLiteral("v0902")); });
        WaitAtMost(QStringLiteral("watched page"), [] { return PageText().contains(QStringLiteral("已联系快递员")); });
        Step(QStringLiteral("watched report"), [] {
            Tell(QStringLiteral("watched lines=%1").arg(PageLines()));
            return Merchants() ? Press(Child<QAbstractButton>(Frame(), "m_chatBtn")) : true;
        });
    }

    // Edition 4's recent chats: their order and times, then an earlier chat
    // (刘先生's) picked from the list.
    void AddRecent()
    {
        WaitFor(QStringLiteral("recent window"), [] { return Frame() != nullptr; });
        Step(QStringLiteral("recent chat page"), [] { return Press(Child<QAbstractButton>(Frame(), "m_chatBtn")); });
        WaitAtMost(QStringLiteral("recent rows"), [] {
            auto* recent = Frame()->findChild<UIWSRecentChatTreePanel*>();
            return recent && recent->RowOrder().contains(QStringLiteral("v0801"));
        });
        Step(QStringLiteral("recent list"), [] { return Press(Child<QAbstractButton>(Frame(), "m_recentListBtn")); });
        Step(QStringLiteral("recent report"), [] {
            auto* recent = Frame()->findChild<UIWSRecentChatTreePanel*>();
            if (!recent || !recent->isVisible())
                return false;
            QStringList rows;
            for (const QString& id : recent->RowOrder())
                rows << id + QLatin1Char('=') + recent->Row(id)->ShownTime();
            Tell(QStringLiteral("recent rows=%1").arg(rows.join(QLatin1Char(','))));
            return true;
        });
        Step(QStringLiteral("recent pick"), [] {
            auto* recent = Frame()->findChild<UIWSRecentChatTreePanel*>();
            for (int i = 0; recent && i < recent->count(); ++i) {
                QPoint at;
                if (recent->Row(QStringLiteral("v0802")) && recent->itemWidget(recent->item(i)) == recent->Row(QStringLiteral("v0802"))
                    && ShownRowAt(recent, recent->item(i), &at)) {
                    QTest::mouseClick(recent->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                    return true;
                }
            }
            return false;
        });
        WaitAtMost(QStringLiteral("recent page"), [] { return PageText().contains(QStringLiteral("原路退回")); });
        Step(QStringLiteral("recent page report"), [] {
            Tell(QStringLiteral("recent lines=%1").arg(PageLines()));
            return true;
        });
    }

    // Edition 4's chat monitor: when 陈梅's chat with 赵先生 began.
    void AddMonitorTime()
    {
        WaitFor(QStringLiteral("monitortime window"), [] { return Frame() != nullptr; });
        Step(QStringLiteral("monitortime page"), [] {
            return Press(Child<QAbstractButton>(Frame(), "m_monitorChatBtn")) && MonitorRow(QStringLiteral("v0902")) >= 0;
        });
        Step(QStringLiteral("monitortime report"), [] {
            QAbstractItemModel* model = MonitorPage()->TableView()->model();
            for (int c = 0; c < model->columnCount(); ++c) {
                if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("创建时间"))
                    Tell(QStringLiteral("monitortime created=%1")
                             .arg(model->index(MonitorRow(QStringLiteral("v0902")), c).data().toString()));
            }
            return Press(Child<QAbstractButton>(Frame(), "m_chatBtn"));
        });
    }

    // With the robot on, 何先生 asks what the service's robot answers later
    // of its own accord: his chat gets the greeting and that one answer.
    void AddRobotPush()
    {
        SwitchRobotOn(QStringLiteral("robotpush"));
        DemoChatComes(QStringLiteral("robotpush"), {QStringLiteral("v1008-arrives"), QStringLiteral("c5008-opens"),
                                                    QStringLiteral("v1008-chatting")});
        WaitAtMost(QStringLiteral("robotpush row"), [] { return ClickRow(QStringLiteral("v1008")); });
        Settle(QStringLiteral("robotpush greets"));
        Step(QStringLiteral("robotpush asks"), [] {
            Fire(QStringLiteral("c5008-writes-1"));
            return true;
        });
        WaitAtMost(QStringLiteral("robotpush answered"),
                   [] { return PageText().contains(QStringLiteral("耳机整机保修一年，电池保修六个月。")); });
        Settle(QStringLiteral("robotpush"));
        Step(QStringLiteral("robotpush report"), [] {
            Tell(QStringLiteral("robotpush lines=%1").arg(PageLines()));
            return true;
        });
    }

    // The ✕ of the visitor's row, and the summary question answered "no";
    // the time of the close starts once the row has gone, and the rows are
    // told then, before anything the service says.
    void CloseRow(const QString& name, const QString& number, std::shared_ptr<QElapsedTimer> closedAt)
    {
        const QString vid = QStringLiteral("v") + number;
        Step(name + QStringLiteral(" button"),
             [vid] { return PressLater(Child<QAbstractButton>(FindRow(vid).widget, "m_closeBtn")); });
        Step(name + QStringLiteral(" question"), [name, vid, closedAt] {
            if (auto* box = FindShown<UIMessageBox>())
                box->R_CancelClicked();
            if (FindRow(vid).item)
                return false;
            closedAt->start();
            Tell(QStringLiteral("%1 gone rows=%2").arg(name, RowsText()));
            return true;
        });
    }

    // The visitor's chat opened and on show, then closed by the agent; the
    // tips are counted from the close.
    void OpenThenClose(const QString& name, const QString& number, std::shared_ptr<QElapsedTimer> closedAt)
    {
        OpenChat(number);
        Step(name + QStringLiteral(" tips"), [this] {
            m_tipTexts.clear();
            return true;
        });
        CloseRow(name, number, closedAt);
    }

    // The service refuses to close chat 2 and keeps it (the scenario answers
    // every chat action with an error): the row goes at once, and comes back
    // by itself once the service's list says it still holds the chat, with
    // one tip and the lines from before the close; the visitor's next line
    // reaches it.
    void AddRefusedClose()
    {
        auto closedAt = std::make_shared<QElapsedTimer>();
        OpenThenClose(QStringLiteral("refusedclose"), QStringLiteral("2"), closedAt);
        WaitAtMost(QStringLiteral("refusedclose back"), [] { return RowState(QStringLiteral("v2")) == 2; });
        Step(QStringLiteral("refusedclose after"), [closedAt] {
            Tell(QStringLiteral("refusedclose back ms=%1 rows=%2").arg(closedAt->elapsed()).arg(RowsText()));
            return true;
        });
        // The tip is the agent's to close; the row then opens the chat.
        WaitAtMost(QStringLiteral("refusedclose tip"), [] { return !OpenTipText().isEmpty(); });
        Step(QStringLiteral("refusedclose tip closed"), [] {
            CloseOpenTip();
            return true;
        });
        WaitAtMost(QStringLiteral("refusedclose row"), [] { return ClickRow(QStringLiteral("v2")); });
        WaitAtMost(QStringLiteral("refusedclose page"), [] { return PageText().contains(QStringLiteral("你好2")); });
        Settle(QStringLiteral("refusedclose"));
        Step(QStringLiteral("refusedclose report"), [this] {
            Report(QStringLiteral("refusedclose"), QStringLiteral("v2"));
            Fire(QStringLiteral("c2-writes-again"));
            return true;
        });
        WaitAtMost(QStringLiteral("refusedclose again"), [] { return PageText().contains(QStringLiteral("还在吗2")); });
        Settle(QStringLiteral("refusedclose again"));
        Step(QStringLiteral("refusedclose again report"), [this] {
            Tell(QStringLiteral("refusedclose again page=%1").arg(OneLine(PageText())));
            Tell(QStringLiteral("refusedclose tips=%1").arg(m_tipTexts.join(QLatin1Char('|'))));
            return true;
        });
    }

    // The service takes the close of chat 5, seconds later (the scenario's
    // answers are slow): the visitor writes meanwhile, and the lists that
    // line brings still name the chat. Once the service has answered the
    // close and the list asked after it, the agent is told nothing and the
    // row stays gone.
    void AddLateClose()
    {
        OpenThenClose(QStringLiteral("lateclose"), QStringLiteral("5"), std::make_shared<QElapsedTimer>());
        Step(QStringLiteral("lateclose writes"), [] {
            Fire(QStringLiteral("c5-writes-again"));
            return true;
        });
        // Answered after the close and the list asked after it.
        Settle(QStringLiteral("lateclose"));
        Step(QStringLiteral("lateclose report"), [this] {
            Report(QStringLiteral("lateclose"), QStringLiteral("v5"));
            Tell(QStringLiteral("lateclose tips=%1").arg(m_tipTexts.join(QLatin1Char('|'))));
            return true;
        });
    }

    // Chat 3 ends by the visitor; the agent clears its row; the same chat
    // opens again under its id: it shows at once.
    void AddReopened()
    {
        OpenChat(QStringLiteral("3"));
        Step(QStringLiteral("reopened ends"), [] {
            Fire(QStringLiteral("c3-ends"));
            return true;
        });
        WaitAtMost(QStringLiteral("reopened ended"), [] { return RowState(QStringLiteral("v3")) == 5; });
        auto clearedAt = std::make_shared<QElapsedTimer>();
        CloseRow(QStringLiteral("reopened"), QStringLiteral("3"), clearedAt);
        auto openedAt = std::make_shared<QElapsedTimer>();
        // Whether the client passed over what named the chat as it opened
        // again: a chat the agent cleared after its end has no close waiting.
        auto watched = std::make_shared<bool>(false);
        Step(QStringLiteral("reopened opens"), [openedAt, watched] {
            openedAt->start();
            *watched = ChatCloseWatch::GetInstance()->IsWatching(QStringLiteral("c3"));
            Fire(QStringLiteral("c3-opens"));
            Fire(QStringLiteral("v3-chatting"));
            return true;
        });
        WaitAtMost(QStringLiteral("reopened row"), [watched] {
            *watched = *watched || ChatCloseWatch::GetInstance()->IsWatching(QStringLiteral("c3"));
            return RowState(QStringLiteral("v3")) == 2;
        });
        Step(QStringLiteral("reopened report"), [openedAt, watched] {
            Tell(QStringLiteral("reopened shown ms=%1 watched=%2 rows=%3")
                     .arg(openedAt->elapsed())
                     .arg(*watched ? 1 : 0)
                     .arg(RowsText()));
            return true;
        });
    }

    // The visitor of chat 9 writes as the agent closes it, before the
    // service took the close: the list that line brings names the chat, and
    // the chat stays closed.
    void AddCloseRace()
    {
        OpenChat(QStringLiteral("9"));
        Step(QStringLiteral("closerace button"),
             [] { return PressLater(Child<QAbstractButton>(FindRow(QStringLiteral("v9")).widget, "m_closeBtn")); });
        Step(QStringLiteral("closerace question"), [] {
            auto* box = FindShown<UIMessageBox>();
            if (!box)
                return false;
            box->R_CancelClicked();
            // The close is on its way to the service, which has not answered.
            Fire(QStringLiteral("c9-writes-again"));
            return true;
        });
        WaitFor(QStringLiteral("closerace closed"), [] { return FindRow(QStringLiteral("v9")).item == nullptr; });
        Settle(QStringLiteral("closerace"));
        Step(QStringLiteral("closerace report"), [] {
            Tell(QStringLiteral("closerace rows=%1").arg(RowsText()));
            return true;
        });
    }

    // The agent answers chat 1 at another of his places while chat 2 is on
    // show: the line is his in chat 1's transcript, and asks for no attention.
    void AddOwnLine()
    {
        OpenChat(QStringLiteral("1"));
        OpenChat(QStringLiteral("2"));
        Step(QStringLiteral("ownline answers"), [] {
            Fire(QStringLiteral("c1-answered-elsewhere"));
            return true;
        });
        Settle(QStringLiteral("ownline"));
        Step(QStringLiteral("ownline attention"), [] {
            Tell(QStringLiteral("ownline attention=%1").arg(RowAttention(QStringLiteral("v1"))));
            return true;
        });
        WaitAtMost(QStringLiteral("ownline row"), [] { return ClickRow(QStringLiteral("v1")); });
        WaitAtMost(QStringLiteral("ownline page"), [] { return PageText().contains(QStringLiteral("我在手机上回复您")); });
        Settle(QStringLiteral("ownline shown"));
        Step(QStringLiteral("ownline report"), [this] {
            Report(QStringLiteral("ownline"), QStringLiteral("v1"));
            Tell(QStringLiteral("ownline own lines=%1").arg(OwnLinesText()));
            return true;
        });
    }

    // Edition 4's list ordered by the visitors' last lines (the chat list
    // menu's choice) while the system clock is set an hour forward and back:
    // visitors 1, 2 and 4 write again in turn, 2 during the hour. The order
    // of the rows after each.
    void AddLineOrder()
    {
        WaitFor(QStringLiteral("lineorder window"), [] { return Frame() != nullptr; });
        Step(QStringLiteral("lineorder sort"), [] {
            DbUiPersonalConfigService* settings = DbUiService::GetInstance()->PersonalConfigService();
            CommInfo copy;
            if (CommInfo* current = settings->GetChatSetting())
                copy = *current;
            copy.SetValueByKey(QStringLiteral("sort"), QStringLiteral("2"));
            settings->SetChatSetting(copy);
            return true;
        });
        for (const char* number : {"1", "2", "4"})
            OpenChat(QLatin1String(number));
        const QList<QPair<QString, qint64>> turns = {
            {QStringLiteral("1"), 0}, {QStringLiteral("2"), 3600 * 1000}, {QStringLiteral("4"), 0}, {QStringLiteral("1"), 0}};
        for (const auto& turn : turns) {
            const QString number = turn.first;
            const qint64 offset = turn.second;
            Step(QStringLiteral("lineorder writes ") + number, [number, offset] {
                s_clockOffsetMs = offset;
                static OffsetClock clock;
                TvClock::SetSource(&clock);
                Fire(QStringLiteral("c%1-writes-again").arg(number));
                return true;
            });
            WaitAtMost(QStringLiteral("lineorder line ") + number, [number] {
                auto* row = qobject_cast<UIWSChatTreeItemData*>(FindRow(QStringLiteral("v") + number).widget);
                return row && row->ShownMessage().contains(QStringLiteral("还在吗%1").arg(number));
            });
            Settle(QStringLiteral("lineorder ") + number);
            Step(QStringLiteral("lineorder tells ") + number, [number] {
                QStringList order;
                for (const Row& row : Rows())
                    order << row.userId;
                Tell(QStringLiteral("lineorder after %1 rows=%2").arg(number, order.join(QLatin1Char(','))));
                // The next line comes once the rows show this one's place.
                return true;
            });
        }
        Step(QStringLiteral("lineorder clock"), [] {
            TvClock::SetSource(nullptr);
            return true;
        });
    }

    // The system clock as the agent's machine has it, set forward or back;
    // the monotonic clock goes on as the system's.
    static inline qint64 s_clockOffsetMs = 0;
    class OffsetClock final : public TvClockSource
    {
    public:
        qint64 MonotonicNs() const override
        {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::steady_clock::now().time_since_epoch()).count();
        }
        qint64 EpochMs() const override { return QDateTime::currentMSecsSinceEpoch() + s_clockOffsetMs; }
        void Rest(qint64 ns) const override { std::this_thread::sleep_for(std::chrono::nanoseconds(ns)); }
    };

    // The disk of the data folder is full from the start (or the folder may
    // not be written): the login's save of the account list, the log and a
    // settings save all fail; the agent is told once. Then there is room
    // again and a save goes through untold.
    void AddDiskFailure(const QString& name, DiskWriteAlarm::Cause cause)
    {
        TvTestFullDisk::Fill(TvAppDataRoot(), cause);
        WaitFor(name + QStringLiteral(" window"), [] { return Frame() != nullptr; });
        Step(name + QStringLiteral(" writes"), [] {
            LogHelper::GetInstance()->SetIsLog(true);
            for (int n = 0; n < 20; ++n)
                LogHelper::GetInstance()->WriteLog(QStringLiteral("probe"), n, QStringLiteral("entry %1").arg(n));
            SetOtherSettings({{QStringLiteral("isBubble"), QStringLiteral("1")}});
            return true;
        });
        Settle(name);
        WaitAtMost(name + QStringLiteral(" tip"), [this] { return !m_tipTexts.isEmpty(); });
        Step(name + QStringLiteral(" report"), [this, name] {
            const QDir logs(TvAppDataRoot() + QStringLiteral("/Log"));
            Tell(QStringLiteral("%1 logs=%2").arg(name, logs.entryList(QDir::Files).join(QLatin1Char(','))));
            Report(name, QString());
            TvTestFullDisk::Fill(QString());
            SetOtherSettings({{QStringLiteral("isBubble"), QStringLiteral("0")}});
            LogHelper::GetInstance()->WriteLog(QStringLiteral("probe"), 99, QStringLiteral("room again"));
            return true;
        });
        Settle(name + QStringLiteral(" room"));
        Step(name + QStringLiteral(" after"), [this, name] {
            Tell(QStringLiteral("%1 tips=%2").arg(name, m_tipTexts.join(QLatin1Char('|'))));
            return true;
        });
    }

    QList<QPointer<UIMessageTip>> m_tips;
    QStringList m_tipTexts;
    QTimer m_timer;
    QList<QPair<QString, Run>> m_steps;
    int m_next = 0;
    bool m_busy = false;
    QElapsedTimer m_waiting;
    int m_toldWaiting = 0;
    int m_settleAsked = 0;
    int m_settled = 0;
    QPointer<WSLoginWnd> m_login;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    CommandsHand hand;
    return ClientStartup::Run(&app);
}
