// The client program with a hand that walks every door of its window style
// (DoorTable.h) as the agent does: it clicks the button, drops the menu and
// picks the entry, rests the pointer on the widget or right-clicks the row,
// then reads what came of it (the window that opened and what it shows, the
// page asked of the page window program, the address given to the system
// browser, the commands the service received, the stored setting, the
// clipboard) and closes what the door opened before the next. Each door is
// told on standard error as "doors probe: door <name>: ok" or "FAILED: <seen>",
// and "doors probe: done" ends the walk. With TV_DOORS_SHOTS set, the picture
// of what each door opened is kept in that folder.
#include "DoorTable.h"
#include "ProbeWidgets.h"
#include "ScreenshotSupport.h"

#include "BaseWnd.h"
#include "ClientStartup.h"
#include "CommonSignalController.h"
#include "IUIController.h"
#include "MChatItemData.h"
#include "ProcessLine.h"
#include "TvprotoTesting.h"
#include "UIChatItemData.h"
#include "UIChatTreeModel.h"
#include "UIChatTreePanel.h"
#include "UIContactTreeItemData.h"
#include "UIContactTreePanel.h"
#include "UILockWnd.h"
#include "UIMainController.h"
#include "UIMessageTip.h"
#include "UINotifyMessageBox.h"
#include "UITwoPartMenuButton.h"
#include "UIWSChatRowBase.h"
#include "UIWSChatTreeItemData.h"
#include "UIWSChatTreeModel.h"
#include "fullScreenWidget.h"

#include "CommInfo.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QListWidget>
#include <QMenu>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QWebFrame>
#include <QWebView>
#include <QX11Info>

#include <cstdio>
#include <functional>

#include <unistd.h>

namespace {

using namespace Doors;

void Tell(const QString& text)
{
    ProbeTell("doors", text);
}


// ---- what the client writes on its standard output ----

// The page window program is asked for pages on standard output: the hand
// reads the lines as they pass and still writes them out.
QMutex g_outputLock;
// Grows for the whole run and is never trimmed, so an offset taken by OutputSize() stays valid for
// any later PagesSince(). Reads and writes go through g_outputLock, because the client may print
// from a thread other than the hand's.
QByteArray g_output;
// A duplicate of the original standard output descriptor, made by TeeStandardOutput() before the
// stream is swapped; TeeWrite passes the bytes on to it.
int g_realOutput = -1;

// The write function of the stream that stands in for stdout: it records the bytes first and then
// passes them to the real output. It reports the full size even when the real write stops early,
// so the C library sees no stream error and the recorded copy is complete either way.
ssize_t TeeWrite(void*, const char* data, size_t size)
{
    {
        // The lock covers only the append. The real write below can block on a slow reader, and
        // holding the lock there would also block OutputSize() and PagesSince() in the hand.
        QMutexLocker lock(&g_outputLock);
        g_output.append(data, int(size));
    }
    size_t done = 0;
    // write() may take fewer bytes than offered. With 10 bytes of which 4 are taken, the next
    // round starts at data + 4 with 6 left.
    while (done < size) {
        const ssize_t written = ::write(g_realOutput, data + done, size - done);
        if (written <= 0)
            break;
        done += size_t(written);
    }
    return ssize_t(size);
}

// Swaps the C stream stdout for one that writes through TeeWrite. What is printed through that
// stream is recorded; bytes written straight to descriptor 1 pass by unrecorded. If fopencookie
// gives no stream, stdout stays as it was and g_output stays empty.
void TeeStandardOutput()
{
    g_realOutput = ::dup(STDOUT_FILENO);
    cookie_io_functions_t functions = {};
    functions.write = TeeWrite;
    if (FILE* tee = fopencookie(nullptr, "w", functions)) {
        // Text still in the old stream's buffer goes out first, so it keeps its place ahead of
        // what the new stream writes.
        std::fflush(stdout);
        stdout = tee;
    }
}

// The mark Open() takes before a door acts; PagesSince() later reads from there, so pages asked
// for by earlier doors do not count.
int OutputSize()
{
    QMutexLocker lock(&g_outputLock);
    return g_output.size();
}

// The pages asked for since that offset, as "receiver address" lines.
QStringList PagesSince(int offset)
{
    // The tail is copied under the lock and parsed outside it, so a thread that prints waits only
    // for the copy.
    QByteArray text;
    {
        QMutexLocker lock(&g_outputLock);
        text = g_output.mid(offset);
    }
    QStringList pages;
    // The address is whatever stands between the tags up to the next '<', so an empty address
    // matches too. It is percent-decoded below, so "a%20b" is compared as "a b".
    static const QRegularExpression url(QStringLiteral("<url>([^<]*)</url>"));
    for (const QByteArray& line : text.split('\n')) {
        ProcessMessage message;
        // Lines that are no process message are passed over. A line cut short at this moment is
        // not lost: Check() calls again on a later tick with the same offset and reads it anew.
        if (!ProcessLine::Parse(line, &message))
            continue;
        const QString body = ProcessLine::DecodeBody(message.body);
        const QRegularExpressionMatch found = url.match(body);
        if (found.hasMatch())
            pages << message.receiver + QLatin1Char(' ') + QUrl::fromPercentEncoding(found.captured(1).toUtf8());
    }
    return pages;
}

// ---- what goes to the system browser ----

class BrowserCatcher : public QObject
{
    Q_OBJECT
public:
    // In the order asked for. Open() of the hand notes the size before a door, and the checks look
    // at the entries after it.
    QStringList opened;
public slots:
    // QDesktopServices calls this by its name, so it has to stay a slot called Open that takes one
    // QUrl; the constructor of DoorsHand registers it under that name.
    void Open(const QUrl& url) { opened << url.toString(); }
};

// ---- widgets ----

bool IsNotice(QWidget* window)
{
    // A window counts as a notice when it is the message box itself or merely holds a message box
    // or tip. CheckNothing() does not blame a door for one, and CloseOpened() closes one even if
    // it stood there before the door.
    return qobject_cast<UINotifyMessageBox*>(window) || window->findChild<UINotifyMessageBox*>()
        || window->findChild<UIMessageTip*>();
}

// Tool tips and the drop-down lists of combo boxes are top-level windows too and would count as
// opened by a door. Both classes are private to Qt, so they are told by class name, compared
// exactly.
bool Ignored(QWidget* window)
{
    const char* kind = window->metaObject()->className();
    return qstrcmp(kind, "QTipLabel") == 0 || qstrcmp(kind, "QComboBoxPrivateContainer") == 0;
}

QList<QWidget*> ShownWindows()
{
    QList<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !Ignored(window))
            shown << window;
    }
    return shown;
}

// Null until the client has built its main window. SetUp() holds the walk back until the frame
// exists and is visible, and later steps such as the tray menu use it without asking again.
BaseWnd* Frame()
{
    return UIMainController::GetInstance()->GetMainFrame();
}

// "outer/inner": a widget named inner inside one named outer (or of that class).
QWidget* Find(const QString& path, bool visibleOnly = true)
{
    const QStringList names = path.split(QLatin1Char('/'));
    QList<QWidget*> roots = ShownWindows();
    // ShownWindows() leaves out a hidden frame, so a search that accepts hidden widgets adds it by
    // hand. Other hidden top-level windows are still not searched.
    if (!visibleOnly && Frame() && !roots.contains(Frame()))
        roots << Frame();
    auto matches = [](QWidget* widget, const QString& name) {
        // inherits() also accepts base classes, so a name such as "QLabel" matches every kind of
        // label. The first match in search order wins.
        return widget->objectName() == name || widget->inherits(name.toLatin1().constData());
    };
    for (QWidget* root : roots) {
        QList<QWidget*> candidates = root->findChildren<QWidget*>();
        // findChildren() does not return the root, which may itself be the one named.
        candidates.prepend(root);
        for (QWidget* widget : candidates) {
            if (!matches(widget, names.last()) || (visibleOnly && !widget->isVisible()))
                continue;
            // The outer names in order, each an ancestor of the next.
            QWidget* at = widget->parentWidget();
            // For "a/b/c" this starts at 1: climbing from c, it looks for b, then for a, and
            // passes over other parents between them. At -1 every outer name was found. A single
            // name starts at -1, so the climb is skipped.
            int outer = names.size() - 2;
            for (; at && outer >= 0; at = at->parentWidget()) {
                if (matches(at, names.at(outer)))
                    --outer;
            }
            if (outer < 0)
                return widget;
        }
    }
    return nullptr;
}

