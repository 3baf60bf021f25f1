// The client program with a hand that checks how the client's windows stack
// on an X display. TV_STACKING_PROBE_CASE names the walk:
//
// (none): opens the console page (管理中心) by its button, in either window
// style; once the test says so it opens a notice's web window of its own and
// then lets a chat arrive. It tells on standard error:
//   "stacking probe: frame <X window id> manager <yes|no>"
//   "stacking probe: console asked"
//   "stacking probe: notice window <X window id>"
//   "stacking probe: chat fired"
//   "stacking probe: notice <n>" after the window's n-th call for the frame,
//     once the X server has carried out what the frame asked of it.
// The test says "go" by creating the file named by TV_STACKING_PROBE_GO.
//
// "password": changes the password (the standard window's dialog, edition
// 4's page of the personal settings), lets a chat lift the frame while the
// success tip shows, then asks the quit question; the test clicks:
//   "stacking probe: frame <id> manager <yes|no>"
//   "stacking probe: tip window <id> ok at <x>,<y>" the tip shows, the dialog has
//     gone, a chat has lifted the frame; its 确定 is at that spot of the screen
//   "stacking probe: tip gone by <确定|its time>"
//   "stacking probe: main at <x>,<y>" a spot of the main window that a click
//     changes nothing at; "stacking probe: main took a click" once one came
//   "stacking probe: quit question <id> title '<text>' close at <x>,<y>"
//     (without a title bar of its own: "title none"); "stacking probe: quit
//     question gone"
//
// "workorder" (standard window): TV_STACKING_PROBE_RUNS times, opens 创建工单
// for the chat c<k>, types its title and saves, while the chat ends (its
// visitor leaves, or the chat closes) and another chat arrives at moments
// drawn from TV_STACKING_PROBE_SEED around the save:
//   "stacking probe: run <k> end <event> at <ms> other at <ms>"
//   "stacking probe: run <k> box <id> order <id> posted '<title>' answer '<text>' ok at <x>,<y>"
//   "stacking probe: run <k> done" once the box is answered and the form gone.
// With TV_STACKING_PROBE_REFUSED=1 the service refuses every order: once the
// answer has been clicked away the form must still show what was typed,
//   "stacking probe: run <k> kept '<title>' order <id> save at <x>,<y>"
// and after the test's click on that 保存 has sent the order again the hand
// answers the second refusal and closes the form ("run <k> done").
#include "ProbeStepHand.h"
#include "ProbeWidgets.h"

#include "BaseWnd.h"
#include "ClientStartup.h"
#include "ExtendToolBtn.h"
#include "IUIPageHost.h"
#include "IWindowControl.h"
#include "MChatItemData.h"
#include "OrderColumnEditor.h"
#include "ToviraMainWnd.h"
#include "TvprotoTesting.h"
#include "UIChatTreeModel.h"
#include "UIIeWnd.h"
#include "UIMainController.h"
#include "UIMessageBox.h"
#include "UIMessageTip.h"
#include "UIModifyPasswordWnd.h"
#include "UIOrderInfoWnd.h"
#include "UIPersonalSettingWnd.h"
#include "UIPictureWidgetPanel.h"
#include "UIServiceSlot.h"
#include "WidgetButtonPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <QX11Info>

#include <memory>
#include <random>

#include <X11/Xlib.h>

namespace {

void Tell(const QString& text)
{
    ProbeTell("stacking", text);
}

class StackingHand : public QObject
{
public:
    StackingHand()
    {
        connect(&m_timer, &QTimer::timeout, this, &StackingHand::Step);
        m_timer.start(50);
    }

private:
    void Step()
    {
        if (m_step == 0 && OpenConsole())
            m_step = 1;
        else if (m_step == 1 && QFile::exists(qEnvironmentVariable("TV_STACKING_PROBE_GO")))
            m_step = OpenNoticeWindow() ? 2 : 1;
        else if (m_step == 2 && NoticeWindowShown()) {
            if (!TvprotoTesting::FireEvent(QStringLiteral("c1-opens")))
                Tell(QStringLiteral("gave up: no event c1-opens"));
            Tell(QStringLiteral("chat fired"));
            m_timer.stop();
            m_step = 3;
        }
    }

