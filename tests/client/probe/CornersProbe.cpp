// The client program with a hand that uses what comes up in the corners of
// the agent's screen, in the window of the edition its folder names: the
// screen capture from its tool-bar button (and Ctrl+Alt+X in the standard
// window) again and again, on an ended chat and on a chat another one takes
// the place of; seeded captures at random moments while chats come, end and
// the selection changes; the service's notices and the queue tip; the
// completing boxes 意向产品 and 协办人. Each part is told on standard error
// ("corners probe: <part> ok", or "FAILED: " with what was seen), with the
// lines the test reads. The X server is asked where the windows lie and which
// has the keys, and the keys go through it, as an agent's do.
#include "ProbeCapture.h"
#include "ProbeStepHand.h"
#include "ProbeWidgets.h"

#include "BaseWnd.h"
#include "ClientStartup.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "ExtendToolBtn.h"
#include "GToviraFramework.h"
#include "MChatItemData.h"
#include "TvprotoTesting.h"
#include "UIChatToolBarPanel.h"
#include "UIChatTreeModel.h"
#include "UICommUtilsHelper.h"
#include "UIChatItemData.h"
#include "UIChatTreePanel.h"
#include "UICompletingLineEdit.h"
#include "UIMainController.h"
#include "UIMessageBox.h"
#include "UIMessageTip.h"
#include "UIPressGuard.h"
#include "UINotifyMessageBox.h"
#include "UIOrderInfoWnd.h"
#include "UISearchBox.h"
#include "UISearchCBox.h"
#include "UISingleton.h"
#include "UIWSChatRowBase.h"
#include "UIWindowLeave.h"
#include "X11WindowSearch.h"
#include "fullScreenWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListView>
#include <QStandardItemModel>
#include <QTabBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QX11Info>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <functional>

namespace {

void Tell(const QString& text)
{
    ProbeTell("corners", text);
}

bool Edition4()
{
    return UISingleton<GToviraFramework>::GetInstance()->GetEdition() == 4;
}

BaseWnd* Frame()
{
    return UIMainController::GetInstance()->GetMainFrame();
}

// Lets the client run for a while (its events, timers and answers).
void Pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// How long the hand waits for what it expects: only a hand that never gets it
// waits that long, whatever the machine's load.
constexpr int kLongestWaitMs = 20000;

bool WaitUntil(const std::function<bool()>& done, int ms = 15000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ProbeScaled(ms))
            return false;
        Pause(20);
    }
    return true;
}

template <class T>
T* InFrame(const QString& name = QString())
{
    return ProbeShownIn<T>(Frame(), name);
}

fullScreenWidget* Overlay()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* overlay = qobject_cast<fullScreenWidget*>(top); overlay && overlay->isVisible())
            return overlay;
    }
    return nullptr;
}

void FinishSelection(QWidget* overlay)
{
    ProbeFinishCapture(overlay);
}

// ---- the X server's view ----

Display* XDisplay()
{
    return QX11Info::display();
}

// The viewable children of the root, bottom first.
QList<unsigned long> ShownStack()
{
    Display* display = XDisplay();
    return display ? TestSupport::StackingOrder(display, true) : QList<unsigned long>();
}

// The window on top of the whole screen is that one.
bool OnTop(QWidget* window)
{
    const QList<unsigned long> stack = ShownStack();
    return window && !stack.isEmpty() && stack.last() == window->winId();
}

// That window lies above the other one on the screen.
bool LiesAbove(QWidget* upper, QWidget* lower)
{
    const QList<unsigned long> stack = ShownStack();
    return upper && lower && stack.indexOf(upper->winId()) > stack.indexOf(lower->winId())
        && stack.indexOf(lower->winId()) >= 0;
}

// The X server sends the keys to that window.
bool HasTheKeys(QWidget* window)
{
    Display* display = XDisplay();
    if (!display || !window)
        return false;
    XSync(display, False);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == window->winId();
}