// The part of a two-part button the agent clicks, or the widget itself.
QWidget* Part(QWidget* widget, bool arrow)
{
    if (qobject_cast<UITwoPartMenuButton*>(widget)) {
        // If the part cannot be found by its name, the whole button is returned and is clicked in
        // its centre.
        if (auto* part = widget->findChild<QToolButton*>(arrow ? QStringLiteral("m_arrawBtn") : QStringLiteral("m_mainbtn")))
            return part;
    }
    return widget;
}

// Actions started and not yet returned: a modal window or menu they opened
// still runs its own loop inside them.
int g_running = 0;

// Runs once the hand's step has returned: buttons may open modal windows.
void Later(std::function<void()> action)
{
    // Counted when the action is queued, not when it starts, so CloseOpened() also waits for
    // actions that have yet to run. The count drops after the action returns; a click that opened
    // a modal window therefore keeps it above zero until that window is gone.
    ++g_running;
    // The zero timer lets Tick() return first. Were the action called from Tick() directly, a
    // modal window would hold Tick() inside its loop and nothing would be left to check or close
    // that window.
    QTimer::singleShot(0, qApp, [action = std::move(action)] {
        action();
        --g_running;
    });
}

// The pointer comes over the widget, clicks and leaves it again.
void Click(QWidget* widget, QPoint at = QPoint(-1, -1))
{
    // Callers hand over QPointers that may have gone null between queuing and running; such a
    // click is dropped.
    if (!widget)
        return;
    // The click may delete the widget, as when a button closes its own window, so Leave is sent
    // only if it is still there.
    QPointer<QWidget> guard(widget);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(widget, &enter);
    // A negative x, the default, stands for the centre of the widget; otherwise the point is in
    // the widget's own coordinates.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.x() < 0 ? widget->rect().center() : at);
    if (guard) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(guard, &leave);
    }
}

// Everything a window shows as text.
void CollectTexts(QWidget* widget, QStringList* texts)
{
    // A hidden widget ends its whole branch, so texts on tab pages or panels not on show do not
    // count as shown.
    if (!widget->isVisible())
        return;
    *texts << widget->toolTip();
    if (auto* label = qobject_cast<QLabel*>(widget))
        *texts << label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        *texts << button->text();
    else if (auto* line = qobject_cast<QLineEdit*>(widget))
        *texts << line->text();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        *texts << plain->toPlainText();
    else if (auto* rich = qobject_cast<QTextEdit*>(widget))
        *texts << rich->toPlainText();
    else if (auto* web = qobject_cast<QWebView*>(widget))
        *texts << web->page()->mainFrame()->toPlainText();
    // Edition 4's open-chat row draws its texts.
    if (auto* row = qobject_cast<UIWSChatTreeItemData*>(widget))
        *texts << row->ShownName() << row->ShownTime() << row->ShownMessage() << row->ShownUnread();
    // All entries are taken, not just the current one, so a door can check what a closed combo box
    // offers.
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        for (int i = 0; i < combo->count(); ++i)
            *texts << combo->itemText(i);
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
        // Reads the first column of the model itself, so rows that are collapsed or scrolled out
        // of sight count as well.
        std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
            // Depths 0 to 5 are read; at depth 6 the loop ends at once, which bounds the walk for
            // deeply nested models.
            for (int row = 0; depth < 6 && row < view->model()->rowCount(parent); ++row) {
                const QModelIndex index = view->model()->index(row, 0, parent);
                *texts << index.data().toString();
                walk(index, depth + 1);
            }
        };
        walk(QModelIndex(), 0);
    }
    for (QObject* child : widget->children()) {
        // A child that is a window of its own is left out: when shown, it is listed by
        // ShownWindows() and its texts belong to it alone.
        if (auto* inner = qobject_cast<QWidget*>(child); inner && !inner->isWindow())
            CollectTexts(inner, texts);
    }
}

QString TextOf(QWidget* widget)
{
    // A null widget gives an empty string, which contains no wanted text. Callers can pass the
    // result of Find() straight in.
    QStringList texts;
    if (widget) {
        texts << widget->windowTitle();
        CollectTexts(widget, &texts);
    }
    // Widgets without a tool tip or text leave blanks behind; without this they would fill the
    // limited length that Short() prints.
    texts.removeAll(QString());
    return texts.join(QLatin1Char('\n'));
}

// "@screen" wants the window to cover its screen.
bool ShowsAll(QWidget* widget, const QStringList& wanted, QString* missing)
{
    const QString shown = TextOf(widget);
    // Stops at the first text that is lacking and names it in *missing, which is left alone on
    // success. Each text may stand anywhere in the joined texts, and an empty list holds for any
    // window.
    for (const QString& text : wanted) {
        const bool there = text == QLatin1String("@screen")
                               ? widget->screen() && widget->geometry() == widget->screen()->geometry()
                               : shown.contains(text);
        if (!there) {
            *missing = text;
            return false;
        }
    }
    return true;
}

// A box the agent types into, on show.
bool TakesTyping(QWidget* window)
{
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // findChildren() also reaches into child windows, so a box has to belong to this very
        // window. Hidden and disabled boxes do not count, and read-only ones are turned down
        // below.
        if (!widget->isVisible() || !widget->isEnabled() || widget->window() != window)
            continue;
        if (auto* line = qobject_cast<QLineEdit*>(widget); line && !line->isReadOnly())
            return true;
        if (auto* plain = qobject_cast<QPlainTextEdit*>(widget); plain && !plain->isReadOnly())
            return true;
        if (auto* rich = qobject_cast<QTextEdit*>(widget); rich && !rich->isReadOnly())
            return true;
    }
    return false;
}

// Without a window manager nothing places or focuses a window but the
// program: an opened window stands whole on its screen, not in the screen's
// corner where the main window stands, and takes the keys where it has a box
// to type in. Empty when all holds.
QString PlacementFault(QWidget* window, QWidget* frame)
{
    // The faults are tested from coarse to fine and the first one found is told. Check() repeats
    // this each tick, so a window that is moved or activated shortly after it opens still passes.
    QScreen* screen = window->screen();
    if (!screen)
        return QStringLiteral("the window has no screen");
    const QRect area = screen->geometry();
    const QRect outer = window->frameGeometry();
    auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    // The frame counts with its decoration, and every edge must lie on the screen. On a screen 0,0
    // 1920x1080 a window at 1800,100 of 300x200 ends at x 2099 and is told as off the screen.
    if (!area.contains(outer))
        return QStringLiteral("the window stands off its screen (%1 on %2)").arg(text(outer), text(area));
    // A window that fills its screen also starts in the corner, hence outer != area. The corner
    // counts as a fault only while the main window stands there too.
    if (outer.topLeft() == area.topLeft() && outer != area && frame && frame->frameGeometry().topLeft() == area.topLeft())
        return QStringLiteral("the window stands in the screen's corner over the main window (%1)").arg(text(outer));
    // Only a window with a box to type in has to be the active one; a plain message window passes
    // without the focus.
    if (TakesTyping(window) && QApplication::activeWindow() != window) {
        QWidget* active = QApplication::activeWindow();
        return QStringLiteral("the window does not take the keys (active: %1)")
            .arg(active ? QLatin1String(active->metaObject()->className()) : QStringLiteral("none"));
    }
    return QString();
}

// Works on its own copy of the text. Each line break becomes the three characters " | " before the
// length is measured, so the limit holds for the text as printed, apart from the closing ellipsis.
QString Short(QString text, int size = 160)
{
    text.replace(QLatin1Char('\n'), QStringLiteral(" | "));
    return text.size() > size ? text.left(size) + QStringLiteral("…") : text;
}

