// The client program with a hand that opens the console page (管理中心) by its
// button, in either window style; once the test says so it opens a notice's
// web window of its own and then lets a chat arrive. It tells on standard
// error:
//   "stacking probe: frame <X window id> manager <yes|no>"
//   "stacking probe: console asked"
//   "stacking probe: notice window <X window id>"
//   "stacking probe: chat fired"
//   "stacking probe: notice <n>" after the window's n-th call for the frame,
//     once the X server has carried out what the frame asked of it.
// The test says "go" by creating the file named by TV_STACKING_PROBE_GO.
#include "ProbeWidgets.h"

#include "BaseWnd.h"
#include "ClientStartup.h"
#include "IUIPageHost.h"
#include "IWindowControl.h"
#include "ToviraMainWnd.h"
#include "TvprotoTesting.h"
#include "UIIeWnd.h"
#include "UIMainController.h"
#include "UIServiceSlot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QX11Info>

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

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    StackingHand hand;
    return ClientStartup::Run(&app);
}