// A key pressed and released through the X server, with modifiers held.
void XKey(unsigned long keysym, const QList<unsigned long>& held = {})
{
    Display* display = XDisplay();
    if (!display)
        return;
    for (unsigned long modifier : held)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, modifier), True, CurrentTime);
    const KeyCode code = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    for (int i = held.size() - 1; i >= 0; --i)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, held.at(i)), False, CurrentTime);
    XFlush(display);
}

// ---- the chat list ----

QListWidget* ChatList()
{
    return ProbeChatList(Frame());
}

QListWidgetItem* ChatRow(const QString& vid)
{
    return ProbeChatRow(Frame(), vid);
}

bool ClickChat(const QString& vid)
{
    QListWidget* list = ChatList();
    QListWidgetItem* item = ChatRow(vid);
    if (!list || !item)
        return false;
    list->scrollToItem(item);
    QPoint at;
    if (!ShownRowAt(list, item, &at) || !list->viewport()->rect().contains(at))
        return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

// The chat the tools act on now: its chat id, empty for none.
QString ChatOnShow()
{
    const MChatItemData* item = nullptr;
    if (Edition4()) {
        if (auto* bar = InFrame<UIChatToolBarPanel>())
            item = bar->GetCurrentChatItem();
    } else {
        item = UISingleton<UIChatTreeModel>::GetInstance()->GetCurrentChatItem();
    }
    return item ? item->GetChatId() : QString();
}

QAbstractButton* CaptureButton()
{
    auto* button = InFrame<QWidget>(QStringLiteral("m_screenShotBtn"));
    return button ? button->findChild<QToolButton*>(QStringLiteral("m_mainbtn")) : nullptr;
}

// The screenshots sent to the service, by the chat each went to.
QStringList ShotUploads()
{
    QStringList chats;
    for (const TvprotoTesting::Command& one : TvprotoTesting::Commands()) {
        if (one.name == QLatin1String("DoUploadFile") && one.Arg(QStringLiteral("kind")) == QLatin1String("screenShots"))
            chats << one.Arg(QStringLiteral("chatId"));
    }
    return chats;
}

// The tip the client shows, closed; its text, or empty when none came.
QString TakeTip(int waitMs)
{
    UIMessageTip* tip = nullptr;
    WaitUntil([&] { return (tip = FindShown<UIMessageTip>()) != nullptr; }, waitMs);
    if (!tip)
        return QString();
    const QString text = tip->Content();
    tip->R_OKClicked();
    WaitUntil([] { return FindShown<UIMessageTip>() == nullptr; });
    return text;
}

bool IsNotice(QObject* object)
{
    auto* window = qobject_cast<QWidget*>(object);
    if (!window || !window->isWindow())
        return false;
    return qobject_cast<UINotifyMessageBox*>(window) || qobject_cast<UIMessageTip*>(window)
        || window->findChild<UINotifyMessageBox*>() || window->findChild<UIMessageTip*>();
}

// Where and when corner notices showed or left, and the presses that reached
// a widget of the program, where and when.
class CornerWatch : public QObject
{
public:
    struct Mark
    {
        QRect area;
        QPoint spot;
        qint64 at = 0;
        // Which came first of two marks in the same millisecond: the click's
        // release right behind its press can close the notice pressed.
        int order = 0;
    };

    CornerWatch()
        : m_changeWatch(this)
    {
        m_clock.start();
    }

    // Presses are read where they reach a widget, after the program's filters
    // (this watch is installed before them); a notice's coming or going is
    // read before the program's guard reads it (its own watch is installed
    // after the guard). So the time this watch gives a press since a change
    // is never shorter than the guard's, however long a loaded machine holds
    // the thread between two readings.
    void Install()
    {
        qApp->installEventFilter(this);
        // Makes the guard, and so installs its filter, now.
        UIPressGuard::Install();
        qApp->installEventFilter(&m_changeWatch);
    }

    qint64 Now() const { return m_clock.elapsed(); }

    bool m_recording = false;
    QList<Mark> m_changes;
    QList<Mark> m_presses;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_recording)
            return false;
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && event->spontaneous()) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // One press goes to the parents too when a child leaves it.
            if (m_presses.isEmpty() || m_lastPress != mouse->timestamp())
                m_presses.append({QRect(), mouse->globalPos(), Now(), ++m_order});
            m_lastPress = mouse->timestamp();
        }
        return false;
    }