// The chat-list panel of the window style, and its row of a chat.
QListWidget* ChatList()
{
    QWidget* frame = Frame();
    // The list has a different object name in each window style; the first list with either name
    // is taken. Null while there is no frame or no such list, which SetUp() waits out.
    for (QListWidget* list : frame ? frame->findChildren<QListWidget*>() : QList<QListWidget*>()) {
        if (list->objectName() == QLatin1String("m_chatListView") || list->objectName() == QLatin1String("m_currentChatPage"))
            return list;
    }
    return nullptr;
}

// The chat state a row of either window style shows, or -1 for no chat row.
int RowChatState(QWidget* row, QString* userId)
{
    // The row widgets of the two styles share no class used here, so both are tried. A null row,
    // as for an item without a widget, fails both casts and gives -1, with *userId left untouched.
    if (auto* standard = qobject_cast<UIChatItemData*>(row)) {
        *userId = standard->GetUserId();
        return standard->GetChatState();
    }
    if (auto* merchants = qobject_cast<UIWSChatRowBase*>(row)) {
        *userId = merchants->GetId();
        return merchants->GetChatState();
    }
    return -1;
}

QListWidgetItem* RowIn(QListWidget* list, const QString& userId)
{
    // A null list ends the loop at once, so the result of a failed cast or of ChatList() can be
    // passed unchecked.
    for (int i = 0; list && i < list->count(); ++i) {
        QString rowUser;
        // Rows that are no chats give -1 and are passed over; rowUser is read only when the row
        // filled it in.
        if (RowChatState(list->itemWidget(list->item(i)), &rowUser) >= 0 && rowUser == userId)
            return list->item(i);
    }
    return nullptr;
}

QListWidgetItem* ChatRow(const QString& userId)
{
    return RowIn(ChatList(), userId);
}

// The number a label shows.
int Number(const QString& labelName)
{
    // An absent label and a text that is no plain number both give 0: " 7 " reads as 7, "7
    // waiting" as 0. The counting doors compare two readings of the same label.
    auto* label = qobject_cast<QLabel*>(Find(labelName));
    return label ? label->text().trimmed().toInt() : 0;
}

MChatItemData* CurrentChat(bool merchants)
{
    return merchants ? UIWSChatTreeModel::GetInstance()->GetCurrentChatItem()
                     : UIChatTreeModel::GetInstance()->GetCurrentChatItem();
}

// The commands recorded from that offset on, one log line each. With all set nothing is left out,
// which is how Check() judges a door; the shorter list serves for messages and for CheckNothing(),
// where routine queries must not count against a door.
QString CommandsSince(int offset, bool all = false)
{
    QStringList seen;
    const QList<TvprotoTesting::Command> commands = TvprotoTesting::Commands();
    for (int i = offset; i < commands.size(); ++i) {
        const QString name = commands.at(i).name;
        // What the client asks by itself, on timers and for its pages.
        if (!all && (name.startsWith(QLatin1String("Get")) || name.startsWith(QLatin1String("Post"))
                     || name == QLatin1String("DoGetSetting") || name == QLatin1String("DoSaveSetting")))
            continue;
        seen << TvprotoTesting::LogLine(commands.at(i));
    }
    return seen.join(QLatin1Char('\n'));
}

// Every side other than "visitor" means the agent's own font.
QFont StoredFont(const QString& side)
{
    DbUiPersonalConfigService* config = DbUiService::GetInstance()->PersonalConfigService();
    return side == QLatin1String("visitor") ? config->GetVisitorFontStyle() : config->GetUserFontStyle();
}

// Every style other than "bold" and "italic" is read as underline.
bool FontHas(const QFont& font, const QString& style)
{
    if (style == QLatin1String("bold"))
        return font.bold();
    if (style == QLatin1String("italic"))
        return font.italic();
    return font.underline();
}

QString SettingValue(const QString& key)
{
    // The prefix picks the store: "chat:abc" reads "abc" from the chat settings, and a key without
    // it is asked of the UI controller. No chat settings, or no such value, gives an empty string,
    // so unset and empty look alike.
    if (key.startsWith(QLatin1String("chat:"))) {
        const CommInfo* chat = DbUiService::GetInstance()->PersonalConfigService()->GetChatSetting();
        return chat ? chat->GetValueByKey(key.mid(5)) : QString();
    }
    return UISingleton<IUIController>::GetInstance()->GetConfigValue(key, QString());
}

bool SettingHolds(const QString& pair, QString* seen)
{
    // No pair means nothing to hold, and *seen stays untouched. Check() relies on this for doors
    // that name no further setting.
    if (pair.isEmpty())
        return true;
    const QString key = pair.section(QLatin1Char('='), 0, 0);
    // Only the first '=' splits the pair, so the value may contain more of them: "a=b=c" is the
    // key "a" with the value "b=c".
    const QString value = pair.section(QLatin1Char('='), 1);
    *seen = QStringLiteral("%1 is '%2'").arg(key, SettingValue(key));
    return SettingValue(key) == value;
}

} // namespace

// Xlib's own header is left out: its macros (KeyPress, None, ...) clash with Qt's names.
extern "C" int XSync(Display* display, int discard);

namespace {

// Returns once the X server has done every request made so far (windows
// unmapped, focus moved); the events it sent meanwhile are queued.
void SyncDisplay()
{
    // display() is meaningful only on the X11 platform; elsewhere the pass is left to the event
    // loop alone.
    if (QX11Info::isPlatformX11())
        XSync(QX11Info::display(), 0);
}

// ---- the hand ----

class DoorsHand : public QObject
{
public:
    DoorsHand()
    {
        // Both web schemes go to the catcher, so a door's link is recorded instead of starting a
        // browser. Addresses with other schemes are still opened the usual way.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_browser, "Open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "Open");
        connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
        // The ticks also arrive inside the event loop of a modal window, which is what lets the
        // hand check and close a window whose click has not returned.
        m_timer.start(20);
    }

private:
    // Setup runs once. Then each door goes through Open, Navigate when its path has further steps,
    // Check and Close, and Done follows the last one. A door that fails in Open or Navigate goes
    // straight to Close through Finish().
    enum class Phase { Setup, Open, Navigate, Check, Close, Done };

    bool Merchants() const { return m_style == Style::Merchants; }

    // Null while the box of this style is not on show.
    QPlainTextEdit* SendBox() const
    {
        return qobject_cast<QPlainTextEdit*>(
            Find(Merchants() ? QStringLiteral("m_my_chat_conversationEdit") : QStringLiteral("m_conversationEdit")));
    }

    // ---- setting up: the demo's visitor chatting, one ended chat ----

    bool SetUp()
    {
        // Every 20 seconds (scaled) spent in setting up, the state is told and the clock
        // restarted. This does not end the wait; it leaves a trace of the step that is stuck.
        if (!m_setupClock.isValid())
            m_setupClock.start();
        if (m_setupClock.elapsed() > ProbeScaled(20000)) {
            Tell(QStringLiteral("setting up, step %1: frame %2, chat list %3, chat rows %4")
                     .arg(m_setupStep)
                     .arg(Frame() && Frame()->isVisible())
                     .arg(ChatList() != nullptr)
                     .arg(ChatList() ? ChatList()->count() : -1)
                     + QStringLiteral(", current %1").arg(CurrentChat(Merchants()) ? CurrentChat(Merchants())->GetUserId() : QStringLiteral("none")));
            m_setupClock.restart();
        }
        BaseWnd* frame = Frame();
        if (!frame || !frame->isVisible() || !ChatList())
            return false;
        // The style is read from the main window and decides which box, which chat model and which
        // doors are used. It has to be known before SelectChat() and the filtering of the table
        // below.
        m_style = Find(QStringLiteral("MerchantsEditionMainWnd")) ? Style::Merchants : Style::Standard;
        // Each step waits for its condition by returning false, to be tried again on the next
        // tick. The events are fired as the step is left, so each is fired once.
        switch (m_setupStep) {
        case 0:
            // The demo's first visitor, whose chat every door is walked with.
            if (!ChatRow(QString::fromLatin1(kChatUser)))
                return false;
            // A chat that has ended, for the doors that clear ended chats.
            for (const char* event : {"c5003-opens", "v1003-chatting", "c5003-writes-1"})
                TvprotoTesting::FireEvent(QString::fromLatin1(event));
            ++m_setupStep;
            return false;
        case 1:
            if (!ChatRow(QStringLiteral("v1003")))
                return false;
            // The chat ends only after its row is listed; the doors that clear ended chats need a
            // row to clear.
            TvprotoTesting::FireEvent(QStringLiteral("v1003-leaves"));
            ++m_setupStep;
            return false;
        default:
            if (!SelectChat())
                return false;
            QStringList shown;
            for (QWidget* window : ShownWindows())
                shown << QStringLiteral("%1 '%2'").arg(QLatin1String(window->metaObject()->className()), window->windowTitle());
            Tell(QStringLiteral("style %1, windows: %2")
                     .arg(Merchants() ? QStringLiteral("merchants") : QStringLiteral("standard"), shown.join(QStringLiteral(", "))));
            // The doors of the other style are dropped and the table's order is kept. This runs
            // once, as Tick() leaves Setup when true is returned.
            for (const Door& door : Table()) {
                if (door.style == m_style)
                    m_doors << door;
            }
            // The sounds the client plays, by their files; nothing plays here.
            UISingleton<IUIController>::GetInstance()->SetSoundPlayerFactory([this](const QString& file) -> IUISoundPlayer* {
                // The file name is the record that the sound doors read; the null player means
                // nothing is heard.
                m_sounds << file;
                return nullptr;
            });
            return true;
        }
    }

