#pragma once

#include "DataEnums.h"

#include <QMainWindow>
#include <QPoint>
#include <QSize>

class QMenu;
class QSystemTrayIcon;

namespace Ui {
class BaseWndClass;
}

// The client's top-level frame: the login frame, the main frame and the frame
// of most pop-ups. It takes the content's size, centres itself, and closes
// (for pop-ups: deletes itself with the content) when the content emits
// S_Closed().
class BaseWnd : public QMainWindow
{
    Q_OBJECT

public:
    // Both arguments are ignored: the frame is always a parentless, normal
    // framed window.
    explicit BaseWnd(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~BaseWnd() override;

    // Puts the content in, fixes the frame to the content's present size and
    // closes the frame when the content emits S_Closed().
    void SetContentWidget(QWidget* content);
    // The same for a main-frame page, leaving the frame's size free.
    void AddContentPage(QWidget* page, bool visible);
    void SetTitle(const QString& title);
    // Shows the frame centred on the whole desktop, 30 pixels above centre.
    void CenterShow();
    void SetApplicationModal();
    void SetDeleteOnClose(bool on);

    // Tray icon: the login variant (false) or the main variant (true).
    void CreateTrayIcon(bool mainVariant);
    void DeleteTrayIcon();
    bool HasTrayIcon() const { return m_trayIcon != nullptr; }
    // Presence shown in the frame (1 online, 2 busy, 3 leave, 4 offline).
    void SetPresenceIcon(EPRESENCESTATUS state);
    EPRESENCESTATUS PresenceIcon() const { return m_presence; }
    // The connection tip: shown while the connection is lost.
    void SetDisconnectState(bool disconnected);
    bool IsDisconnected() const { return m_disconnected; }
    // The robot (automatic reply) indicator.
    void SetRobotState(bool on);
    bool RobotState() const { return m_robotOn; }

    // Where CenterShow puts a content of the given size on the given desktop.
    static QPoint CenterPosition(const QSize& desktop, const QSize& content);

signals:
    void S_DoQuit();
    void S_DoSetState(EPRESENCESTATUS status);
    // A global hot key was pressed: Qt key code and Qt modifier bits.
    void S_ActivateShortcut(quint32 keyCode, quint32 modifiers);

public slots:
    void R_DoSetState(EPRESENCESTATUS state);

protected:
    // The platform layer delivers a pressed global hot key as a HotKeyEvent.
    bool event(QEvent* event) override;

private:
    void AddToContent(QWidget* content);

    Ui::BaseWndClass* m_ui;
    int m_contentWidth = 0;
    int m_contentHeight = 0;
    QSystemTrayIcon* m_trayIcon = nullptr;
    QMenu* m_trayMenu = nullptr;
    QWidget* m_currentPage = nullptr;
    int m_todayVisitCount = 0;
    EPRESENCESTATUS m_presence = E_PRESENCE_NONE;
    bool m_disconnected = false;
    bool m_robotOn = false;
};
