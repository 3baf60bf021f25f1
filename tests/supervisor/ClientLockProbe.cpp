// The client program with a hand that locks it and, once Corvane has started
// it again, unlocks it. It runs exactly what the client's main runs.
//
// First start (no login values): once the main frame is on screen, it locks
// through the window's own entry (the personal-settings menu's 锁屏, or the
// user bar's lock button in edition 4). A start with the login values: it
// notes what the agent sees when the frame first shows, types a wrong
// password (the button), answers the tip and types the right one (Return),
// TV_LOCK_PROBE = <password>.
//
// Each step is a line "<step> <values>" appended to TV_LOCK_PROBE_REPORT
// (Corvane keeps the standard outputs for its messages).
#include "BaseWnd.h"
#include "ClientStartup.h"
#include "LoginHandover.h"
#include "UILockWnd.h"
#include "UIMessageTip.h"
#include "UIMainController.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class LockHand : public QObject
{
public:
    LockHand(bool restarted, QString password, QString report)
        : m_restarted(restarted)
        , m_password(std::move(password))
        , m_report(std::move(report))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { Step(); });
        m_timer.start(20);
    }

private:
    void Tell(const QString& line)
    {
        QFile file(m_report);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write(line.toUtf8() + '\n');
    }

    static UILockWnd* ShownLock()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* lock = qobject_cast<UILockWnd*>(widget);
            if (lock && lock->isVisible())
                return lock;
        }
        return nullptr;
    }

    static const char* Flag(bool on) { return on ? "1" : "0"; }

    // The window's own lock entry: 锁屏 of the personal-settings menu, or the
    // user bar's button on the page that shows.
    static QString UseLockEntry(BaseWnd* frame)
    {
        for (QAction* action : frame->findChildren<QAction*>()) {
            if (action->data().toString() == QLatin1String("LockWnd")) {
                action->trigger();
                return QStringLiteral("menu");
            }
        }
        for (QToolButton* button : frame->findChildren<QToolButton*>(QStringLiteral("m_lockBtn"))) {
            if (button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return QStringLiteral("button");
            }
        }
        return QString();
    }

    void Step()
    {
        BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
        if (!frame || !frame->isVisible())
            return;
        if (!m_restarted)
            Lock(frame);
        else
            Unlock();
    }

    void Lock(BaseWnd* frame)
    {
        // The edition page comes on the turns after the frame.
        if (m_entry.isEmpty())
            m_entry = UseLockEntry(frame);
        if (UILockWnd* lock = ShownLock()) {
            m_timer.stop();
            Tell(QStringLiteral("locked entry=%1 modal=%2").arg(m_entry, Flag(QApplication::activeModalWidget() == lock)));
        }
    }

    void Unlock()
    {
        UILockWnd* lock = ShownLock();
        if (m_stage == 0) {
            // What the agent meets when the frame first shows.
            Tell(QStringLiteral("restarted lock=%1 modal=%2")
                     .arg(Flag(lock), Flag(lock && QApplication::activeModalWidget() == lock)));
            if (!lock) {
                m_timer.stop();
                return;
            }
            m_kept = lock;
            lock->findChild<QLineEdit*>(QStringLiteral("m_passwordLine"))->setText(m_password + QStringLiteral("x"));
            QTest::mouseClick(lock->findChild<QAbstractButton*>(QStringLiteral("m_unlockBtn")), Qt::LeftButton);
            Tell(QStringLiteral("wrong lock=%1").arg(Flag(ShownLock())));
            m_stage = 1;
            return;
        }
        // The agent answers the tip first.
        if (QAbstractButton* ok = TipButton()) {
            QTest::mouseClick(ok, Qt::LeftButton);
            return;
        }
        if (!lock)
            return;
        m_timer.stop();
        // Into the field and Return, as the agent types it.
        auto* line = lock->findChild<QLineEdit*>(QStringLiteral("m_passwordLine"));
        QTest::mouseClick(line, Qt::LeftButton);
        line->setText(m_password);
        QTest::keyClick(line, Qt::Key_Return);
        Tell(QStringLiteral("right lock=%1 unlocked=%2").arg(Flag(ShownLock()), Flag(!m_kept || m_kept->IsUnlocked())));
    }

    static QAbstractButton* TipButton()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || !widget->findChild<UIMessageTip*>())
                continue;
            if (auto* ok = widget->findChild<QAbstractButton*>(QStringLiteral("m_btnOk")))
                return ok;
        }
        return nullptr;
    }

    bool m_restarted;
    QString m_password;
    QString m_report;
    QTimer m_timer;
    QString m_entry;
    int m_stage = 0;
    QPointer<UILockWnd> m_kept;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const bool restarted = app.arguments().size() == 5 || !LoginHandover::Received().isEmpty();
    LockHand hand(restarted, qEnvironmentVariable("TV_LOCK_PROBE"),
                  qEnvironmentVariable("TV_LOCK_PROBE_REPORT"));
    return ClientStartup::Run(&app);
}