    // The walk's chat is selected and its transcript shows the visitor's words.
    bool SelectChat()
    {
        MChatItemData* current = CurrentChat(Merchants());
        QListWidget* list = ChatList();
        // With the list hidden there is no row to click, so the step counts as done instead of
        // holding up the walk.
        if (!list || !list->isVisible())
            return true;
        if (!current || current->GetUserId() != QLatin1String(kChatUser)) {
            QPoint at;
            // A try is counted only when the row has a place on show. The click falls on tries 0,
            // 10, 20 and so on, about every 200 ms at one tick per 20 ms, which gives the client
            // time to change the chat before it is clicked again.
            if (ShownRowAt(list, ChatRow(QString::fromLatin1(kChatUser)), &at) && m_tries++ % 10 == 0)
                Click(list->viewport(), at);
            return false;
        }
        return true;
    }

    // ---- opening a door ----

    static void Type(QWidget* box, const QString& text)
    {
        // A null box is passed over, so callers need not check what Find() gave; what the door did
        // is then judged by Check().
        if (!box)
            return;
        // The focus comes first, so that the keys meet the box as they do in real use. Line and
        // plain text boxes are emptied before typing; any other widget keeps what it holds and is
        // typed into as it is.
        box->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->clear();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
            plain->clear();
        TypeText(box, text);
    }

    // False while the button a door clicks for an effect is shown but disabled.
    static bool Enabled(const Door& door)
    {
        // Only a plain click that should have an effect is worth waiting for. A door that expects
        // nothing, or a hidden widget, may rightly meet a disabled button.
        if (door.open != Open::Click || door.effect == Effect::Nothing || door.effect == Effect::Hidden)
            return true;
        // The first part of the path is the widget to click. One that cannot be found counts as
        // enabled, so that Open() goes ahead and tells that it is not shown.
        QWidget* widget = Find(QString::fromUtf8(door.where).split(QStringLiteral(" > ")).first());
        return !widget || widget->isEnabled();
    }

    // One step of what comes before a door: a scenario event, a setting the
    // agent made elsewhere, or text typed into a box.
    static void Prepare(const QString& step)
    {
        // Three forms: "fire:event", "set:key=value" and "box=text". "set:a=b" stores "b" under
        // "a"; in the last form the part before '=' is a path for Find().
        if (step.startsWith(QLatin1String("fire:")))
            TvprotoTesting::FireEvent(step.mid(5));
        else if (step.startsWith(QLatin1String("set:")))
            DbUiService::GetInstance()->PersonalConfigService()->SetUserOtherValue(
                step.mid(4).section(QLatin1Char('='), 0, 0), step.mid(4).section(QLatin1Char('='), 1));
        else
            Type(Find(step.section(QLatin1Char('='), 0, 0)), step.section(QLatin1Char('='), 1));
    }

    // Notes where every record stands, prepares the boxes and queues the door's action. When the
    // start widget or chat row is not there it returns with m_phase still at Open, which Tick()
    // takes as failure. The method shares its name with the enum Open; Open::Click still means the
    // enum, since a name before :: is not looked up among functions.
    void Open(const Door& door)
    {
        // Taken before anything is typed or fired, so a window that the preparation itself brings
        // up also counts as new.
        m_before = ShownWindows();
        m_numbers.clear();
        // The text holds pairs of label and expected move, such as "labelA|1|labelB|-1". The
        // labels' present numbers are kept here, and Check() compares against them.
        if (door.effect == Effect::Counted) {
            const QStringList parts = Text(door.expect).split(QLatin1Char('|'));
            for (int i = 0; i + 1 < parts.size(); i += 2)
                m_numbers.insert(parts.at(i), Number(parts.at(i)));
        }
        m_commands = TvprotoTesting::Commands().size();
        m_outputOffset = OutputSize();
        m_browserOpened = m_browser.opened.size();
        m_soundsBefore = m_sounds.size();
        // Text that an earlier door copied would otherwise satisfy a clipboard door that copied
        // nothing.
        QApplication::clipboard()->clear();
        m_path = QString::fromUtf8(door.where).split(QStringLiteral(" > "));
        m_widget = nullptr;
        if (door.open == Open::TrayMenu) {
            QMenu* tray = Frame()->BuildTrayMenu(true);
            const QPoint at = Frame()->geometry().center();
            Later([tray, at] { tray->popup(at); });
            // In the other paths the first part is the widget clicked and the menu entries follow
            // it. The tray menu has no such widget, so an empty part takes its place and
            // Navigate() can read the next step at index 1 as usual.
            m_path.prepend(QString());
            m_phase = Phase::Navigate;
            return;
        }
        // A door that expects a hidden widget does nothing and looks the widget up even if it is
        // not visible. With HoverClick the widget is a button in the pop-up, so there the pointer
        // must come over the shown widget first.
        const bool hiddenHere = door.effect == Effect::Hidden && door.open != Open::HoverClick;
        QWidget* widget = Find(m_path.first(), !hiddenHere);
        if (hiddenHere) {
            m_widget = widget;
            m_phase = Phase::Check;
            return;
        }
        if (!widget) {
            m_seen = QStringLiteral("no shown widget %1").arg(m_path.first());
            return;
        }
        m_widget = widget;
        // The words to send are typed before the door is clicked; Check() looks for the same words
        // among the commands.
        if (door.effect == Effect::Sent)
            Type(SendBox(), Text(door.expect));
        // The steps are joined by " + " and done in order. Empty parts are skipped, so a door
        // without input has no steps.
        for (const QString& step : Text(door.input).split(QStringLiteral(" + "), Qt::SkipEmptyParts))
            Prepare(step);
        switch (door.open) {
        case Open::Click:
        case Open::Menu: {
            // Held in a QPointer because the widget may be deleted before the queued click runs;
            // Click() ignores null.
            QPointer<QWidget> target(Part(widget, false));
            Later([target] { Click(target); });
            break;
        }
        case Open::Arrow:
        case Open::ArrowMenu: {
            QPointer<QWidget> target(Part(widget, true));
            Later([target] { Click(target); });
            break;
        }
        case Open::Hover:
        case Open::HoverClick: {
            QPointer<QWidget> target(widget);
            // Only Enter is sent, with no Leave after it, so a pop-up that lives while the pointer
            // rests there stays open for Navigate() or Check().
            Later([target] {
                if (!target)
                    return;
                QEvent enter(QEvent::Enter);
                QApplication::sendEvent(target, &enter);
            });
            break;
        }
        case Open::Tab: {
            auto* tabs = qobject_cast<QTabWidget*>(widget);
            for (int i = 0; tabs && i < tabs->count(); ++i) {
                if (tabs->tabText(i) == m_path.value(1)) {
                    QTabBar* bar = tabs->tabBar();
                    const QPoint at = bar->tabRect(i).center();
                    Later([bar, at] { Click(bar, at); });
                }
            }
            // The tab has been dealt with here. Left in the path, its name would be sought by
            // Navigate() as a menu entry.
            m_path = m_path.mid(0, 1);
            break;
        }
        case Open::ContextMenu:
            OpenContextMenu(widget, m_path.value(1));
            // The row is taken out and the menu entries stay: "tree > row > entry" becomes "tree >
            // entry".
            m_path.removeAt(1);
            break;
        case Open::ChatRow: {
            auto* list = qobject_cast<QListWidget*>(widget);
            QListWidgetItem* row = RowIn(list, m_path.value(1));
            if (!row) {
                m_seen = QStringLiteral("no row of %1 in %2").arg(m_path.value(1), m_path.first());
                return;
            }
            QPointer<QWidget> viewport(list->viewport());
            const QPoint at = list->visualItemRect(row).center();
            Later([viewport, at] { Click(viewport, at); });
            m_path = m_path.mid(0, 1);
            break;
        }
        case Open::Row:
            ClickRow(qobject_cast<QAbstractItemView*>(widget), m_path.value(1));
            m_path.removeAt(1);
            break;
        case Open::TrayMenu:
        case Open::Look:
            break;
        }
        // The first part is the place the door starts from; each part after it is one step for
        // Navigate().
        m_phase = m_path.size() > 1 ? Phase::Navigate : Phase::Check;
    }

