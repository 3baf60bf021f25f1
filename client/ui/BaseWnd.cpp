/*
 * Provides the frame window that hosts content widgets, with optional header parts, a tray icon
 * and global hot keys. Content goes in through SetContentWidget or AddContentPage; both record its
 * size, which CenterShow later uses to place the frame, so content comes before showing. Presence
 * changes travel both ways between the frame and the signal bus, and hot key events are turned
 * into a Qt signal.
 */
#include "BaseWnd.h"
#include "ui_BaseWnd.h"

#include "CommonSignalController.h"

#include "HotKeyEvent.h"
#include "UtilsHelper.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QSystemTrayIcon>

// The parent and flags are ignored: the frame is always a top-level window, so no parent will
// delete it.
BaseWnd::BaseWnd(QWidget*, Qt::WindowFlags)
    : QMainWindow(nullptr)
    , m_ui(new Ui::BaseWndClass)
{
    m_ui->setupUi(this);
    m_currentPage = nullptr;
    m_trayIcon = nullptr;
    m_todayVisitCount = 0;

    // The main frame shows the header band and status bar again when it needs them.
    m_ui->m_titlePanel->hide();
    m_ui->m_titleWidget->hide();
    m_ui->m_bottomPanel->hide();
    m_ui->m_tabArea->hide();
    m_ui->m_moreTabArea->hide();
    m_ui->m_robotStateTip->hide();
    m_ui->m_robotStateBtn->hide();
    m_ui->m_personalSettingBtn->hide();
    m_ui->m_disconnetTip->hide();

    // Closing deletes the frame, so it must be created with new unless SetDeleteOnClose(false) is
    // called.
    setAttribute(Qt::WA_DeleteOnClose, true);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/Image/vantel.ico")));

    // A presence chosen anywhere reaches the frame; one chosen here goes out on the bus.
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    connect(bus, &CommonSignalController::S_DoSetState, this, &BaseWnd::R_DoSetState);
    // A signal emitted here also returns to this frame through the connection above, so
    // R_DoSetState must not emit S_DoSetState or it would loop.
    connect(this, &BaseWnd::S_DoSetState, bus, &CommonSignalController::S_DoSetState);
}

BaseWnd::~BaseWnd()
{
    if (m_trayIcon) {
        m_trayIcon->deleteLater();
        m_trayIcon = nullptr;
    }
    // This frees only the struct of pointers; the widgets are children of the window and go with
    // it.
    delete m_ui;
}

void BaseWnd::AddToContent(QWidget* content)
{
    // The size is read before the layout can change it. Each call overwrites the last, so centring
    // follows the content added most recently.
    m_contentWidth = content->width();
    m_contentHeight = content->height();
    m_ui->m_contentLayout->addWidget(content);
    // Contents without the signal simply never close the frame themselves.
    if (content->metaObject()->indexOfSignal("S_Closed()") >= 0)
        connect(content, SIGNAL(S_Closed()), this, SLOT(close()));
}

void BaseWnd::SetContentWidget(QWidget* content)
{
    if (!content)
        return;
    AddToContent(content);
    // The frame takes the content's size and the user cannot resize it.
    setFixedSize(m_contentWidth, m_contentHeight);
}

void BaseWnd::AddContentPage(QWidget* page, bool visible)
{
    if (!page)
        return;
    // Unlike SetContentWidget, this leaves the frame's size alone, so several pages can share it.
    AddToContent(page);
    page->setVisible(visible);
}

void BaseWnd::SetTitle(const QString& title)
{
    m_ui->m_titleTip->setText(title);
    setWindowTitle(title);
}

QPoint BaseWnd::CenterPosition(const QSize& desktop, const QSize& content)
{
    // The 30 pixels lift the frame a little above the middle. A desktop of 1920x1080 and content
    // of 800x600 give x = 1120 / 2 = 560 and y = 450 / 2 = 225. Content larger than the desktop
    // gives negative coordinates.
    return QPoint((desktop.width() - content.width()) / 2, (desktop.height() - content.height() - 30) / 2);
}

void BaseWnd::CenterShow()
{
    show();
    const QWidget* desktop = QApplication::desktop();
    move(CenterPosition(desktop->size(), QSize(m_contentWidth, m_contentHeight)));
}

void BaseWnd::SetApplicationModal()
{
    setWindowModality(Qt::ApplicationModal);
}

void BaseWnd::SetDeleteOnClose(bool on)
{
    setAttribute(Qt::WA_DeleteOnClose, on);
}

void BaseWnd::R_DoSetState(EPRESENCESTATUS)
{
    // The header and the tray icon show the presence once they exist.
}

bool BaseWnd::event(QEvent* event)
{
    if (event->type() == HotKeyEvent::EventType()) {
        // The cast is valid only because the event type was compared first.
        const auto* hotKey = static_cast<HotKeyEvent*>(event);
        const int key = UtilsHelper::VirtualKeyToQtKey(int(hotKey->VirtualKey()));
        const Qt::KeyboardModifiers modifiers = UtilsHelper::HotKeyModifiersToQt(hotKey->Modifiers());
        emit S_ActivateShortcut(quint32(key), quint32(modifiers));
        // Returning true marks the hot key as handled, so it does not reach QMainWindow.
        return true;
    }
    return QMainWindow::event(event);
}

void BaseWnd::CreateTrayIcon(bool mainVariant)
{
    // A second call keeps the existing icon and its tooltip; changing the variant needs
    // DeleteTrayIcon first.
    if (m_trayIcon)
        return;
    m_trayIcon = new QSystemTrayIcon(windowIcon(), this);
    m_trayIcon->setToolTip(mainVariant ? QCoreApplication::applicationName() : QStringLiteral("登录"));
    m_trayIcon->show();
}

void BaseWnd::DeleteTrayIcon()
{
    if (!m_trayIcon)
        return;
    // Hidden at once because deleteLater waits for the event loop. The pointer is then reset so
    // that CreateTrayIcon can build a new icon.
    m_trayIcon->hide();
    m_trayIcon->deleteLater();
    m_trayIcon = nullptr;
}

void BaseWnd::SetPresenceIcon(EPRESENCESTATUS state)
{
    m_presence = state;
}

void BaseWnd::SetDisconnectState(bool disconnected)
{
    // The flag and the visible tip are set together so that they agree.
    m_disconnected = disconnected;
    m_ui->m_disconnetTip->setVisible(disconnected);
}

void BaseWnd::SetRobotState(bool on)
{
    m_robotOn = on;
}