private:
    class ChangeWatch : public QObject
    {
    public:
        explicit ChangeWatch(CornerWatch* watch)
            : m_watch(watch)
        {
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (m_watch->m_recording && (event->type() == QEvent::Show || event->type() == QEvent::Hide)
                && IsNotice(watched))
                m_watch->m_changes.append(
                    {static_cast<QWidget*>(watched)->frameGeometry(), QPoint(), m_watch->Now(), ++m_watch->m_order});
            return false;
        }

    private:
        CornerWatch* m_watch;
    };

    ChangeWatch m_changeWatch;
    QElapsedTimer m_clock;
    ulong m_lastPress = 0;
    int m_order = 0;
};

class CornersHand : public QObject
{
public:
    CornersHand()
    {
        // Before any notice comes: what reaches the program's widgets is
        // seen after whatever the program itself filters out.
        m_corner.Install();
        QTimer::singleShot(0, this, [this] { Run(); });
        // Answers the question before a screenshot is sent (edition 4), which
        // runs a loop of its own, sometimes after a chat changed meanwhile.
        connect(&m_answerer, &QTimer::timeout, this, [this] { AnswerQuestion(); });
        m_answerer.start(30);
    }

private:
    void Run()
    {
        if (!WaitUntil([] { return Frame() && Frame()->isVisible() && ChatList() && CaptureButton(); }, 90000)) {
            Tell(QStringLiteral("gave up: no main window"));
            return;
        }
        Part(QStringLiteral("capture"), [this] { return CaptureAgainAndAgain(); });
        if (!Edition4())
            Part(QStringLiteral("hotkey"), [this] { return HotKey(); });
        Part(QStringLiteral("ended"), [this] { return EndedChat(); });
        Part(QStringLiteral("switch"), [this] { return AnotherChatTakesItsPlace(); });
        Part(QStringLiteral("property"), [this] { return Property(); });
        Part(QStringLiteral("notices"), [this] { return Notices(); });
        Part(QStringLiteral("notice presses"), [this] { return NoticePresses(); });
        Part(QStringLiteral("suggest"), [this] { return Suggestions(); });
        Tell(QStringLiteral("done"));
    }

    void Part(const QString& name, const std::function<QString()>& run)
    {
        const QString failure = run();
        Tell(name + (failure.isEmpty() ? QStringLiteral(" ok") : QStringLiteral(" FAILED: ") + failure));
        // What a failed part left open would hold up the next one.
        if (fullScreenWidget* overlay = Overlay())
            overlay->hide();
        TakeTip(0);
    }

    // ---- chats of the scenario, opened and ended by the hand ----

    QString OpenChat()
    {
        const int number = ++m_opened;
        const QString name = QStringLiteral("x%1").arg(number);
        if (!TvprotoTesting::FireEvent(name + QStringLiteral("-opens")))
            return QString();
        const QString vid = QStringLiteral("vx%1").arg(number);
        m_open << vid;
        return vid;
    }

    void EndChat(const QString& vid)
    {
        TvprotoTesting::FireEvent(vid.mid(1) + QStringLiteral("-ends"));
        m_open.removeAll(vid);
    }

    bool ShowChat(const QString& vid)
    {
        const QString chatId = QStringLiteral("c") + vid.mid(1);
        return WaitUntil([&] {
            if (ChatOnShow() == chatId)
                return true;
            ClickChat(vid);
            return ChatOnShow() == chatId;
        });
    }