    // A notice's 查看 opens its address in the client's own web window.
    bool OpenNoticeWindow()
    {
        IUIPageHost* host = UIServiceSlot<IUIPageHost>::Get();
        if (!host)
            return false;
        host->OpenWebWindow(QStringLiteral("about:blank"));
        return true;
    }

    bool NoticeWindowShown()
    {
        auto* window = FindShown<UIIeWnd>();
        if (!window || !window->windowHandle() || !window->windowHandle()->isExposed())
            return false;
        if (Display* display = QX11Info::display())
            XSync(display, False);
        Tell(QStringLiteral("notice window %1").arg(window->winId()));
        return true;
    }

    // Clicks the console button once the window shows it; false before.
    bool OpenConsole()
    {
        BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
        auto* window = frame && frame->isVisible() ? frame->findChild<ToviraMainWnd*>() : nullptr;
        if (!window || !frame->windowHandle() || !frame->windowHandle()->isExposed())
            return false;
        QAbstractButton* button = nullptr;
        for (const char* name : {"m_btn_centerManager", "m_consoleCenterBtn"}) {
            auto* found = window->findChild<QAbstractButton*>(QLatin1String(name));
            if (found && found->isVisible())
                button = found;
        }
        if (!button)
            return false;
        // Runs after the frame's own slot: the frame has made its requests.
        connect(window, &ToviraMainWnd::S_OpenMainwnd, this, [this] {
            if (Display* display = QX11Info::display())
                XSync(display, False);
            Tell(QStringLiteral("notice %1").arg(++m_notices));
        });
        Tell(QStringLiteral("frame %1 manager %2")
                 .arg(frame->winId())
                 .arg(IWindowControl::Instance().HasWindowManager() ? QStringLiteral("yes") : QStringLiteral("no")));
        QTest::mouseClick(button, Qt::LeftButton);
        Tell(QStringLiteral("console asked"));
        return true;
    }

    QTimer m_timer;
    int m_step = 0;
    int m_notices = 0;
};

BaseWnd* ShownFrame()
{
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    return frame && frame->isVisible() && frame->windowHandle() && frame->windowHandle()->isExposed() ? frame : nullptr;
}

// What the client asked of the X server is done once it answers.
void SyncWithServer()
{
    if (Display* display = QX11Info::display())
        XSync(display, False);
}

QString SpotOf(const QWidget* widget)
{
    const QPoint spot = widget->mapToGlobal(widget->rect().center());
    return QStringLiteral("%1,%2").arg(spot.x()).arg(spot.y());
}

// The X window a widget shows in, once it is on the screen; 0 before.
unsigned long ShownWindowId(const QWidget* widget)
{
    const QWidget* window = widget ? widget->window() : nullptr;
    return window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed()
        ? window->winId()
        : 0;
}

void TellFrame(BaseWnd* frame)
{
    Tell(QStringLiteral("frame %1 manager %2")
             .arg(frame->winId())
             .arg(IWindowControl::Instance().HasWindowManager() ? QStringLiteral("yes") : QStringLiteral("no")));
}

// Runs after the frame's own slot: the frame has lifted itself when it runs.
void OnFrameLifted(QObject* context, const std::function<void()>& lifted)
{
    auto* window = UIMainController::GetInstance()->GetMainFrame()->findChild<ToviraMainWnd*>();
    QObject::connect(window, &ToviraMainWnd::S_OpenMainwnd, context, lifted);
}

// The password change and the quit question (TV_STACKING_PROBE_CASE=password).
class PasswordTipHand : public ProbeStepHand
{
public:
    PasswordTipHand()
        : ProbeStepHand("stacking")
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A press the X server gave to one of the main window's widgets.
        if (event->type() == QEvent::MouseButtonPress && event->spontaneous() && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == UIMainController::GetInstance()->GetMainFrame()
            && !m_mainTookClick && m_mainSpotTold) {
            m_mainTookClick = true;
            Tell(QStringLiteral("main took a click"));
        }
        return false;
    }

private:
    static bool Merchants() { return ShownFrame() && ShownFrame()->findChild<UIPictureWidgetPanel*>(); }

