#pragma once

#include "CTabItemInfo.h"
#include "DataEnums.h"
#include "UIMenuButton.h"

#include <QList>
#include <QMap>
#include <functional>

#include <QMainWindow>
#include <QPointer>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <QSystemTrayIcon>

class QAction;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QMenu;
class QTimer;
class SwitchButton;
class UIBalloonLog;

namespace Ui {
class BaseWndClass;
class BaseWndHeaderBandClass;
class BaseWndStatusBarClass;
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
    // The parent of the content: a page made with it as its parent is not
    // styled a second time when it is added.
    QWidget* ContentPanel() const;
    // The window of an edition tab, by tab type; it is created once elsewhere.
    using PageProvider = std::function<QWidget*(const QString& type)>;
    // One tab button and one page for each edition tab, in list order; other
    // tabs are skipped. The first edition tab is selected.
    void InitTabPages(const QList<CTabItemInfo*>& tabs, const PageProvider& pageOf);
    // Turns every tab off and this one on; shows the pages of its tab.
    void SelectTab(QObject* button);
    static bool IsEditionTab(const QString& type);
    void SetTitle(const QString& title);
    // Shows the frame centred on the whole desktop, 30 pixels above centre.
    void CenterShow();
    // Shows the frame maximised. Without a window manager "maximised" moves
    // nothing, so the frame first takes the available area of its screen itself.
    void ShowMaximizedInScreen();
    // While hidden, lays the frame out at the size ShowMaximizedInScreen
    // gives it, so that the show costs less.
    void PrepareMaximizedShow();
    // While hidden, readies the frame's native window and backing store at
    // its maximised size and draws the frame into it, so that the first
    // paint after the show costs less: the store's rows in `parts` bands,
    // this call the band `part` of them.
    void PrepareMaximizedStore(int part = 0, int parts = 1);
    void SetApplicationModal();
    // Without a window manager nothing draws a title bar: the frame shows its
    // own, with its title and a close button (a frame placed by its caller
    // asks for it before it measures itself).
    void ShowOwnTitleBarWithoutManager();
    void SetDeleteOnClose(bool on);
    // Shows or hides a part of the frame. Before the frame is shown a part
    // shown here shows with it: showing it at once would style all its widgets
    // then, on the turn that builds the frame, rather than on the one that shows it.
    void ShowPart(QWidget* part);
    void HidePart(QWidget* part);
    void setVisible(bool visible) override;

    // Tray icon: the login variant (false) or the main variant (true). Without
    // a system tray the frame has no icon and no tray menu until a tray starts.
    void CreateTrayIcon(bool mainVariant);
    // The tray menu of the variant, kept by the frame; CreateTrayIcon attaches it.
    QMenu* BuildTrayMenu(bool mainVariant);
    QMenu* TrayMenu() const { return m_trayMenu; }
    void DeleteTrayIcon();
    bool HasTrayIcon() const { return m_trayIcon != nullptr; }
    // The image the tray icon shows (or would show) for the presence.
    QString TrayIconFile() const { return m_trayIconFile; }
    void ShowQuitConfirm();

    // Main-frame header band and status bar (editions 1 to 3).
    void FillStatusBar();
    void InitMenuButtons();
    QMenu* StateMenu() const { return m_stateMenu; }
    void UpdateTodayVisitorNumber();
    void IncTodayVisitorNumber();
    void UpdateQueueCount();
    void UpdateChatCount();
    void HideDisconnectTip();
    bool IsDisconnectTipShown() const;
    // A status-bar or header label by object name, for the hosting controller's checks.
    QLabel* Label(const QString& objectName) const;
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
    // The frame's rectangle moved and shrunk (not below its minimum) into the area.
    static QRect FitInto(const QRect& frame, const QRect& area, const QSize& minimum);
    // The available area of the frame's screen, the frame no smaller than it can be laid out.
    QRect MaximizedGeometry() const;

signals:
    void S_DoQuit();
    void S_DoSetState(EPRESENCESTATUS status);
    // A global hot key was pressed: Qt key code and Qt modifier bits.
    void S_ActivateShortcut(quint32 keyCode, quint32 modifiers);

public slots:
    void slotShowWnd();
    void R_BubbleTipShowMessage(QString title, QString msg);
    void R_DoSetState(EPRESENCESTATUS state);

private slots:
    void R_Clicked();
    void R_OnStateMenuClicked();
    void R_MoveOnMenuButton(bool isOn);
    void R_OnUserStateBtnClick();
    void R_ResultOK(bool isOK);
    void IconActivated(QSystemTrayIcon::ActivationReason reason);
    void R_OnTrayMenuClicked();

protected:
    // The platform layer delivers a pressed global hot key as a HotKeyEvent.
    bool event(QEvent* event) override;
    // Escape leaves a pop-up as its 取消 does, or as its close button does.
    void keyPressEvent(QKeyEvent* event) override;
    // The main frame hides on close while a tray icon can bring it back;
    // without one it is minimised, so the window manager still offers it.
    void closeEvent(QCloseEvent* event) override;
    // Remembers whether the frame was maximised before it was minimised.
    void changeEvent(QEvent* event) override;

private:
    void AddToContent(QWidget* content);
    static bool TrayAvailable();
    // A tray started after the client still gets the frame's icon.
    void WatchForTray();
    // Shows the frame and lifts it and its own windows above other programs'.
    void ShowAndLift();
    bool IsPopup() const;
    QAction* AddKeyedAction(QMenu* menu, const QString& icon, const QString& text, const QString& key,
                            const char* slot);
    void PlayConnectionSound(const QString& settingKey, const QString& type);
    void Log(int line, const QString& message);
    // The header band and the status bar are built hidden when first needed:
    // only the main frame of editions 1 to 3 shows them, and the login
    // window shows sooner without them.
    Ui::BaseWndHeaderBandClass* HeaderBand();
    Ui::BaseWndStatusBarClass* StatusBar();

    Ui::BaseWndClass* m_ui;
    Ui::BaseWndHeaderBandClass* m_band = nullptr;
    QWidget* m_bandPanel = nullptr;
    Ui::BaseWndStatusBarClass* m_statusBar = nullptr;
    QWidget* m_statusPanel = nullptr;
    int m_contentWidth = 0;
    int m_contentHeight = 0;
    QSystemTrayIcon* m_trayIcon = nullptr;
    QTimer* m_trayWatch = nullptr;
    UIBalloonLog* m_balloonLog = nullptr;
    bool m_trayMainVariant = false;
    QMenu* m_trayMenu = nullptr;
    QMenu* m_stateMenu = nullptr;
    QString m_trayIconFile;
    QWidget* m_currentPage = nullptr;
    QList<QPointer<QWidget>> m_partsToShow;
    QMap<SwitchButton*, CTabItemInfo> m_tabButtons;
    QMap<QWidget*, CTabItemInfo> m_tabPages;
    int m_todayVisitCount = 0;
    EPRESENCESTATUS m_presence = E_PRESENCE_NONE;
    bool m_disconnected = false;
    bool m_robotOn = false;
    // The login and the main frame carry a tray icon variant; pop-ups none.
    bool m_trayFrame = false;
    // The frame's state before a minimise: a window manager's iconify may drop
    // the maximised mark.
    bool m_restoreMaximized = false;
};
