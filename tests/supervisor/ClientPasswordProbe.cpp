// The client program with a hand that changes the password: on its first
// start (no login values given), once the main frame is on screen, it opens
// the password dialog from the settings opener and confirms it.
//
// TV_PASSWORD_PROBE = <old password>:<new password>
#include "BaseWnd.h"
#include "ClientStartup.h"
#include "LoginHandover.h"
#include "UIMainController.h"
#include "UIModifyPasswordWnd.h"
#include "UISettingsOpener.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <memory>

namespace {

class PasswordHand : public QObject
{
public:
    explicit PasswordHand(const QString& plan)
        : m_old(plan.section(QLatin1Char(':'), 0, 0))
        , m_new(plan.section(QLatin1Char(':'), 1))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { Step(); });
        m_timer.start(20);
    }

private:
    void Step()
    {
        BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
        if (!frame || !frame->isVisible())
            return;
        m_timer.stop();
        BaseWnd* dialogFrame = UISettingsOpener::OpenModifyPassword();
        auto* dialog = dialogFrame ? dialogFrame->findChild<UIModifyPasswordWnd*>() : nullptr;
        if (!dialog) {
            std::fprintf(stderr, "password probe: no dialog\n");
            return;
        }
        dialog->findChild<QLineEdit*>(QStringLiteral("m_oldPassword"))->setText(m_old);
        dialog->findChild<QLineEdit*>(QStringLiteral("m_newPassword"))->setText(m_new);
        dialog->findChild<QLineEdit*>(QStringLiteral("m_secPassword"))->setText(m_new);
        std::fprintf(stderr, "password probe: confirming\n");
        QTest::mouseClick(dialog->findChild<QToolButton*>(QStringLiteral("m_okBtn")), Qt::LeftButton);
    }

    QString m_old;
    QString m_new;
    QTimer m_timer;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // A start again by Corvane carries the login values: nothing more to do.
    std::unique_ptr<PasswordHand> hand;
    if (app.arguments().size() == 1 && LoginHandover::Received().isEmpty())
        hand = std::make_unique<PasswordHand>(qEnvironmentVariable("TV_PASSWORD_PROBE"));
    return ClientStartup::Run(&app);
}
