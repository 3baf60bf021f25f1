// The client program with a hand that quits it: it runs exactly what the
// client's main runs and, once the frame named by TV_QUIT_PROBE is on screen,
// chooses "退出" in its menu and answers each question that comes up.
//
// TV_QUIT_PROBE = <frame>:<answer>[,<answer>...]
//   frame   "menu" (main frame's presence menu), "tray" (main frame's tray
//           menu), "login" (login frame's tray menu), "logout" (no menu:
//           the answers go to the forced-logout message) or "presence" (the
//           presence menu: first 忙碌, and only once the frame shows busy, 退出)
//           or "notice" (the presence menu, once a notice shows in the
//           screen's corner)
//   answer  "ok" (clicks 确定) or "escape" (presses Escape)
#include "BaseWnd.h"
#include "ClientStartup.h"
#include "LoginController.h"
#include "UIMainController.h"
#include "UIMessageBox.h"
#include "UINotifyMessageBox.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

namespace {

class QuitHand : public QObject
{
public:
    explicit QuitHand(const QString& plan)
        : m_frameKind(plan.section(QLatin1Char(':'), 0, 0))
        , m_answers(plan.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { Step(); });
        m_timer.start(20);
    }

private:
    BaseWnd* Frame() const
    {
        if (m_frameKind == QLatin1String("login"))
            return LoginController::GetInstance()->LoginFrame();
        return UIMainController::GetInstance()->GetMainFrame();
    }

    QMenu* Menu(BaseWnd* frame) const
    {
        if (m_frameKind == QLatin1String("menu") || m_frameKind == QLatin1String("presence")
            || m_frameKind == QLatin1String("notice"))
            return frame->StateMenu();
        // Without a system tray the frame has no icon; its menu is the same.
        return frame->TrayMenu() ? frame->TrayMenu() : frame->BuildTrayMenu(m_frameKind == QLatin1String("tray"));
    }

    // Chooses 忙碌 once; true when the frame shows it (after the server's answer).
    bool ShowsBusy(BaseWnd* frame)
    {
        if (!m_busyChosen) {
            m_busyChosen = true;
            if (QAction* busy = Action(frame->StateMenu(), QStringLiteral("buzy")))
                busy->trigger();
        }
        return frame->PresenceIcon() == E_PRESENCE_BUSY && frame->TrayIconFile().endsWith(QLatin1String("vantel_busy.png"));
    }

    static QAction* Action(QMenu* menu, const QString& key)
    {
        for (QAction* action : menu->actions()) {
            if (action->data().toString() == key)
                return action;
        }
        return nullptr;
    }

    static UIMessageBox* ShownBox()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<UIMessageBox*>(widget);
            if (box && box->isVisible())
                return box;
        }
        return nullptr;
    }

    static bool NoticeShown()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible()
                && (qobject_cast<UINotifyMessageBox*>(widget) || widget->findChild<UINotifyMessageBox*>()))
                return true;
        }
        return false;
    }

    void Step()
    {
        if (UIMessageBox* box = ShownBox()) {
            Answer(box);
            return;
        }
        BaseWnd* frame = Frame();
        if (m_menuUsed || m_frameKind == QLatin1String("logout") || !frame || !frame->isVisible())
            return;
        if (m_frameKind == QLatin1String("presence") && !ShowsBusy(frame))
            return;
        if (m_frameKind == QLatin1String("notice") && !NoticeShown())
            return;
        if (m_frameKind == QLatin1String("notice"))
            std::fprintf(stderr, "quit probe: a notice shows\n");
        m_menuUsed = true;
        // Outside this timer slot: the question runs its own modal loop.
        QTimer::singleShot(0, this, [this, frame] { ChooseQuit(frame); });
    }

    void ChooseQuit(BaseWnd* frame)
    {
        while (!m_answers.isEmpty()) {
            QAction* quit = Action(Menu(frame), QStringLiteral("quit"));
            if (!quit) {
                std::fprintf(stderr, "quit probe: no quit action\n");
                return;
            }
            std::fprintf(stderr, "quit probe: choosing 退出\n");
            quit->trigger();
        }
    }

    void Answer(UIMessageBox* box)
    {
        if (m_answers.isEmpty())
            return;
        const QString answer = m_answers.takeFirst();
        std::fprintf(stderr, "quit probe: answering %s\n", qPrintable(answer));
        if (answer == QLatin1String("escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else if (auto* ok = box->findChild<QToolButton*>(QStringLiteral("m_btnOk")))
            QTest::mouseClick(ok, Qt::LeftButton);
    }

    QString m_frameKind;
    QStringList m_answers;
    QTimer m_timer;
    bool m_menuUsed = false;
    bool m_busyChosen = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QuitHand hand(qEnvironmentVariable("TV_QUIT_PROBE"));
    return ClientStartup::Run(&app);
}
