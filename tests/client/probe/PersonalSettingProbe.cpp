// The client program with a hand that edits the personal settings: once the
// merchants window is on screen it clicks the agent's portrait, changes and
// saves the first notification type, goes through the window's pages,
// switches "系统日志" on and saves. Each step is told on
// standard error for the test to follow.
#include "BaseWnd.h"
#include "ProbeWidgets.h"

#include "ClientStartup.h"
#include "UIMainController.h"
#include "UIMessageTip.h"
#include "UIPersonalSettingWnd.h"
#include "UIPictureWidgetPanel.h"
#include "WidgetButtonPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>


namespace {

void Tell(const QString& text)
{
    ProbeTell("personal", text);
}

class PersonalHand : public QObject
{
public:
    PersonalHand()
    {
        // The other walk: the window's own × and Escape close it.
        m_closing = qEnvironmentVariableIsSet("TV_PERSONAL_PROBE_CLOSE");
        connect(&m_timer, &QTimer::timeout, this, [this] { m_closing ? CloseStep() : Step(); });
        m_timer.start(50);
    }

private:
    static UIPersonalSettingWnd* OpenWindow()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = widget->isVisible() ? widget->findChild<UIPersonalSettingWnd*>() : nullptr;
            if (window)
                return window;
        }
        return nullptr;
    }

    static UIMessageTip* OpenTip()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* tip = widget->isVisible() ? widget->findChild<UIMessageTip*>() : nullptr;
            if (tip)
                return tip;
        }
        return nullptr;
    }

    template <class T>
    static void ClickChild(QWidget* parent, const char* name)
    {
        auto* child = parent->findChild<T*>(QLatin1String(name));
        QTest::mouseClick(child, Qt::LeftButton, Qt::NoModifier, QPoint(child->width() / 2, child->height() / 2));
    }

    // Clicks the agent's portrait once the main window shows it; false before.
    static bool ClickPortrait()
    {
        BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
        auto* portrait = frame && frame->isVisible() ? frame->findChild<UIPictureWidgetPanel*>() : nullptr;
        auto* picture = portrait ? portrait->findChild<WidgetButtonPanel*>(QStringLiteral("m_pictureIcon")) : nullptr;
        if (!picture || !picture->isVisible())
            return false;
        // The pointer comes over the picture first, as the agent's does.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(picture, &enter);
        QTest::mouseClick(picture, Qt::LeftButton);
        return true;
    }

    // Opens the window, closes it with the frame's ×, opens it again and
    // closes it with Escape; tells what the frame offered and did.
    void CloseStep()
    {
        switch (m_step) {
        case 0:
        case 2:
            if (!ClickPortrait())
                return;
            break;
        case 1: {
            m_window = OpenWindow();
            if (!m_window)
                return;
            QWidget* frame = m_window->window();
            auto* close = frame->findChild<QPushButton*>(QStringLiteral("m_closeBtn"));
            const bool shown = close && close->isVisible();
            Tell(QStringLiteral("close button %1 '%2'")
                     .arg(shown ? QStringLiteral("shown") : QStringLiteral("hidden"), close ? close->text() : QString()));
            if (shown)
                QTest::mouseClick(close, Qt::LeftButton);
            Tell(QStringLiteral("after the close button %1")
                     .arg(OpenWindow() ? QStringLiteral("open") : QStringLiteral("closed")));
            if (QWidget* left = OpenWindow())
                left->window()->close();
            break;
        }
        case 3: {
            m_window = OpenWindow();
            if (!m_window)
                return;
            QWidget* frame = m_window->window();
            QWidget* target = frame->focusWidget() ? frame->focusWidget() : frame;
            QTest::keyClick(target, Qt::Key_Escape);
            break;
        }
        case 4:
            // Closing may be queued behind the key.
            if (OpenWindow() && ++m_waits < 20)
                return;
            Tell(QStringLiteral("after Escape %1").arg(OpenWindow() ? QStringLiteral("open") : QStringLiteral("closed")));
            Tell(QStringLiteral("closed"));
            m_timer.stop();
            break;
        default:
            return;
        }
        ++m_step;
    }

    void Step()
    {
        switch (m_step) {
        case 0: {
            BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
            auto* portrait = frame && frame->isVisible() ? frame->findChild<UIPictureWidgetPanel*>() : nullptr;
            auto* picture = portrait ? portrait->findChild<WidgetButtonPanel*>(QStringLiteral("m_pictureIcon")) : nullptr;
            if (!picture || !picture->isVisible())
                return;
            Tell(QStringLiteral("clicking the portrait"));
            // The pointer comes over the picture first, as the agent's does.
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(picture, &enter);
            QTest::mouseClick(picture, Qt::LeftButton);
            break;
        }
        case 1: {
            // One change on the first event type's page ("不提示"), saved.
            m_window = OpenWindow();
            if (!m_window)
                return;
            auto* noTip = m_window->findChild<QRadioButton*>(QStringLiteral("m_noTipRBtn"));
            QTest::mouseClick(noTip, Qt::LeftButton, Qt::NoModifier, QPoint(10, noTip->height() / 2));
            Tell(QStringLiteral("notification changed"));
            ClickChild<QToolButton>(m_window, "m_saveBtn");
            break;
        }
        case 2: {
            UIMessageTip* tip = OpenTip();
            if (!tip)
                return;
            Tell(QStringLiteral("notification tip ") + tip->Content());
            tip->R_OKClicked();
            break;
        }
        case 3:
        case 4:
        case 5: {
            static const char* const pages[] = {"m_chatTipBtn", "m_modifyPasswordBtn", "m_otherSettingBtn"};
            m_window = OpenWindow();
            if (!m_window || OpenTip())
                return;
            ClickChild<QToolButton>(m_window, pages[m_step - 3]);
            Tell(QStringLiteral("page %1").arg(m_window->CurrentPage()));
            break;
        }
        case 6:
            if (!m_window)
                return;
        {
            // On its box, at the left of the item.
            auto* log = m_window->findChild<QCheckBox*>(QStringLiteral("m_systemLogCBox"));
            QTest::mouseClick(log, Qt::LeftButton, Qt::NoModifier, QPoint(10, log->height() / 2));
            Tell(QStringLiteral("log %1").arg(log->isChecked() ? "on" : "off"));
            ClickChild<QToolButton>(m_window, "m_saveBtn");
        }
            break;
        case 7: {
            UIMessageTip* tip = OpenTip();
            if (!tip)
                return;
            Tell(QStringLiteral("tip ") + tip->Content());
            tip->R_OKClicked();
            Tell(QStringLiteral("saved"));
            m_timer.stop();
            break;
        }
        default:
            return;
        }
        ++m_step;
    }

    QTimer m_timer;
    QPointer<UIPersonalSettingWnd> m_window;
    int m_step = 0;
    bool m_closing = false;
    int m_waits = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    PersonalHand hand;
    return ClientStartup::Run(&app);
}