    // The contact tree keeps the text of a row in its own row data; other trees, and contact tree
    // items without such data, give the text of their first column.
    static QString RowText(QTreeWidget* tree, QTreeWidgetItem* item)
    {
        auto* panel = qobject_cast<UIContactTreePanel*>(tree);
        const UIContactTreeItemData* row = panel ? panel->RowOf(item) : nullptr;
        return row ? row->GetText() : item->text(0);
    }

    // "parent/row": the row under a row whose text starts with parent.
    static QTreeWidgetItem* FindRow(QTreeWidget* tree, const QString& rowPath, QStringList* rows)
    {
        // "a/b" looks for a row starting with "b" right under one starting with "a"; without a
        // slash any parent will do. Texts are compared by their start, so "Visitors" also finds
        // "Visitors (3)". The texts passed on the way are gathered in *rows for the failure
        // message.
        const QString parent = rowPath.contains(QLatin1Char('/')) ? rowPath.section(QLatin1Char('/'), 0, 0) : QString();
        const QString rowText = rowPath.section(QLatin1Char('/'), -1);
        for (QTreeWidgetItemIterator it(tree); tree && *it; ++it) {
            const QString text = RowText(tree, *it);
            *rows << text;
            const bool under = parent.isEmpty() || ((*it)->parent() && RowText(tree, (*it)->parent()).startsWith(parent));
            if (under && text.startsWith(rowText))
                return *it;
        }
        return nullptr;
    }

    // The first shown cell of the row is where the agent clicks: the later
    // cells may hold links or buttons of their own.
    void ClickRow(QAbstractItemView* view, const QString& text)
    {
        QAbstractItemModel* model = view ? view->model() : nullptr;
        QStringList rows;
        for (int row = 0; model && row < model->rowCount(); ++row) {
            rows << model->index(row, 0).data().toString();
            if (!rows.last().contains(text))
                continue;
            QModelIndex index = model->index(row, 0);
            // Before the cell is measured, since scrolling moves visualRect() and a click outside
            // the viewport would miss the row.
            view->scrollTo(index);
            // A hidden column has an empty rectangle, so the index moves right until a cell has a
            // size or the columns end.
            for (int column = 0; view->visualRect(index).isEmpty() && column + 1 < model->columnCount(); )
                index = model->index(row, ++column);
            QPointer<QWidget> viewport(view->viewport());
            const QPoint at = view->visualRect(index).center();
            Later([viewport, at] { Click(viewport, at); });
            return;
        }
        m_seen = QStringLiteral("no row %1 in the view: %2").arg(text, rows.join(QLatin1Char(',')));
    }

    void OpenContextMenu(QWidget* widget, const QString& rowPath)
    {
        // The tree and the row's path are kept instead of the item, so that RightClickRow() can
        // look the row up again when it runs, and ClickAgainOnce() can repeat it.
        m_contextTree = qobject_cast<QTreeWidget*>(widget);
        m_contextRow = rowPath;
        QStringList rows;
        if (!FindRow(m_contextTree, rowPath, &rows)) {
            m_seen = QStringLiteral("no row %1 in the tree: %2").arg(rowPath, rows.join(QLatin1Char(',')));
            return;
        }
        Later([this] { RightClickRow(); });
    }

    // The right click lands where the row is at that moment: the tree lays
    // its rows out on a timer of its own.
    void RightClickRow()
    {
        QStringList rows;
        QTreeWidgetItem* found = m_contextTree ? FindRow(m_contextTree, m_contextRow, &rows) : nullptr;
        // The row may have gone between queuing and now; then no click is made and no menu drops.
        if (!found)
            return;
        // A row under a collapsed parent has no rectangle to click, so every ancestor is opened
        // first.
        for (QTreeWidgetItem* up = found->parent(); up; up = up->parent())
            up->setExpanded(true);
        m_contextTree->scrollToItem(found);
        m_contextTree->setCurrentItem(found);
        QWidget* viewport = m_contextTree->viewport();
        // Read after expanding and scrolling, as both move the row. The event goes to the
        // viewport, in whose coordinates visualItemRect() answers.
        const QPoint at = m_contextTree->visualItemRect(found).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
    }

    // A click or right click that came while what the door before opened was
    // still going away is lost on a busy machine: once the door's menu has
    // not dropped for a while, the agent clicks once more.
    void ClickAgainOnce(const Door& door)
    {
        const bool menuDoor = door.open == Open::Menu || door.open == Open::ArrowMenu || door.open == Open::ContextMenu
                              || (door.effect == Effect::Menu && (door.open == Open::Click || door.open == Open::Arrow));
        // The second click is made once per door, only while its first menu is awaited, and not
        // while a pop-up is open or an earlier action still runs. The 4 seconds leave time for the
        // menu within the 15 a door has; both are scaled.
        if (m_clickedAgain || !m_firstStep || !menuDoor || QApplication::activePopupWidget() || g_running != 0
            || m_clock.elapsed() < ProbeScaled(4000))
            return;
        m_clickedAgain = true;
        Tell(QStringLiteral("door %1: clicked again").arg(Text(door.name)));
        if (door.open == Open::ContextMenu) {
            Later([this] { RightClickRow(); });
            return;
        }
        QPointer<QWidget> target(Part(m_widget, door.open == Open::Arrow || door.open == Open::ArrowMenu));
        Later([target] { Click(target); });
    }