    // The standard window: 个人设置 -> 密码重置; edition 4: the portrait opens
    // the personal settings, whose password page changes it.
    static bool OpenPasswordForm()
    {
        BaseWnd* frame = ShownFrame();
        if (!frame)
            return false;
        if (!Merchants()) {
            for (QAction* action : frame->findChildren<QAction*>()) {
                if (action->data().toString() == QLatin1String("modifypassword")) {
                    action->trigger();
                    return true;
                }
            }
            return false;
        }
        auto* picture = frame->findChild<WidgetButtonPanel*>(QStringLiteral("m_pictureIcon"));
        if (!picture || !picture->isVisible())
            return false;
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(picture, &enter);
        QTest::mouseClick(picture, Qt::LeftButton);
        return true;
    }

    // The form on show and its confirm button; null while none shows.
    static QWidget* PasswordForm(QAbstractButton** confirm)
    {
        if (auto* window = FindShown<UIPersonalSettingWnd>()) {
            auto* page = window->findChild<QAbstractButton*>(QStringLiteral("m_modifyPasswordBtn"));
            if (page)
                page->click();
            *confirm = window->findChild<QAbstractButton*>(QStringLiteral("m_modifyBtn"));
            return window;
        }
        QWidget* form = FindShown<UIModifyPasswordWnd>();
        *confirm = form ? form->findChild<QAbstractButton*>(QStringLiteral("m_okBtn")) : nullptr;
        return form;
    }

    static UIMessageTip* ShownTip() { return FindShown<UIMessageTip>(); }

    // A label of the main window a click changes nothing at.
    static QLabel* QuietSpot(BaseWnd* frame)
    {
        for (QLabel* label : frame->findChildren<QLabel*>()) {
            if (qstrcmp(label->metaObject()->className(), "QLabel") == 0 && label->isVisible()
                && !label->text().isEmpty() && label->width() > 20 && label->height() > 10)
                return label;
        }
        return nullptr;
    }

    QList<Step> Steps() override
    {
        QList<Step> steps;
        steps << Step{QStringLiteral("main window shown"),
                      [this] {
                          BaseWnd* frame = ShownFrame();
                          if (!frame || !frame->findChild<ToviraMainWnd*>())
                              return false;
                          TellFrame(frame);
                          OnFrameLifted(this, [this] { m_lifted = true; });
                          return true;
                      },
                      60000};
        steps << Step{QStringLiteral("password form"), [this] {
                          if (PasswordShown())
                              return true;
                          if (m_tries++ % 20 == 0)
                              OpenPasswordForm();
                          return false;
                      }};
        steps << Step{QStringLiteral("password typed"), [] {
                          QAbstractButton* confirm = nullptr;
                          QWidget* form = PasswordForm(&confirm);
                          if (!form || !confirm)
                              return false;
                          form->findChild<QLineEdit*>(QStringLiteral("m_oldPassword"))->setText(QStringLiteral("demo8001"));
                          form->findChild<QLineEdit*>(QStringLiteral("m_newPassword"))->setText(QStringLiteral("Newpass1"));
                          form->findChild<QLineEdit*>(QStringLiteral("m_secPassword"))->setText(QStringLiteral("Newpass1"));
                          confirm->click();
                          return true;
                      }};
        steps << Step{QStringLiteral("tip"), [this] { return TipOverLiftedFrame(); }};
        steps << Step{QStringLiteral("tip gone"), [this] {
                          if (ShownTip())
                              return false;
                          Tell(QStringLiteral("tip gone by %1").arg(m_tipConfirmed ? QStringLiteral("确定") : QStringLiteral("its time")));
                          // Edition 4's settings stay open behind the tip; the agent leaves them.
                          if (auto* settings = FindShown<UIPersonalSettingWnd>())
                              settings->window()->close();
                          return true;
                      }};
        steps << Step{QStringLiteral("main click"), [this] { return MainTakesAClick(); }};
        steps << Step{QStringLiteral("quit box"), [this] { return QuitBox(); }};
        steps << Step{QStringLiteral("quit box gone"), [this] {
                          if (FindShown<UIMessageBox>())
                              return false;
                          Tell(QStringLiteral("quit question gone"));
                          return true;
                      }};
        return steps;
    }