    // Clicks the capture button; the overlay, or null when none came.
    fullScreenWidget* OpenCapture()
    {
        QAbstractButton* button = CaptureButton();
        if (!button)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        fullScreenWidget* overlay = nullptr;
        WaitUntil([&] {
            overlay = Overlay();
            return overlay && overlay->windowHandle() && overlay->windowHandle()->isExposed();
        });
        return overlay;
    }

    // The overlay covers the screen on top of every window and has the keys,
    // at once; an Escape through the X server leaves it.
    QString UpAndLeftByEscape(fullScreenWidget* overlay, const QString& which)
    {
        if (!overlay)
            return which + QStringLiteral(": no overlay");
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        bool top = false;
        bool keys = false;
        WaitUntil([&] { return (top = OnTop(overlay)) && (keys = HasTheKeys(overlay)); }, kLongestWaitMs);
        const QString seen = QStringLiteral("%1: on top %2, has the keys %3, covers the screen %4")
                                 .arg(which, top ? "yes" : "no", keys ? "yes" : "no",
                                      overlay->geometry() == screen ? "yes" : "no");
        Tell(seen);
        XKey(XK_Escape);
        const bool left = WaitUntil([] { return Overlay() == nullptr; }, kLongestWaitMs);
        if (!left) {
            overlay->hide();
            return seen + QStringLiteral(", Escape left it open");
        }
        return top && keys && overlay->geometry() == screen ? QString() : seen;
    }

    // The main window comes forward between the captures, as a visitor's line does.
    QString CaptureAgainAndAgain()
    {
        const QString vid = OpenChat();
        if (!ShowChat(vid))
            return QStringLiteral("chat %1 not on show").arg(vid);
        m_main = vid;
        for (int i = 1; i <= 3; ++i) {
            const QString failure = UpAndLeftByEscape(OpenCapture(), QStringLiteral("capture %1").arg(i));
            if (!failure.isEmpty())
                return failure;
            Frame()->slotShowWnd();
            Pause(100);
        }
        return QString();
    }

    QString HotKey()
    {
        for (int i = 1; i <= 2; ++i) {
            XKey(XK_x, {XK_Control_L, XK_Alt_L});
            fullScreenWidget* overlay = nullptr;
            WaitUntil([&] { return (overlay = Overlay()) && overlay->windowHandle()->isExposed(); });
            const QString failure = UpAndLeftByEscape(overlay, QStringLiteral("hot key %1").arg(i));
            if (!failure.isEmpty())
                return failure;
            Frame()->slotShowWnd();
            Pause(100);
        }
        return QString();
    }

    // A capture finished on a chat that ended is refused with the tip; the
    // next capture comes up at once, on top.
    QString EndedChat()
    {
        const QString vid = OpenChat();
        if (!ShowChat(vid))
            return QStringLiteral("chat %1 not on show").arg(vid);
        const int uploads = ShotUploads().size();
        fullScreenWidget* overlay = OpenCapture();
        if (!overlay)
            return QStringLiteral("no overlay");
        EndChat(vid);
        Pause(ProbeScaled(500));
        FinishSelection(overlay);
        const QString tip = TakeTip(5000);
        Tell(QStringLiteral("ended: tip '%1', uploads %2").arg(tip).arg(ShotUploads().size() - uploads));
        if (tip.isEmpty() || ShotUploads().size() != uploads)
            return QStringLiteral("tip '%1', uploads %2").arg(tip).arg(ShotUploads().size() - uploads);
        return UpAndLeftByEscape(OpenCapture(), QStringLiteral("after the refusal"));
    }