    // The next entry of the menu on show, or the next button of the pop-up.
    bool Navigate(const Door& door)
    {
        // Does one step of m_path and removes it, returning true. False means "not yet": Tick()
        // calls again until the door's time is up, and m_seen tells what the last try met.
        const QString step = m_path.value(1);
        if (door.open == Open::HoverClick) {
            QWidget* button = nullptr;
            for (QWidget* window : ShownWindows()) {
                // Only windows that were not there before the door count as its pop-up.
                // findChild() finds hidden buttons as well, which the Hidden case needs; a button
                // to be clicked is waited for until it is visible.
                if (!m_before.contains(window) && !button)
                    button = window->findChild<QAbstractButton*>(step);
            }
            m_seen = QStringLiteral("no pop-up with %1").arg(step);
            if (button && door.effect == Effect::Hidden) {
                // The pop-up is open: its button is what is looked at.
                m_widget = button;
                m_path.removeAt(1);
                return true;
            }
            if (!button || !button->isVisible())
                return false;
            QPointer<QWidget> target(button);
            Later([target] { Click(target); });
            m_path.removeAt(1);
            return true;
        }
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QStringList menus;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMenu*>(window) && window->isVisible())
                menus << MenuEntries(qobject_cast<QMenu*>(window)).join(QLatin1Char(','));
        }
        m_seen = QStringLiteral("no menu dropped for %1 (popup %2, menus [%3], mouse grabber %4)")
                     .arg(step)
                     .arg(QApplication::activePopupWidget() ? QLatin1String(QApplication::activePopupWidget()->metaObject()->className()) : QLatin1String("none"))
                     .arg(menus.join(QLatin1Char(';')))
                     .arg(QWidget::mouseGrabber() ? QWidget::mouseGrabber()->objectName() : QString());
        if (!menu)
            ClickAgainOnce(door);
        // After an entry with a submenu was picked, its own menu is still the active pop-up until
        // the submenu opens. Taking that menu again would seek the next entry in the wrong one.
        if (!menu || menu == m_lastMenu)
            return false;
        // The door's first menu has dropped, so from here on the door must not be clicked a second
        // time.
        m_firstStep = false;
        for (QAction* action : menu->actions()) {
            if (action->text() != step)
                continue;
            m_seen = QStringLiteral("entry %1 not shown").arg(step);
            // The entry exists but has no place on show yet; it is looked at again on the next
            // tick.
            if (!action->isVisible() || menu->actionGeometry(action).isEmpty())
                return false;
            QPointer<QMenu> target(menu);
            const QPoint at = menu->actionGeometry(action).center();
            // Remembered only when a submenu should follow; a plain entry ends the way through
            // this menu.
            m_lastMenu = action->menu() ? menu : nullptr;
            if (action->menu()) {
                // The pointer rests on the entry, and its menu opens beside it.
                QPointer<QAction> entry(action);
                Later([target, entry] {
                    if (!target || !entry)
                        return;
                    target->setActiveAction(entry);
                    // With the entry active, the Right key makes QMenu open its submenu without a
                    // real pointer having to rest there.
                    QTest::keyClick(target, Qt::Key_Right);
                });
            } else {
                Later([target, at] { Click(target, at); });
            }
            m_path.removeAt(1);
            return true;
        }
        m_seen = QStringLiteral("menu without %1: %2").arg(step, MenuEntries(menu).join(QLatin1Char('|')));
        return false;
    }

    // The entries as the agent sees them, without separators and hidden ones. The Menu check
    // compares this list as a whole, so a further entry or a changed order fails the door.
    static QStringList MenuEntries(QMenu* menu)
    {
        QStringList entries;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->isVisible())
                entries << action->text();
        }
        return entries;
    }

    // ---- checking what the door did ----

    // What the boxes the door typed into hold now: a box emptied behind the
    // agent's back closes what his typing opened.
    static QString InputsNow(const Door& door)
    {
        QString told;
        for (const QString& step : Text(door.input).split(QStringLiteral(" + "), Qt::SkipEmptyParts)) {
            // These steps typed into no box, so there is nothing to read back.
            if (step.startsWith(QLatin1String("fire:")) || step.startsWith(QLatin1String("set:")))
                continue;
            const QString path = step.section(QLatin1Char('='), 0, 0);
            QWidget* box = Find(path);
            QString text;
            if (auto* line = qobject_cast<QLineEdit*>(box))
                text = line->text();
            else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
                text = plain->toPlainText();
            else if (auto* rich = qobject_cast<QTextEdit*>(box))
                text = rich->toPlainText();
            told += box ? QStringLiteral("; %1 holds '%2'").arg(path, text) : QStringLiteral("; no shown %1").arg(path);
        }
        return told;
    }

    QList<QWidget*> NewWindows() const
    {
        QList<QWidget*> opened;
        for (QWidget* window : ShownWindows()) {
            // Menus are left out because they are judged through the active pop-up instead.
            // Windows are told apart by address against the list taken in Open().
            if (!m_before.contains(window) && !qobject_cast<QMenu*>(window))
                opened << window;
        }
        return opened;
    }

    // The kind may be the class of the window, part of its title, or the class of a widget inside
    // it. The last covers general frames that hold the actual content.
    static bool IsKind(QWidget* window, const QString& kind)
    {
        if (window->inherits(kind.toLatin1().constData()) || window->windowTitle().contains(kind))
            return true;
        for (QWidget* inner : window->findChildren<QWidget*>()) {
            if (inner->inherits(kind.toLatin1().constData()))
                return true;
        }
        return false;
    }

    void Keep(const QString& what, QWidget* widget)
    {
        const QString folder = qEnvironmentVariable("TV_DOORS_SHOTS");
        if (folder.isEmpty() || !widget)
            return;
        QDir().mkpath(folder);
        // The number keeps the pictures in the order of the walk: for the fifth door m_index is 4
        // and the name starts with "005-".
        QString name = QStringLiteral("%1-%2").arg(m_index + 1, 3, 10, QLatin1Char('0')).arg(what);
        // A run of these characters becomes one dash, so "a / b" is kept as "a-b". A slash left in
        // would be taken as a folder.
        name.replace(QRegularExpression(QStringLiteral("[ /·›（）]+")), QStringLiteral("-"));
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // One look at the door's effect. False means it has not come yet, and Tick() looks again until
    // time is up, so slow effects pass and m_seen describes the last look. The first part of the
    // expected text names the target, and the others say what is wanted of it.
    bool Check(const Door& door)
    {
        const QStringList parts = Text(door.expect).split(QLatin1Char('|'));
        QString seen;
        bool done = false;
        switch (door.effect) {
        case Effect::Window: {
            QWidget* window = nullptr;
            for (QWidget* opened : NewWindows()) {
                QString lacking;
                // The first window of the kind is taken, and a later one replaces it only if it
                // shows all the wanted texts. With two such windows open, the fitting one is
                // judged, and otherwise there is still one to tell about.
                if (IsKind(opened, parts.first()) && (!window || ShowsAll(opened, parts.mid(1), &lacking)))
                    window = opened;
            }
            QString missing;
            if (!window) {
                // A notice a timer or the service brought meanwhile (a visitor
                // queuing too long, a message) is nobody's door: told apart,
                // with its text, as the windows are.
                QStringList kinds;
                QStringList notices;
                for (QWidget* opened : NewWindows()) {
                    (IsNotice(opened) ? notices : kinds)
                        << QStringLiteral("%1 '%2' (%3)")
                               .arg(QLatin1String(opened->metaObject()->className()), opened->windowTitle(),
                                    Short(TextOf(opened), 100));
                }
                seen = QStringLiteral("windows opened: [%1]").arg(kinds.join(QStringLiteral(", ")));
                if (!notices.isEmpty())
                    seen += QStringLiteral("; notices meanwhile: [%1]").arg(notices.join(QStringLiteral(", ")));
                seen += InputsNow(door);
            } else if (!ShowsAll(window, parts.mid(1), &missing)) {
                seen = QStringLiteral("the window lacks '%1': %2").arg(missing, Short(TextOf(window)));
            } else if (ScreenshotSupport::SampledColours(window->grab().toImage(), 3) < 4) {
                // Fewer than 4 sampled colours count as blank. A window that has not painted yet
                // gets another look on the next tick.
                seen = QStringLiteral("the window looks blank");
            } else if (const QString fault = PlacementFault(window, Frame()); !fault.isEmpty()) {
                seen = fault;
            } else {
                done = true;
                const QRect outer = window->frameGeometry();
                Tell(QStringLiteral("door %1: %2 at %3,%4 %5x%6%7")
                         .arg(Text(door.name), QLatin1String(window->metaObject()->className()))
                         .arg(outer.x())
                         .arg(outer.y())
                         .arg(outer.width())
                         .arg(outer.height())
                         .arg(TakesTyping(window) ? QStringLiteral(", takes the keys") : QString()));
                Keep(Text(door.name), window);
            }
            break;
        }
        case Effect::Page: {
            const QStringList pages = PagesSince(m_outputOffset);
            // The space after the receiver keeps "abc" from matching "abcd". Without a second part
            // every address of that receiver will do, as each text contains the empty one.
            for (const QString& page : pages)
                done = done || (page.startsWith(parts.first() + QLatin1Char(' ')) && page.contains(parts.value(1)));
            seen = QStringLiteral("pages asked: [%1]").arg(pages.join(QStringLiteral(", ")));
            break;
        }
        case Effect::Browser: {
            const QStringList opened = m_browser.opened.mid(m_browserOpened);
            // Only the latest address counts if the door asked for several.
            done = !opened.isEmpty() && opened.last().contains(parts.first());
            seen = QStringLiteral("browser asked for [%1]").arg(opened.join(QStringLiteral(", ")));
            break;
        }
        case Effect::Command: {
            // Judged on all commands, since the one wanted may be a query; the message leaves the
            // queries out to stay readable. Both texts have to stand in the same line.
            const QString sent = CommandsSince(m_commands, true);
            for (const QString& line : sent.split(QLatin1Char('\n')))
                done = done || (line.contains(parts.first()) && line.contains(parts.value(1)));
            seen = QStringLiteral("commands: [%1]").arg(Short(CommandsSince(m_commands), 400));
            break;
        }
        case Effect::Menu: {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            const QStringList entries = menu ? MenuEntries(menu) : QStringList();
            done = menu && entries == parts;
            seen = menu ? QStringLiteral("menu: %1").arg(entries.join(QLatin1Char('|'))) : QStringLiteral("no menu");
            if (!menu)
                ClickAgainOnce(door);
            if (done)
                Keep(Text(door.name), menu);
            break;
        }
        case Effect::Sent: {
            const QString sent = CommandsSince(m_commands, true);
            done = sent.contains(QStringLiteral("DoExecSendMsgCmd")) && sent.contains(parts.first());
            seen = QStringLiteral("commands: [%1], box '%2'").arg(Short(sent, 300), SendBox() ? SendBox()->toPlainText() : QString());
            break;
        }
        case Effect::Setting:
            done = SettingHolds(parts.first(), &seen);
            break;
        case Effect::Font: {
            // A minus sign before the style means it must be off: "visitor|-bold" gives on = false
            // and style "bold", and holds while the visitor's font is not bold.
            const bool on = !parts.value(1).startsWith(QLatin1Char('-'));
            const QString style = parts.value(1).mid(on ? 0 : 1);
            done = FontHas(StoredFont(parts.first()), style) == on;
            seen = QStringLiteral("stored %1 font %2").arg(parts.first(), StoredFont(parts.first()).toString());
            break;
        }
        case Effect::Shows: {
            QWidget* widget = Find(parts.first());
            QString missing;
            if (!widget)
                seen = QStringLiteral("%1 is not shown").arg(parts.first());
            else if (!ShowsAll(widget, parts.mid(1), &missing))
                seen = QStringLiteral("%1 lacks '%2': %3").arg(parts.first(), missing, Short(TextOf(widget), 300));
            else {
                done = true;
                Keep(Text(door.name), widget);
            }
            break;
        }
        case Effect::Lacks: {
            QWidget* widget = Find(parts.first());
            const QString shown = TextOf(widget);
            // The widget itself has to be on show; a text that is gone because its whole panel is
            // gone does not pass.
            done = widget && !shown.contains(parts.value(1));
            seen = widget ? QStringLiteral("%1 still shows '%2'").arg(parts.first(), parts.value(1))
                          : QStringLiteral("%1 is not shown").arg(parts.first());
            break;
        }
        case Effect::Hides:
            // Find() sees visible widgets only, so a hidden widget and a deleted one both count as
            // gone.
            done = !Find(parts.first());
            seen = QStringLiteral("%1 still shown").arg(parts.first());
            break;
        case Effect::Clipboard:
            done = QApplication::clipboard()->text().contains(parts.first());
            seen = QStringLiteral("clipboard '%1'").arg(Short(QApplication::clipboard()->text()));
            break;
        case Effect::RowGone:
            done = !ChatRow(parts.first());
            seen = QStringLiteral("the row of %1 is still listed").arg(parts.first());
            break;
        case Effect::Ended: {
            auto* list = qobject_cast<QListWidget*>(Find(parts.first()));
            QStringList states;
            // Starts from the list being on show; then every named chat has to be both listed and
            // closed. A chat without a row gives -1 and fails, unlike in RowGone.
            done = list != nullptr;
            for (const QString& user : parts.mid(1)) {
                QString rowUser;
                QListWidgetItem* row = RowIn(list, user);
                const int state = row ? RowChatState(list->itemWidget(row), &rowUser) : -1;
                states << QStringLiteral("%1=%2").arg(user).arg(state);
                done = done && state == E_CHATITEM_CLOSED;
            }
            seen = QStringLiteral("row states in %1: %2").arg(parts.first(), states.join(QLatin1Char(' ')));
            break;
        }
        case Effect::TreeRow: {
            QStringList rows;
            auto* tree = qobject_cast<QTreeWidget*>(Find(parts.first()));
            done = tree && FindRow(tree, parts.value(1), &rows);
            seen = QStringLiteral("no row %1: %2").arg(parts.value(1), rows.join(QLatin1Char(',')));
            break;
        }
        case Effect::Counted: {
            QStringList moves;
            done = true;
            for (int i = 0; i + 1 < parts.size(); i += 2) {
                // A label that read 3 when the door opened and reads 4 now has moved by 1. Pairs
                // are walked as in Open(), and every label has to have moved by exactly its
                // number.
                const int moved = Number(parts.at(i)) - m_numbers.value(parts.at(i));
                moves << QStringLiteral("%1 %2").arg(parts.at(i)).arg(moved);
                done = done && moved == parts.at(i + 1).toInt();
            }
            seen = QStringLiteral("moved: %1").arg(moves.join(QStringLiteral(", ")));
            break;
        }
        case Effect::Sound: {
            const QStringList played = m_sounds.mid(m_soundsBefore);
            for (const QString& file : played)
                done = done || file.endsWith(parts.first());
            seen = QStringLiteral("sounds played: [%1]").arg(played.join(QStringLiteral(", ")));
            break;
        }
        case Effect::Hidden:
            // The widget must exist and be invisible. One that was not found, or was deleted
            // since, does not pass.
            done = m_widget && !m_widget->isVisible();
            seen = m_widget ? QStringLiteral("shown") : QStringLiteral("no widget %1").arg(m_path.first());
            break;
        case Effect::Nothing:
            // Returns past the common end below: CheckNothing() fills m_seen itself, and its
            // verdict lies in m_nothingFailed.
            return CheckNothing();
        }
        QString also;
        // The further setting is read only after the main effect holds. Until it holds too, the
        // door is not done and the message tells of the setting.
        if (done && !SettingHolds(Text(door.also), &also)) {
            done = false;
            seen = also;
        }
        m_seen = seen;
        return done;
    }

    // After a moment: no window, menu, page, browser or command came of it.
    bool CheckNothing()
    {
        // The absence of an effect can be judged only after giving it time to appear. One look is
        // then final: true is returned in either case, and Tick() reads m_nothingFailed for the
        // outcome.
        if (m_clock.elapsed() < ProbeScaled(800))
            return false;
        QStringList happened;
        for (QWidget* window : NewWindows()) {
            if (!IsNotice(window))
                happened << QStringLiteral("window %1").arg(QLatin1String(window->metaObject()->className()));
        }
        if (QApplication::activePopupWidget())
            happened << QStringLiteral("a menu");
        happened << PagesSince(m_outputOffset);
        happened << m_browser.opened.mid(m_browserOpened);
        if (!CommandsSince(m_commands).isEmpty())
            happened << CommandsSince(m_commands);
        m_seen = happened.join(QStringLiteral(", "));
        m_nothingFailed = !happened.isEmpty();
        return true;
    }

    // ---- closing what the door opened ----

    // True once nothing the door opened is left.
    bool CloseOpened()
    {
        // As the agent leaves a menu: a menu hidden any other way keeps the
        // press that follows for itself.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            // One pop-up per call: with a submenu open, each tick closes the topmost until none is
            // left, and the windows are dealt with after that.
            QTest::keyClick(popup, Qt::Key_Escape);
            return false;
        }
        bool left = false;
        for (QWidget* window : ShownWindows()) {
            // Windows from before the door stay, so the main window is not closed. Notices go even
            // then, as they could lie over the next door.
            if (m_before.contains(window) && !IsNotice(window))
                continue;
            left = true;
            QPointer<QWidget> target(window);
            // A dialog leaves by Escape, as the agent leaves it; once.
            auto* base = qobject_cast<BaseWnd*>(window);
            // Two sorts of dialogs are known: a BaseWnd other than the main window that deletes
            // itself on close, and a plain QDialog.
            const bool dialog = (base && base != Frame() && base->testAttribute(Qt::WA_DeleteOnClose))
                                || qobject_cast<QDialog*>(window);
            // The lock window is left out, as it is opened through its password below. m_escaped
            // holds each window to one Escape; if it is still there on a later tick, that is told
            // and the window is closed by other means.
            if (dialog && !qobject_cast<UILockWnd*>(window) && !m_escaped.contains(window)) {
                m_escaped.insert(window);
                Later([target] {
                    if (!target || !target->isVisible())
                        return;
                    // The key goes to the widget with the focus, as a real one would, so what a
                    // focused box does with Escape is part of the test.
                    QWidget* keys = target->focusWidget() ? target->focusWidget() : target.data();
                    QTest::keyClick(keys, Qt::Key_Escape);
                });
                continue;
            }
            if (dialog && m_escaped.contains(window))
                Tell(QStringLiteral("door %1: Escape left %2 '%3' open")
                         .arg(Text(m_doors.at(m_index).name), QLatin1String(window->metaObject()->className()),
                              window->windowTitle()));
            // The way out depends on the window: the lock window goes by its unlock button, the
            // full-screen widget by Escape, a QDialog by reject(), and anything else by close().
            // It is queued because closing may run code that opens a window of its own.
            Later([target] {
                if (!target || !target->isVisible())
                    return;
                if (auto* lock = qobject_cast<UILockWnd*>(target.data())) {
                    lock->findChild<QLineEdit*>(QStringLiteral("m_passwordLine"))->setText(QStringLiteral("demo8001"));
                    lock->R_OnUnlockBtnClick();
                } else if (qobject_cast<fullScreenWidget*>(target.data())) {
                    QTest::keyClick(target, Qt::Key_Escape);
                } else if (auto* dialog = qobject_cast<QDialog*>(target.data())) {
                    dialog->reject();
                } else {
                    target->close();
                }
            });
        }
        // The frame hidden for a capture is back, and every modal loop has ended.
        return !left && Frame()->isVisible() && g_running == 0;
    }

    // ---- the walk ----

    void Tick()
    {
        if (m_phase == Phase::Done)
            return;
        if (m_phase == Phase::Setup) {
            if (!SetUp())
                return;
            m_phase = Phase::Open;
        }
        // Checked before a door is read, so a style without doors ends here too. Only the timer
        // stops; the client keeps running.
        if (m_index >= m_doors.size()) {
            Tell(QStringLiteral("done"));
            m_phase = Phase::Done;
            m_timer.stop();
            return;
        }
        const Door& door = m_doors.at(m_index);
        switch (m_phase) {
        case Phase::Open:
            if (!SelectChat() && m_clock.isValid() && m_clock.elapsed() < ProbeScaled(10000))
                return;
            // A button the service has not enabled yet (no visitor waiting)
            // is waited for, as the agent waits for it.
            if (!m_readyClock.isValid())
                m_readyClock.start();
            // After 10 seconds (scaled) a button still disabled is clicked anyway, and the door is
            // judged by what comes of it.
            if (!Enabled(door) && m_readyClock.elapsed() < ProbeScaled(10000))
                return;
            // Lets the next door start its own wait, as the clock is started only when it is
            // invalid.
            m_readyClock.invalidate();
            m_seen.clear();
            m_nothingFailed = false;
            m_clickedAgain = false;
            m_firstStep = true;
            m_lastMenu = nullptr;
            // The one clock for the door: it is not restarted between Navigate and Check, so the
            // 15 seconds cover both together.
            m_clock.start();
            Open(door);
            // Open() moves the phase on when it could act. If it did not, m_seen already says
            // which widget or row was not found.
            if (m_phase == Phase::Open)
                Finish(door, false);
            return;
        case Phase::Navigate:
            // One step per tick; the check begins once only the starting part of the path is left.
            if (Navigate(door) && m_path.size() <= 1)
                m_phase = Phase::Check;
            else if (m_clock.elapsed() > ProbeScaled(15000))
                Finish(door, false);
            return;
        case Phase::Check:
            // For a door that should do nothing, a true result only means the waiting is over, so
            // the verdict comes from m_nothingFailed.
            if (Check(door))
                Finish(door, door.effect != Effect::Nothing || !m_nothingFailed);
            else if (m_clock.elapsed() > ProbeScaled(15000))
                Finish(door, false);
            return;
        case Phase::Close:
            if (!CloseOpened() && m_clock.elapsed() < ProbeScaled(10000)) {
                // Something was still open, so any earlier round trip no longer covers what has
                // closed since, and a new one is due.
                m_synced = false;
                return;
            }
            // What closed has gone from the display, and its events have come
            // back, before the next door: one round trip to the X server, then
            // the events of one more pass.
            if (!m_synced) {
                SyncDisplay();
                m_synced = true;
                return;
            }
            // The pass after the round trip may have brought up something more, so it is looked at
            // again. What is still open now is told, and the walk goes on.
            if (!CloseOpened())
                Tell(QStringLiteral("door %1: left open").arg(Text(door.name)));
            ++m_index;
            // The addresses are only compared, and a later window may be given the address of a
            // deleted one; it has to get its own Escape.
            m_escaped.clear();
            m_phase = Phase::Open;
            m_clock.invalidate();
            m_tries = 0;
            m_synced = false;
            return;
        default:
            return;
        }
    }

    void Finish(const Door& door, bool ok)
    {
        // The main window is pictured as it stood at the failure, before CloseOpened() clears up.
        // m_index still points at this door, so the picture carries its number.
        if (!ok)
            Keep(Text(door.name) + QStringLiteral("-FAILED"), Frame());
        Tell(QStringLiteral("door %1: %2").arg(Text(door.name), ok ? QStringLiteral("ok") : QStringLiteral("FAILED: ") + m_seen));
        m_phase = Phase::Close;
        // Restarted here, so the time limit for closing does not depend on how long the door took.
        m_clock.start();
    }

    QTimer m_timer;
    // Counts from the opening of a door, and after Finish() from the start of its closing.
    QElapsedTimer m_clock;
    // Dialogs sent an Escape already.
    QSet<QWidget*> m_escaped;
    bool m_synced = false;
    QElapsedTimer m_readyClock;
    QElapsedTimer m_setupClock;
    // QDesktopServices calls into this object, so the hand must live as long as links may be
    // opened; main() keeps it until the client has ended.
    BrowserCatcher m_browser;
    Phase m_phase = Phase::Setup;
    Style m_style = Style::Standard;
    QVector<Door> m_doors;
    int m_index = 0;
    int m_setupStep = 0;
    int m_tries = 0;
    bool m_nothingFailed = false;
    // The door's menu has not dropped yet; it was clicked a second time.
    bool m_firstStep = true;
    bool m_clickedAgain = false;
    // What was there before the door, and where the records stood.
    QList<QWidget*> m_before;
    int m_commands = 0;
    int m_outputOffset = 0;
    int m_browserOpened = 0;
    // Every sound file asked for since setting up; m_soundsBefore marks where the present door's
    // begin.
    QStringList m_sounds;
    int m_soundsBefore = 0;
    // The starting widget first, then the steps still to do. Steps are removed as they are done,
    // and the first part stays for the messages.
    QStringList m_path;
    // The numbers of the labels a counting door watches, as the door opened.
    QMap<QString, int> m_numbers;
    // Turns null by itself when the door deletes its widget, which the Hidden check and the second
    // click depend on.
    QPointer<QWidget> m_widget;
    QPointer<QMenu> m_lastMenu;
    // The tree and row of the door's right click.
    QPointer<QTreeWidget> m_contextTree;
    QString m_contextRow;
    // What the latest look found, rewritten on each try; Finish() prints it after "FAILED: ".
    QString m_seen;
};

} // namespace

int main(int argc, char* argv[])
{
    // Before anything else, so that output from the very start of the client is recorded and keeps
    // its order.
    TeeStandardOutput();
    QApplication app(argc, argv);
    // Created after the application, whose event loop and clipboard it uses, and so destroyed
    // before it. Its timer has no effect until the client runs its event loop, and then SetUp()
    // waits for the main window.
    DoorsHand hand;
    return ClientStartup::Run(&app);
}

#include "DoorsProbe.moc"