    static bool PasswordShown()
    {
        QAbstractButton* confirm = nullptr;
        return PasswordForm(&confirm) && confirm;
    }

    bool TipOverLiftedFrame()
    {
        UIMessageTip* tip = ShownTip();
        m_seen = QStringLiteral("no tip");
        if (!tip || !ShownWindowId(tip))
            return false;
        m_seen = QStringLiteral("the tip says '%1' with the dialog still open").arg(tip->Content());
        if (tip->Content() != QStringLiteral("密码修改成功!") || FindShown<UIModifyPasswordWnd>())
            return false;
        if (!m_chatFired) {
            auto* ok = tip->findChild<QAbstractButton*>(QStringLiteral("m_btnOk"));
            connect(ok, &QAbstractButton::clicked, this, [this] { m_tipConfirmed = true; });
            m_chatFired = TvprotoTesting::FireEvent(QStringLiteral("c1-opens"));
        }
        m_seen = QStringLiteral("the chat did not lift the frame");
        if (!m_lifted)
            return false;
        SyncWithServer();
        Tell(QStringLiteral("tip window %1 ok at %2").arg(ShownWindowId(tip)).arg(SpotOf(tip->findChild<QAbstractButton*>(QStringLiteral("m_btnOk")))));
        return true;
    }

    bool MainTakesAClick()
    {
        BaseWnd* frame = ShownFrame();
        QLabel* spot = frame && !QApplication::activeModalWidget() ? QuietSpot(frame) : nullptr;
        m_seen = QStringLiteral("no quiet spot on the main window, or a modal window open");
        if (!spot)
            return false;
        if (!m_mainSpotTold) {
            m_mainSpotTold = true;
            Tell(QStringLiteral("main at %1 (%2)").arg(SpotOf(spot), spot->objectName()));
        }
        m_seen = QStringLiteral("the main window took no click");
        return m_mainTookClick;
    }

    // The quit question of the window style's own menu; its modal loop runs
    // the next steps.
    bool QuitBox()
    {
        if (!m_quitAsked) {
            for (QAction* action : ShownFrame()->findChildren<QAction*>()) {
                if (action->data().toString() == QLatin1String("quit")) {
                    QTimer::singleShot(0, action, &QAction::trigger);
                    m_quitAsked = true;
                    break;
                }
            }
            m_seen = QStringLiteral("no quit entry");
            return false;
        }
        auto* box = FindShown<UIMessageBox>();
        m_seen = QStringLiteral("no quit question");
        if (!box || !ShownWindowId(box) || box->Content() != QStringLiteral("确定退出当前系统。"))
            return false;
        SyncWithServer();
        auto* bar = box->findChild<QWidget*>(QStringLiteral("UIWindowLeaveTitleBar"));
        QString title = QStringLiteral("none");
        QString close = QStringLiteral("none");
        if (bar && bar->isVisible()) {
            title = QStringLiteral("'%1'").arg(bar->findChildren<QLabel*>().value(1) ? bar->findChildren<QLabel*>().value(1)->text() : QString());
            close = SpotOf(bar->findChild<QPushButton*>());
        }
        Tell(QStringLiteral("quit question %1 title %2 close at %3").arg(ShownWindowId(box)).arg(title, close));
        return true;
    }

    bool m_lifted = false;
    bool m_chatFired = false;
    bool m_tipConfirmed = false;
    bool m_mainSpotTold = false;
    bool m_mainTookClick = false;
    bool m_quitAsked = false;
};

int EnvNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

int Count(const QString& command)
{
    int count = 0;
    for (const TvprotoTesting::Command& one : TvprotoTesting::Commands())
        count += one.name == command ? 1 : 0;
    return count;
}