    // A chat arrives during the capture and the agent's list shows it: the
    // picture goes to neither chat.
    QString AnotherChatTakesItsPlace()
    {
        if (!ShowChat(m_main))
            return QStringLiteral("chat %1 not on show").arg(m_main);
        const int uploads = ShotUploads().size();
        fullScreenWidget* overlay = OpenCapture();
        if (!overlay)
            return QStringLiteral("no overlay");
        const QString other = OpenChat();
        if (!ShowChat(other))
            return QStringLiteral("chat %1 not on show").arg(other);
        FinishSelection(overlay);
        const QString tip = TakeTip(5000);
        const QStringList sent = ShotUploads().mid(uploads);
        Tell(QStringLiteral("switch: tip '%1', sent to [%2]").arg(tip, sent.join(QLatin1Char(','))));
        return tip.isEmpty() || !sent.isEmpty() ? QStringLiteral("tip '%1', sent to [%2]").arg(tip, sent.join(QLatin1Char(',')))
                                                : QString();
    }

    // ---- the rule as a property ----

    void Churn(QRandomGenerator& random)
    {
        switch (random.bounded(4)) {
        case 0:
            if (m_open.size() < 6)
                OpenChat();
            break;
        case 1:
            if (m_open.size() > 2)
                EndChat(m_open.at(random.bounded(m_open.size())));
            break;
        default:
            if (!m_open.isEmpty())
                ClickChat(m_open.at(random.bounded(m_open.size())));
            break;
        }
    }

    void AnswerQuestion()
    {
        auto* box = FindShown<UIMessageBox>();
        if (!box || !box->isVisible())
            return;
        if (m_random && m_random->bounded(2) == 0)
            Churn(*m_random);
        box->R_OKClicked();
    }