// The work order saved while its chat ends (TV_STACKING_PROBE_CASE=workorder).
class WorkOrderHand : public ProbeStepHand
{
public:
    WorkOrderHand()
        : ProbeStepHand("stacking")
        , m_random(qEnvironmentVariable("TV_STACKING_PROBE_SEED").toUInt())
        , m_refused(qEnvironmentVariableIntValue("TV_STACKING_PROBE_REFUSED") == 1)
    {
    }

private:
    static constexpr int kSpreadMs = 600;

    QList<Step> Steps() override
    {
        QList<Step> steps;
        steps << Step{QStringLiteral("main window shown"),
                      [] {
                          BaseWnd* frame = ShownFrame();
                          if (!frame || !frame->findChild<ToviraMainWnd*>())
                              return false;
                          TellFrame(frame);
                          return true;
                      },
                      60000};
        const int runs = EnvNumber("TV_STACKING_PROBE_RUNS", 10);
        for (int run = 1; run <= runs; ++run)
            steps << Step{QStringLiteral("run %1").arg(run), [this, run] { return Run(run); }, 60000};
        return steps;
    }

    // A moment around the save, in ms: below 0 before it.
    int Moment() { return std::uniform_int_distribution<int>(-kSpreadMs, kSpreadMs)(m_random); }

    void FireAt(int ms, const QString& event)
    {
        QTimer::singleShot(ProbeScaled(qMax(0, ms)), this, [event] { TvprotoTesting::FireEvent(event); });
    }

    static ExtendToolBtn* OrderButton()
    {
        for (ExtendToolBtn* one : ShownFrame()->findChildren<ExtendToolBtn*>()) {
            if (one->isVisible() && one->GetKey() == QLatin1String("order_item"))
                return one;
        }
        return nullptr;
    }

    bool Run(int run)
    {
        const QString chat = QStringLiteral("c%1").arg(run);
        const QString title = QStringLiteral("工单%1").arg(run);
        switch (m_phase) {
        case 0: {
            // The agent picks the chat and opens its work order.
            const MChatItemData* current = UISingleton<UIChatTreeModel>::GetInstance()->GetCurrentChatItem();
            m_seen = QStringLiteral("chat %1 not selected").arg(chat);
            if (!current || current->GetChatId() != chat) {
                if (m_tries++ % 10 == 0)
                    ProbeClickChat(ShownFrame(), QStringLiteral("v%1").arg(run));
                return false;
            }
            ExtendToolBtn* button = OrderButton();
            m_seen = QStringLiteral("no work-order button");
            if (!button)
                return false;
            button->click();
            ++m_phase;
            return false;
        }
        case 1: {
            auto* order = FindShown<UIOrderInfoWnd>();
            auto* line = order ? qobject_cast<QLineEdit*>(order->ColumnEditors().value(QStringLiteral("title")).Editor.data())
                               : nullptr;
            m_seen = QStringLiteral("no work-order form");
            if (!line || !ShownWindowId(order))
                return false;
            m_order = order;
            line->setText(title);
            m_sentBefore = Count(QStringLiteral("PostHttpOrderExtendData"));
            // The chat ends, and another one arrives, somewhere around the save.
            const bool leaves = std::uniform_int_distribution<int>(0, 1)(m_random) == 1;
            const int end = Moment();
            const int other = Moment();
            const int first = qMin(0, qMin(end, other));
            const QString ending = QStringLiteral("%1-%2").arg(chat, leaves ? QStringLiteral("leaves") : QStringLiteral("closes"));
            Tell(QStringLiteral("run %1 end %2 at %3 other at %4").arg(run).arg(ending).arg(end).arg(other));
            FireAt(end - first, ending);
            FireAt(other - first, QStringLiteral("o%1-opens").arg(run));
            auto* save = order->findChild<QAbstractButton*>(QStringLiteral("m_saveBtn"));
            QTimer::singleShot(ProbeScaled(-first), save, [save] { QTest::mouseClick(save, Qt::LeftButton); });
            ++m_phase;
            return false;
        }
        case 2: {
            // The save went out with what was typed, and its answer shows
            // over the form, which waits for it.
            m_seen = QStringLiteral("no order posted");
            if (Count(QStringLiteral("PostHttpOrderExtendData")) <= m_sentBefore)
                return false;
            TvprotoTesting::Command posted;
            for (const TvprotoTesting::Command& one : TvprotoTesting::Commands()) {
                if (one.name == QLatin1String("PostHttpOrderExtendData"))
                    posted = one;
            }
            const QString url = posted.Arg(QStringLiteral("url"));
            QString sentTitle;
            for (const QString& pair : url.section(QLatin1Char('?'), 1).split(QLatin1Char('&'))) {
                if (pair.startsWith(QLatin1String("title=")))
                    sentTitle = QUrl::fromPercentEncoding(pair.mid(6).toUtf8());
            }
            auto* box = FindShown<UIMessageBox>();
            m_seen = QStringLiteral("posted '%1', no answer on show (the form %2)")
                         .arg(sentTitle, m_order ? QStringLiteral("open") : QStringLiteral("gone"));
            if (!box || !ShownWindowId(box))
                return false;
            m_seen = QStringLiteral("the form went before its answer was answered");
            if (!m_order || !ShownWindowId(m_order))
                return false;
            SyncWithServer();
            auto* ok = box->findChild<QAbstractButton*>(QStringLiteral("m_btnOk"));
            Tell(QStringLiteral("run %1 box %2 order %3 posted '%4' answer '%5' ok at %6")
                     .arg(run)
                     .arg(ShownWindowId(box))
                     .arg(ShownWindowId(m_order))
                     .arg(sentTitle, box->Content(), SpotOf(ok)));
            ++m_phase;
            return false;
        }
        case 3: {
            if (!m_refused) {
                ++m_phase;
                return false;
            }
            // Refused: the form stays as typed, for the agent to save again.
            m_seen = QStringLiteral("the answer stays, or the form went");
            if (FindShown<UIMessageBox>() || !m_order || !ShownWindowId(m_order))
                return false;
            auto* line = qobject_cast<QLineEdit*>(m_order->ColumnEditors().value(QStringLiteral("title")).Editor.data());
            SyncWithServer();
            m_sentBefore = Count(QStringLiteral("PostHttpOrderExtendData"));
            Tell(QStringLiteral("run %1 kept '%2' order %3 save at %4")
                     .arg(run)
                     .arg(line ? line->text() : QString())
                     .arg(ShownWindowId(m_order))
                     .arg(SpotOf(m_order->findChild<QAbstractButton*>(QStringLiteral("m_saveBtn")))));
            ++m_phase;
            return false;
        }
        case 4: {
            if (!m_refused) {
                ++m_phase;
                return false;
            }
            // The test's click on 保存 sent it again; the hand leaves the form.
            m_seen = QStringLiteral("the form was not saved again");
            auto* box = FindShown<UIMessageBox>();
            if (Count(QStringLiteral("PostHttpOrderExtendData")) <= m_sentBefore || !box)
                return false;
            QMetaObject::invokeMethod(box, "R_OKClicked");
            if (m_order)
                m_order->close();
            ++m_phase;
            return false;
        }
        default:
            m_seen = QStringLiteral("the answer or the form stays");
            if (FindShown<UIMessageBox>() || FindShown<UIOrderInfoWnd>())
                return false;
            Tell(QStringLiteral("run %1 done").arg(run));
            return true;
        }
    }

    std::mt19937 m_random;
    const bool m_refused;
    QPointer<UIOrderInfoWnd> m_order;
    int m_sentBefore = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString walk = qEnvironmentVariable("TV_STACKING_PROBE_CASE");
    std::unique_ptr<QObject> hand;
    if (walk == QLatin1String("password"))
        hand = std::make_unique<PasswordTipHand>();
    else if (walk == QLatin1String("workorder"))
        hand = std::make_unique<WorkOrderHand>();
    else
        hand = std::make_unique<StackingHand>();
    return ClientStartup::Run(&app);
}