    QString Property()
    {
        const quint32 seed = qEnvironmentVariableIsSet("TV_CORNERS_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("TV_CORNERS_SEED"))
                                 : QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        m_random = &random;
        const int captures = qMax(1, qEnvironmentVariableIntValue("TV_CORNERS_CAPTURES"));
        int sent = 0;
        int refused = 0;
        QStringList wrong;
        while (m_open.size() < 3)
            OpenChat();
        for (int i = 0; i < captures; ++i) {
            for (int n = random.bounded(3); n > 0; --n) {
                Churn(random);
                Pause(random.bounded(150));
            }
            if (!m_open.isEmpty() && random.bounded(2) == 0)
                ClickChat(m_open.at(random.bounded(m_open.size())));
            Pause(random.bounded(300));
            const QString started = ChatOnShow();
            const int uploads = ShotUploads().size();
            fullScreenWidget* overlay = OpenCapture();
            if (!overlay) {
                m_random = nullptr;
                return QStringLiteral("seed %1: capture %2 did not come up").arg(seed).arg(i);
            }
            for (int n = random.bounded(4); n > 0; --n) {
                Pause(random.bounded(300));
                Churn(random);
            }
            Pause(random.bounded(300));
            QPointer<fullScreenWidget> target(overlay);
            QTimer::singleShot(0, this, [target] {
                if (target)
                    FinishSelection(target);
            });
            WaitUntil([] { return Overlay() == nullptr && FindShown<UIMessageBox>() == nullptr; });
            const QString tip = TakeTip(300);
            Pause(100);
            const QStringList to = ShotUploads().mid(uploads);
            for (const QString& chat : to) {
                if (chat != started || chat.isEmpty())
                    wrong << QStringLiteral("capture %1 started on '%2' went to '%3'").arg(i).arg(started, chat);
            }
            sent += to.size();
            refused += tip.isEmpty() ? 0 : 1;
        }
        m_random = nullptr;
        Tell(QStringLiteral("property: seed %1, captures %2, sent %3, refused %4, wrong %5")
                 .arg(seed)
                 .arg(captures)
                 .arg(sent)
                 .arg(refused)
                 .arg(wrong.size()));
        return wrong.isEmpty() ? QString() : QStringLiteral("seed %1: %2").arg(seed).arg(wrong.join(QStringLiteral("; ")));
    }

    // ---- the corner notices ----

    // A notice of the client with its title and a close control: the window
    // manager's, or without one its own bar.
    static QString Described(QWidget* window)
    {
        if (!window)
            return QStringLiteral("none");
        QAbstractButton* close = nullptr;
        if (UIWindowLeave* leave = UIWindowLeave::Of(window))
            close = leave->CloseButton();
        if (auto* bar = window->findChild<QWidget*>(QStringLiteral("m_titlePanel")); bar && bar->isVisible())
            close = window->findChild<QPushButton*>(QStringLiteral("m_closeBtn"));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        return QStringLiteral("title '%1', close %2, whole on screen %3")
            .arg(window->windowTitle(), close && close->isVisible() ? "yes" : "no",
                 area.contains(window->frameGeometry()) ? "yes" : "no");
    }

    static QWidget* NoticeWindow(const QString& text)
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            auto* notice = qobject_cast<UINotifyMessageBox*>(top);
            if (!notice)
                notice = top->findChild<UINotifyMessageBox*>();
            auto* tip = qobject_cast<UIMessageTip*>(top) ? qobject_cast<UIMessageTip*>(top) : top->findChild<UIMessageTip*>();
            if ((notice && notice->Content().contains(text)) || (tip && tip->Content().contains(text)))
                return top;
        }
        return nullptr;
    }

    QString Notices()
    {
        BaseWnd* frame = Frame();
        struct Notice
        {
            QString event;
            QString text;
            QString told;
        };
        DbUiService::GetInstance()->PersonalConfigService()->SetUserOtherValue(QStringLiteral("queuetimetip"),
                                                                               QStringLiteral("1"));
        const QList<Notice> notices = {{QStringLiteral("service-pop-notice"), QStringLiteral("今晚22:00"), QStringLiteral("pop")},
                                       {QStringLiteral("free-phone-call"), QStringLiteral("留电"), QStringLiteral("phone")},
                                       {QStringLiteral("v1006-queues"), QStringLiteral("有排队访客"), QStringLiteral("queue")}};
        QStringList failures;
        for (const Notice& notice : notices) {
            TvprotoTesting::FireEvent(notice.event);
            QWidget* window = nullptr;
            WaitUntil([&] { return (window = NoticeWindow(notice.text)) != nullptr; });
            const QString seen = Described(window);
            Tell(QStringLiteral("notice %1: %2").arg(notice.told, seen));
            if (!seen.contains(QLatin1String("close yes")) || !seen.contains(QLatin1String("whole on screen yes")))
                failures << notice.told + QStringLiteral(": ") + seen;
        }
        // The main window goes to the tray, a notice comes meanwhile, and the
        // window comes back: every notice stays above it.
        frame->hide();
        TvprotoTesting::FireEvent(QStringLiteral("visitor-leaves-message"));
        QWidget* late = nullptr;
        WaitUntil([&] { return (late = NoticeWindow(QStringLiteral("留言"))) != nullptr; });
        Pause(200);
        frame->slotShowWnd();
        WaitUntil([&] { return frame->windowHandle() && frame->windowHandle()->isExposed(); });
        Pause(200);
        QStringList above;
        for (const Notice& notice : notices + QList<Notice>{{QString(), QStringLiteral("留言"), QStringLiteral("message")}}) {
            QWidget* window = NoticeWindow(notice.text);
            above << QStringLiteral("%1 %2").arg(notice.told, LiesAbove(window, frame) ? "yes" : "no");
        }
        Tell(QStringLiteral("notices above the main window: ") + above.join(QStringLiteral(", ")));
        if (above.join(QLatin1Char(',')).contains(QLatin1String("no")))
            failures << QStringLiteral("above: ") + above.join(QStringLiteral(", "));
        // Its close control closes the pop notice, and the next one of its kind shows again.
        QWidget* pop = NoticeWindow(QStringLiteral("今晚22:00"));
        QAbstractButton* close = nullptr;
        if (UIWindowLeave* leave = pop ? UIWindowLeave::Of(pop) : nullptr)
            close = leave->CloseButton();
        // As an agent's hand, it presses once what lies there has stood still.
        Pause(450);
        if (close)
            QTest::mouseClick(close, Qt::LeftButton);
        const bool closed = WaitUntil([] { return NoticeWindow(QStringLiteral("今晚22:00")) == nullptr; }, kLongestWaitMs);
        Tell(QStringLiteral("pop notice closed by its control: %1").arg(closed ? "yes" : "no"));
        if (!closed)
            failures << QStringLiteral("the pop notice did not close");
        return failures.join(QStringLiteral("; "));
    }

    // ---- presses while the corner notices come and go ----

    // The notice on top of the screen's corner, by the X server's order.
    static QWidget* TopNotice()
    {
        QWidget* top = nullptr;
        int topAt = -1;
        const QList<unsigned long> stack = ShownStack();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            const int at = window->isVisible() && IsNotice(window) ? stack.indexOf(window->winId()) : -1;
            if (at > topAt) {
                top = window;
                topAt = at;
            }
        }
        return top;
    }

    static void XClick(const QPoint& spot)
    {
        Display* display = XDisplay();
        XTestFakeMotionEvent(display, -1, spot.x(), spot.y(), CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
    }

    // Notices come over one another in the corner and go, and the hand
    // presses the button of the one it sees on top (or the main window there
    // when none is left) at seeded moments 0-1000 ms after each change. A
    // press reaches a widget only where no notice came or went at its spot in
    // the 400 ms before it.
    QString NoticePresses()
    {
        const quint32 seed = qEnvironmentVariableIsSet("TV_CORNERS_SEED")
            ? qEnvironmentVariable("TV_CORNERS_SEED").toUInt()
            : QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        const int rounds = qEnvironmentVariableIntValue("TV_CORNERS_NOTICE_PRESSES") > 0
            ? qEnvironmentVariableIntValue("TV_CORNERS_NOTICE_PRESSES")
            : 60;
        const QSet<QWidget*> before = [] {
            const QList<QWidget*> all = QApplication::topLevelWidgets();
            return QSet<QWidget*>(all.begin(), all.end());
        }();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint corner = UICommUtilsHelper::NotifyToastRect(screen).center();
        m_corner.m_changes.clear();
        m_corner.m_presses.clear();
        m_corner.m_recording = true;
        int presses = 0;
        for (int round = 0; round < rounds; ++round) {
            QWidget* top = TopNotice();
            const int changes = m_corner.m_changes.size();
            if (!top || random.bounded(10) < 6) {
                TvprotoTesting::FireEvent(round % 2 ? QStringLiteral("free-phone-call")
                                                    : QStringLiteral("visitor-leaves-message"));
            } else {
                top->close();
            }
            WaitUntil([&] { return m_corner.m_changes.size() > changes; }, 5000);
            Pause(static_cast<int>(random.bounded(1000)));
            top = TopNotice();
            auto* button = top ? top->findChild<QToolButton*>(QStringLiteral("m_btnOk")) : nullptr;
            const QPoint spot = button && button->isVisible() ? button->mapToGlobal(button->rect().center()) : corner;
            XClick(spot);
            ++presses;
            Pause(120);
            // What a press opened (the page of a notice) goes again.
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && !before.contains(window) && !IsNotice(window) && window != Frame())
                    window->close();
            }
        }
        m_corner.m_recording = false;
        // Each reading is whole milliseconds of a clock of its own: a press
        // that lands a few ms from the bound can read either side of it here.
        constexpr int kReadingSlackMs = 5;
        int wrong = 0;
        QStringList first;
        for (const CornerWatch::Mark& press : qAsConst(m_corner.m_presses)) {
            for (const CornerWatch::Mark& change : qAsConst(m_corner.m_changes)) {
                if (change.order < press.order && press.at - change.at < 400 - kReadingSlackMs
                    && change.area.contains(press.spot)) {
                    ++wrong;
                    if (first.size() < 3)
                        first << QStringLiteral("a press %1 ms after a notice came or went there")
                                     .arg(press.at - change.at);
                    break;
                }
            }
        }
        const int acted = m_corner.m_presses.size();
        Tell(QStringLiteral("notice presses: seed %1, presses %2, reached %3, wrong %4")
                 .arg(seed)
                 .arg(presses)
                 .arg(acted)
                 .arg(wrong));
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && IsNotice(window))
                window->close();
        }
        if (wrong > 0)
            return QStringLiteral("seed %1: %2 wrong presses: %3").arg(seed).arg(wrong).arg(first.join(QStringLiteral("; ")));
        if (acted == 0)
            return QStringLiteral("seed %1: no press reached the program").arg(seed);
        return QString();
    }

    // ---- the completing boxes ----

    // Types into the box; the open list's height for its rows, as told.
    static QString TypedInto(UICompletingLineEdit* box, const QString& text, const QString& which)
    {
        if (!box)
            return which + QStringLiteral(": no box");
        box->setFocus();
        box->clear();
        TypeText(box, text);
        QListView* popup = box->Popup();
        WaitUntil([&] { return popup->isVisible(); }, kLongestWaitMs);
        const int rows = box->PopupModel()->rowCount();
        const int row = popup->sizeHintForRow(0);
        const int expected = qMin(rows, 7) * row + 2 * popup->frameWidth();
        const QString seen = QStringLiteral("%1: rows %2, list height %3, rows' height %4")
                                 .arg(which)
                                 .arg(rows)
                                 .arg(popup->height())
                                 .arg(expected);
        Tell(seen);
        const bool fits = popup->isVisible() && rows > 0 && popup->height() == expected;
        box->clear();
        return fits ? QString() : seen;
    }

    QString Suggestions()
    {
        QStringList failures;
        // The card of a visitor's chat.
        ShowChat(m_main.isEmpty() ? OpenChat() : m_main);
        for (QTabBar* bar : Frame()->findChildren<QTabBar*>()) {
            for (int i = 0; bar->isVisible() && i < bar->count(); ++i) {
                if (bar->tabText(i) == QLatin1String("名片"))
                    bar->setCurrentIndex(i);
            }
        }
        UISearchCBox* product = nullptr;
        WaitUntil([&] { return (product = InFrame<UISearchCBox>()) != nullptr; }, kLongestWaitMs);
        const QString card = TypedInto(product, QStringLiteral("耳机"), QStringLiteral("意向产品"));
        if (!card.isEmpty())
            failures << card;
        if (!Edition4()) {
            ExtendToolBtn* button = nullptr;
            for (ExtendToolBtn* one : Frame()->findChildren<ExtendToolBtn*>()) {
                if (one->isVisible() && one->GetKey() == QLatin1String("order_item"))
                    button = one;
            }
            if (button)
                QTest::mouseClick(button, Qt::LeftButton);
            UIOrderInfoWnd* order = nullptr;
            WaitUntil([&] { return (order = FindShown<UIOrderInfoWnd>()) != nullptr; }, kLongestWaitMs);
            UISearchBox* helper = order ? order->findChild<UISearchBox*>() : nullptr;
            const QString seen = TypedInto(helper, QStringLiteral("周"), QStringLiteral("协办人"));
            if (!seen.isEmpty())
                failures << seen;
            if (order)
                order->window()->close();
        }
        return failures.join(QStringLiteral("; "));
    }

    QTimer m_answerer;
    CornerWatch m_corner;
    QRandomGenerator* m_random = nullptr;
    QStringList m_open;
    QString m_main;
    int m_opened = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    CornersHand hand;
    return ClientStartup::Run(&app);
}
