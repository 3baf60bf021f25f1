/*
 * Builds the program's top-level frame: a content panel with optional tab pages, a header band and
 * a status bar made on first use, and a tray icon with its menu. Parts asked to show while the
 * frame is hidden wait in a queue that setVisible empties just before the window appears. A
 * presence chosen in a menu goes out on the signal bus and comes back from it to change the icons,
 * so frames joined to the bus follow the same path. CreateTrayIcon marks a frame as a tray frame,
 * and that mark together with delete-on-close decides what closing and Escape do.
 * PrepareMaximizedShow and PrepareMaximizedStore do layout and drawing work ahead of a maximised
 * show and do nothing once the frame is visible.
 */
#include "BaseWnd.h"
#include "UIBalloonLog.h"
#include "UIPaintPace.h"
#include "UIWindowDrag.h"
#include "UIBaseWndPresenter.h"
#include "UIOwnedWindows.h"

#include "UIPlainText.h"

#include "ui_BaseWnd.h"
#include "ui_BaseWndHeaderBand.h"
#include "ui_BaseWndStatusBar.h"

#include "CommonSignalController.h"
#include "GlobalConstants.h"
#include "IUIController.h"
#include "SwitchButton.h"
#include "UIMessageBox.h"

#include "DbUiConversationService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiUserInfoService.h"
#include "DbUiVisitorService.h"
#include "DbUiWaitVisitorService.h"
#include "CommInfo.h"
#include "LogHelper.h"
#include "UILoginData.h"
#include "UIUserInfo.h"

#include "HotKeyEvent.h"
#include "IWindowControl.h"
#include "UtilsHelper.h"

#include <QDebug>
#include <QApplication>
#include <QDesktopWidget>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QBackingStore>
#include <QPainter>
#include <QWindow>
#include <QPushButton>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace {
const QString kOnlineIcon = QStringLiteral(":/Resources/Image/a_online_state.png");
const QString kBusyIcon = QStringLiteral(":/Resources/Image/a_busy_state.png");
const QString kLeaveIcon = QStringLiteral(":/Resources/Image/a_leave_state.png");
const QString kTrayOnline = QStringLiteral(":/Resources/Image/vantel.png");
const QString kTrayBusy = QStringLiteral(":/Resources/Image/vantel_busy.png");
const QString kTrayLeave = QStringLiteral(":/Resources/Image/vantel_leave.png");
// AddKeyedAction stores an action's key under this property and also as its data; the menu
// handlers below read the data.
const char* const kActionKey = "key";
// How often a frame without its tray icon looks for a tray that has started.
constexpr int kTrayWatchMs = 2000;

DbUiService* WindowDb()
{
    return DbUiService::GetInstance();
}

// The free part (without panels) of the screen the widget is on.
QRect AvailableAreaOf(const QWidget* widget)
{
    // A widget without a screen falls back to the primary one. With no screen at all the result is
    // an invalid rectangle, which FitInto takes as "no limit".
    QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Gives an empty string when the sender is not an action, and the menu handlers do nothing for an
// empty key.
QString MenuActionKey(QObject* sender)
{
    auto* action = qobject_cast<QAction*>(sender);
    return action ? action->data().toString() : QString();
}

// Installed here rather than beside the presenter: every program that has the
// frame then has the presenter, which no caller names.
const bool kFramePresenterInstalled = UIServiceSlot<IUIFramePresenter>::InstallSingleton<UIBaseWndPresenter>();
} // namespace

// Both parameters are ignored: the frame is a top-level window whatever parent the caller passes,
// so no parent will delete it.
BaseWnd::BaseWnd(QWidget*, Qt::WindowFlags)
    : QMainWindow(nullptr)
    , m_ui(new Ui::BaseWndClass)
{
    m_ui->setupUi(this);
    m_currentPage = nullptr;
    m_trayIcon = nullptr;
    m_todayVisitCount = 0;

    // Stays hidden until ShowOwnTitleBarWithoutManager finds that the frame needs a title bar of
    // its own.
    m_ui->m_titlePanel->hide();

    // The default for a frame; IsPopup and closeEvent read this attribute, so SetDeleteOnClose
    // changes their answers too.
    setAttribute(Qt::WA_DeleteOnClose, true);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/Image/vantel.png")));
    UIPaintPace::Install(this);

    // A presence chosen anywhere reaches the frame; one chosen here goes out on the bus.
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    // A presence chosen here travels from this frame's signal to the bus and back to R_DoSetState.
    // That slot must not emit S_DoSetState itself, or the signal would go round without end.
    connect(bus, &CommonSignalController::S_DoSetState, this, &BaseWnd::R_DoSetState);
    connect(this, &BaseWnd::S_DoSetState, bus, &CommonSignalController::S_DoSetState);
}

BaseWnd::~BaseWnd()
{
    if (m_trayIcon) {
        m_trayIcon->deleteLater();
        m_trayIcon = nullptr;
    }
    // The tray menu is made without a parent, so it has to be deleted here. The three Ui objects
    // only hold pointers: their widgets belong to their Qt parents and go with the frame.
    delete m_trayMenu;
    delete m_band;
    delete m_statusBar;
    delete m_ui;
}

// Builds the band on the first call and returns the same one afterwards. Callers such as
// SetPresenceIcon may therefore come before InitMenuButtons; the band then exists but stays
// hidden.
Ui::BaseWndHeaderBandClass* BaseWnd::HeaderBand()
{
    if (m_band)
        return m_band;
    m_band = new Ui::BaseWndHeaderBandClass;
    m_bandPanel = new QWidget(m_ui->m_bkPanel);
    m_band->setupUi(m_bandPanel);
    // Shown again by the main frame when it needs them.
    m_bandPanel->hide();
    m_band->m_tabArea->hide();
    m_band->m_moreTabArea->hide();
    m_band->m_robotStateTip->hide();
    m_band->m_robotStateBtn->hide();
    m_band->m_personalSettingBtn->hide();
    // Inserted at the content panel's own index, which places the band directly before the content
    // whatever else the layout holds.
    m_ui->verticalLayout->insertWidget(m_ui->verticalLayout->indexOf(m_ui->m_contentPanel), m_bandPanel);
    return m_band;
}

// Made on first use, like the header band, and added at the end of the layout. A counter updated
// before FillStatusBar goes into a bar that exists but is not shown yet.
Ui::BaseWndStatusBarClass* BaseWnd::StatusBar()
{
    if (m_statusBar)
        return m_statusBar;
    m_statusBar = new Ui::BaseWndStatusBarClass;
    m_statusPanel = new QWidget(m_ui->m_bkPanel);
    m_statusBar->setupUi(m_statusPanel);
    m_statusPanel->hide();
    // Hidden explicitly because SetDisconnectState reads this flag as the previous connection
    // state, which has to start as "connected".
    m_statusBar->m_disconnetTip->hide();
    m_ui->verticalLayout->addWidget(m_statusPanel);
    return m_statusBar;
}

// Records the content's size before the layout can change it; CenterShow and the title bar compute
// with that size. With several pages the last one added sets it. The S_Closed connection is made
// by name because a plain QWidget does not declare that signal.
void BaseWnd::AddToContent(QWidget* content)
{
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
    // Equal minimum and maximum sizes also mark the frame as fixed for
    // ShowOwnTitleBarWithoutManager, which then adds room for the title bar.
    setFixedSize(m_contentWidth, m_contentHeight);
}

QWidget* BaseWnd::ContentPanel() const
{
    return m_ui->m_contentPanel;
}

// Adds the page to the content layout and sets its visibility through ShowPart or HidePart, so a
// page added before the frame is shown waits in the queue.
void BaseWnd::AddContentPage(QWidget* page, bool visible)
{
    if (!page)
        return;
    AddToContent(page);
    if (visible)
        ShowPart(page);
    else
        HidePart(page);
}

// Shows the part at once in a visible frame, otherwise queues it once for the next show. Until
// then the part still reports itself hidden.
void BaseWnd::ShowPart(QWidget* part)
{
    if (!part)
        return;
    if (isVisible()) {
        part->show();
        return;
    }
    if (!m_partsToShow.contains(part))
        m_partsToShow.append(part);
}

void BaseWnd::HidePart(QWidget* part)
{
    if (!part)
        return;
    // Taken out of the queue as well, or the next show of the frame would bring the part back.
    m_partsToShow.removeAll(part);
    part->hide();
}

void BaseWnd::setVisible(bool visible)
{
    if (visible) {
        // The queue is emptied before the loop: isVisible() is still false here, so a ShowPart
        // call made while a part is being shown appends to a fresh list, not to the one being
        // walked. The QPointers let parts destroyed in the meantime be skipped.
        const QList<QPointer<QWidget>> parts = std::exchange(m_partsToShow, {});
        for (const QPointer<QWidget>& part : parts) {
            if (part)
                part->show();
        }
    }
    // Comes after the parts, so the window appears with them already in place.
    QMainWindow::setVisible(visible);
}

bool BaseWnd::IsEditionTab(const QString& type)
{
    return type == QLatin1String("vexil") || type == QLatin1String("vexil_ep")
        || type == QLatin1String("vexil_quen77");
}

// Makes a button for each tab of an accepted type and, where pageOf supplies one, a content page,
// then selects the first button. Null entries and other types are skipped. A tab without a page
// still gets its button.
void BaseWnd::InitTabPages(const QList<CTabItemInfo*>& tabs, const PageProvider& pageOf)
{
    SwitchButton* first = nullptr;
    for (const CTabItemInfo* tab : tabs) {
        if (!tab || !IsEditionTab(tab->GetType()))
            continue;
        Ui::BaseWndHeaderBandClass* band = HeaderBand();
        auto* button = new SwitchButton(band->m_tabArea);
        button->setMinimumSize(81, 39);
        button->SetUncheckedStyle(QStringLiteral(
            "QToolButton{border-image: url(:/Resources/Image/tab_unselect.png); color:#000000;}"
            "QToolButton:hover,QToolButton:pressed{border-image: url(:/Resources/Image/tab_select.png);}"));
        button->SetCheckedStyle(QStringLiteral("QToolButton,QToolButton:hover,QToolButton:pressed{border-image: "
                                               "url(:/Resources/Image/tab_select.png); color:#000000;}"));
        button->RefreshStyle();
        button->setText(tab->GetName());
        connect(button, &SwitchButton::S_Clicked, this, &BaseWnd::R_Clicked);
        // Placed before the layout's last item, so the buttons keep the order of the list and that
        // item stays at the end.
        band->m_toolButtonLayout->insertWidget(band->m_toolButtonLayout->count() - 1, button);
        // A copy of the tab is stored, so the caller's list need not outlive this call.
        m_tabButtons.insert(button, *tab);
        if (!first)
            first = button;
        QWidget* page = pageOf ? pageOf(tab->GetType()) : nullptr;
        // A page returned for two tabs is added once and stays registered under the first of them.
        if (!page || m_tabPages.contains(page))
            continue;
        AddContentPage(page, true);
        m_tabPages.insert(page, *tab);
        m_currentPage = page;
    }
    if (first)
        SelectTab(first);
}

// Takes a QObject so that R_Clicked can pass sender() straight on; anything but a SwitchButton is
// ignored.
void BaseWnd::SelectTab(QObject* button)
{
    auto* tab = qobject_cast<SwitchButton*>(button);
    if (!tab)
        return;
    for (SwitchButton* known : m_tabButtons.keys())
        known->SetSwitchEnabled(true);
    tab->Toggle();
    if (!m_tabButtons.contains(tab))
        return;
    // The old page is hidden before the search, not after it: selecting the tab that is already
    // current hides its page and then shows it again.
    if (m_currentPage)
        HidePart(m_currentPage);
    const QString name = m_tabButtons.value(tab).GetName();
    for (auto it = m_tabPages.cbegin(); it != m_tabPages.cend(); ++it) {
        // The button and page maps share no key; the tab's name is what links them.
        if (it.value().GetName() == name) {
            ShowPart(it.key());
            m_currentPage = it.key();
        }
    }
}

void BaseWnd::R_Clicked()
{
    SelectTab(sender());
}

void BaseWnd::SetTitle(const QString& title)
{
    UIPlainText::Set(m_ui->m_titleTip, title, UIPlainText::kTextChars);
    setWindowTitle(title);
}

// Takes 30 pixels off the height before halving, so the content sits 15 pixels above the true
// middle. A desktop of 1920x1080 and content of 800x600 give x = 560 and y = (1080 - 600 - 30) / 2
// = 225, where the exact centre would be 240.
QPoint BaseWnd::CenterPosition(const QSize& desktop, const QSize& content)
{
    return QPoint((desktop.width() - content.width()) / 2, (desktop.height() - content.height() - 30) / 2);
}

void BaseWnd::CenterShow()
{
    // Called before the show because it can make the frame taller; the window then appears at its
    // final height.
    ShowOwnTitleBarWithoutManager();
    show();
    const QWidget* desktop = QApplication::desktop();
    move(CenterPosition(desktop->size(), QSize(m_contentWidth, m_contentHeight)));
    // A frame larger than the free part of the screen still starts inside it.
    const QRect fitted = FitInto(frameGeometry(), AvailableAreaOf(this), minimumSize());
    // Just the position is taken from the fitted rectangle; the frame keeps its size.
    if (fitted.topLeft() != pos())
        move(fitted.topLeft());
}

// Shrinks the frame to the area, but not below the minimum, then moves it inside. A 900x700 frame
// at (1500, 600) in a 1920x1040 area at the origin keeps its size and moves to (1020, 340). An
// invalid area returns the frame unchanged.
QRect BaseWnd::FitInto(const QRect& frame, const QRect& area, const QSize& minimum)
{
    if (!area.isValid())
        return frame;
    QRect fitted(frame.topLeft(), frame.size().boundedTo(area.size()).expandedTo(minimum));
    // right() is left + width - 1, hence the + 1. qMax comes last so that a frame wider than the
    // area is pinned to the left edge and runs over on the right; the next line does the same for
    // the top.
    fitted.moveLeft(qMax(area.left(), qMin(fitted.left(), area.right() + 1 - fitted.width())));
    fitted.moveTop(qMax(area.top(), qMin(fitted.top(), area.bottom() + 1 - fitted.height())));
    return fitted;
}

// A frame counts as a pop-up when CreateTrayIcon has not been called on it and closing deletes it.
// keyPressEvent uses this to decide whether Escape closes it.
bool BaseWnd::IsPopup() const
{
    return !m_trayFrame && testAttribute(Qt::WA_DeleteOnClose);
}

// Turns on the built-in title panel when no window manager draws one. The isHidden test makes a
// second call do nothing, so the height is not added twice.
void BaseWnd::ShowOwnTitleBarWithoutManager()
{
    // The main frames have their own header; the login frame has none.
    if ((m_trayFrame && m_trayMainVariant) || !m_ui->m_titlePanel->isHidden()
        || IWindowControl::Instance().HasWindowManager())
        return;
    m_ui->m_minBtn->hide();
    m_ui->m_storeBtn->hide();
    m_ui->m_maxBtn->hide();
    m_ui->m_closeBtn->setText(QStringLiteral("\u00d7"));
    m_ui->m_closeBtn->setToolTip(QStringLiteral("关闭"));
    m_ui->m_closeBtn->setStyleSheet(QStringLiteral("color: white; font-size: 18px; min-width: 30px;"));
    connect(m_ui->m_closeBtn, &QPushButton::clicked, this, &QWidget::close, Qt::UniqueConnection);
    constexpr int kTitleHeight = 30;
    m_ui->m_titlePanel->setFixedHeight(kTitleHeight);
    m_ui->m_titlePanel->show();
    UIWindowDrag::Attach(m_ui->m_titlePanel);
    // A fixed frame has to grow by the title's height or the content would lose it: content 300
    // high gives a frame of 330. A resizable frame is left to its layout.
    if (m_contentHeight > 0 && minimumHeight() == maximumHeight())
        setFixedHeight(m_contentHeight + kTitleHeight);
}

// A tray frame that is kept after closing and has no tray icon is minimised instead, since closing
// would leave the agent no icon to reopen it from. Other frames close normally.
void BaseWnd::closeEvent(QCloseEvent* event)
{
    if (!m_trayFrame || testAttribute(Qt::WA_DeleteOnClose) || HasTrayIcon()) {
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
    showMinimized();
}

void BaseWnd::changeEvent(QEvent* event)
{
    // Remembers the last state that was not minimised. Minimising leaves the value alone, so
    // ShowAndLift can tell whether the frame should come back maximised.
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        m_restoreMaximized = isMaximized();
    QMainWindow::changeEvent(event);
}

// Escape without modifiers acts on pop-ups only. A visible, enabled button labelled 取消 is clicked
// first, so that whatever the dialog does on cancel still runs; without one the frame simply
// closes.
void BaseWnd::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier || !IsPopup()) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(this) && button->isEnabled() && button->text() == QStringLiteral("取消")) {
            button->click();
            // Leaves at once, since the click may have closed the frame.
            return;
        }
    }
    close();
}

void BaseWnd::PrepareMaximizedShow()
{
    if (isVisible())
        return;
    // Laid out now, while hidden, at the size the show gives it, outer
    // layouts first: the show then finds the sizes of the frame's many labels
    // and buttons known and only moves them into place.
    setGeometry(MaximizedGeometry());
    if (layout())
        layout()->activate();
    // Layouts of separate windows and of hidden parts are passed over: they take no space in this
    // frame at the coming show.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->layout() && !child->isWindow() && child->isVisibleTo(this))
            child->layout()->activate();
    }
}

// Prepares one horizontal band per call; the caller runs part from 0 to parts - 1. Values outside
// that range, or a visible frame, make it do nothing.
void BaseWnd::PrepareMaximizedStore(int part, int parts)
{
    if (isVisible() || parts < 1 || part < 0 || part >= parts)
        return;
    // The native window and its backing store are made now, at the size the
    // frame takes maximised (the free area less the frame drawn around it),
    // and the store's memory is first written here: the first paint after
    // the show then finds it in place instead of faulting it in page by page.
    create();
    QBackingStore* store = backingStore();
    if (!store || !windowHandle())
        return;
    const QRect area = AvailableAreaOf(this).marginsRemoved(windowHandle()->frameMargins());
    // Widened to the minimum size in the same way as the resize in event(), so the store matches
    // the size the frame ends up with.
    const QRect drawn(QPoint(0, 0), area.size().expandedTo(minimumSize()));
    store->resize(drawn.size());
    // Writing a large store faults its pages in one by one: a band of rows at
    // a time keeps each turn short.
    const int top = drawn.height() * part / parts;
    // The height is the difference of two rounded positions, so bands neither overlap nor leave
    // gaps: 1000 rows in 3 parts give tops 0, 333 and 666 with heights 333, 333 and 334. With
    // fewer rows than parts some bands are empty and are skipped below.
    const QRect band(0, top, drawn.width(), drawn.height() * (part + 1) / parts - top);
    if (band.isEmpty())
        return;
    store->beginPaint(band);
    if (QPaintDevice* device = store->paintDevice()) {
        // The frame is drawn here once while hidden, a band a turn: the
        // fonts, glyphs and pictures it shows are loaded and cached now, not
        // by the first paint after the show, which draws it all again.
        QPainter painter(device);
        // render() puts the top left of the source region at the given offset, so passing the
        // band's own corner draws it where it belongs in the frame.
        render(&painter, band.topLeft(), QRegion(band), RenderFlags(DrawWindowBackground | DrawChildren));
    }
    // Pairs with beginPaint even when there was no device. The painter has already gone out of
    // scope, as it must before the store ends painting. Nothing is flushed to the screen.
    store->endPaint();
}

// The whole free area, unless the frame's minimum is larger. An area of 1024x740 with a minimum of
// 1200x700 gives 1200x740 from the area's top left corner.
QRect BaseWnd::MaximizedGeometry() const
{
    const QRect area = AvailableAreaOf(this);
    return FitInto(area, area, minimumSize().expandedTo(minimumSizeHint()));
}

void BaseWnd::ShowMaximizedInScreen()
{
    // The same rectangle PrepareMaximizedShow laid the frame out in, so the sizes computed there
    // still hold.
    setGeometry(MaximizedGeometry());
    showMaximized();
}

void BaseWnd::SetApplicationModal()
{
    setWindowModality(Qt::ApplicationModal);
}

void BaseWnd::SetDeleteOnClose(bool on)
{
    setAttribute(Qt::WA_DeleteOnClose, on);
}

// Reached through the bus, also for a choice made in this frame's own menus.
void BaseWnd::R_DoSetState(EPRESENCESTATUS state)
{
    SetPresenceIcon(state);
}

// Turns a system hot key into S_ActivateShortcut with Qt key and modifier values, and corrects the
// size of a maximised frame; both need the event before QMainWindow sees it.
bool BaseWnd::event(QEvent* event)
{
    if (event->type() == HotKeyEvent::EventType()) {
        const auto* hotKey = static_cast<HotKeyEvent*>(event);
        const int key = UtilsHelper::VirtualKeyToQtKey(int(hotKey->VirtualKey()));
        const Qt::KeyboardModifiers modifiers = UtilsHelper::HotKeyModifiersToQt(hotKey->Modifiers());
        emit S_ActivateShortcut(quint32(key), quint32(modifiers));
        return true;
    }
    if (event->type() == QEvent::Resize && isMaximized() && isVisible()) {
        // A platform that maximises into a free area smaller than the frame's
        // least size leaves it narrower than its layout until some later
        // layout pass widens it again: widened at once, the first paint finds
        // it at the size its store was readied at.
        const QSize least = size().expandedTo(minimumSize());
        // The resize sends another Resize event, but by then the size equals the least size, so
        // the correction does not repeat.
        if (least != size())
            resize(least);
    }
    return QMainWindow::event(event);
}

// The slot is a SLOT() string of this class, and its handler finds the key through sender(). The
// menu owns the action, so deleting the menu removes it as well.
QAction* BaseWnd::AddKeyedAction(QMenu* menu, const QString& icon, const QString& text, const QString& key,
                                const char* slot)
{
    QAction* action = icon.isEmpty() ? new QAction(text, menu) : new QAction(QIcon(icon), text, menu);
    action->setData(key);
    action->setProperty(kActionKey, key);
    connect(action, SIGNAL(triggered()), this, slot);
    menu->addAction(action);
    return action;
}

// Replaces any earlier tray menu. The main variant adds the three presence entries. The key
// strings, "buzy" included, must stay the same as those compared in R_OnTrayMenuClicked.
QMenu* BaseWnd::BuildTrayMenu(bool mainVariant)
{
    delete m_trayMenu;
    m_trayMenu = new QMenu;
    const char* slot = SLOT(R_OnTrayMenuClicked());
    AddKeyedAction(m_trayMenu, QString(), QStringLiteral("打开主窗口"), QStringLiteral("OpenMainWnd"), slot);
    if (mainVariant) {
        AddKeyedAction(m_trayMenu, kOnlineIcon, QStringLiteral("上线"), QStringLiteral("online"), slot);
        AddKeyedAction(m_trayMenu, kBusyIcon, QStringLiteral("忙碌"), QStringLiteral("buzy"), slot);
        AddKeyedAction(m_trayMenu, kLeaveIcon, QStringLiteral("离开"), QStringLiteral("leave"), slot);
    }
    AddKeyedAction(m_trayMenu, QString(), QStringLiteral("退出"), QStringLiteral("quit"), slot);
    return m_trayMenu;
}

bool BaseWnd::TrayAvailable()
{
    return IWindowControl::Instance().HasSystemTray();
}

// Polls every two seconds until a tray turns up. CreateTrayIcon stops the timer once it can make
// the icon, and DeleteTrayIcon stops it when the icon is no longer wanted.
void BaseWnd::WatchForTray()
{
    if (!m_trayWatch) {
        m_trayWatch = new QTimer(this);
        m_trayWatch->setInterval(kTrayWatchMs);
        connect(m_trayWatch, &QTimer::timeout, this, [this] {
            if (TrayAvailable())
                CreateTrayIcon(m_trayMainVariant);
        });
    }
    m_trayWatch->start();
}

void BaseWnd::CreateTrayIcon(bool mainVariant)
{
    // Both flags are set before the tray is looked for: closeEvent and the title bar depend on
    // them even without a tray, and the watch timer passes the variant back in.
    m_trayFrame = true;
    m_trayMainVariant = mainVariant;
    // An existing icon keeps its menu and tip; a repeated call changes just the flags.
    if (m_trayIcon)
        return;
    if (!TrayAvailable()) {
        WatchForTray();
        return;
    }
    if (m_trayWatch)
        m_trayWatch->stop();
    setWindowIcon(QIcon(kTrayOnline));
    m_trayIconFile = kTrayOnline;
    m_trayIcon = new QSystemTrayIcon(QIcon(kTrayOnline), this);
    BuildTrayMenu(mainVariant);
    QString tip = QStringLiteral("Tovira");
    if (mainVariant) {
        // Without a user record the tip shows empty values.
        const UIUserInfo* user = WindowDb()->UserInfoService()->UserInfo();
        tip = QStringLiteral("登录ID:%1\r\n登录名：%2")
                  .arg(user ? user->UserId() : QString(), user ? user->RealName() : QString());
    }
    m_trayIcon->setToolTip(tip);
    m_trayIcon->setContextMenu(m_trayMenu);
    m_trayIcon->show();
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &BaseWnd::IconActivated);
}

// The frame remains a tray frame afterwards, so closeEvent still treats it as one without an icon.
// Hiding comes first because deleteLater removes the object only once control returns to the event
// loop.
void BaseWnd::DeleteTrayIcon()
{
    if (m_trayWatch)
        m_trayWatch->stop();
    if (!m_trayIcon)
        return;
    m_trayIcon->hide();
    m_trayIcon->deleteLater();
    m_trayIcon = nullptr;
}

void BaseWnd::IconActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::DoubleClick)
        slotShowWnd();
}

// Presence keys leave through S_DoSetState and change the icons when they return from the bus;
// unknown or empty keys do nothing.
void BaseWnd::R_OnTrayMenuClicked()
{
    const QString key = MenuActionKey(sender());
    if (key == QLatin1String("online") || key == QLatin1String("buzy") || key == QLatin1String("leave"))
        emit S_DoSetState(UtilsHelper::GetPresenceStatusByString(key));
    else if (key == QLatin1String("OpenMainWnd"))
        slotShowWnd();
    else if (key == QLatin1String("quit"))
        ShowQuitConfirm();
}

void BaseWnd::slotShowWnd()
{
    // The page windows the client opened (the console, the service's pages)
    // stay above it: without a window manager the agent could not bring a
    // covered one back.
    const QString pages = QCoreApplication::applicationDirPath() + QLatin1Char('/') + GlobalConst::PageWindowProgram;
    // The lifting is passed as a callback so that the window control can do it as part of the
    // restacking.
    IWindowControl::Instance().RestackBelowPages(pages, [this] { ShowAndLift(); });
}

// Brings the frame forward in the state it had before it was minimised. Whether one of its own
// windows is active is read before raise() and activateWindow(), which could change the answer.
void BaseWnd::ShowAndLift()
{
    if (isMaximized() || (isMinimized() && m_restoreMaximized))
        showMaximized();
    else
        showNormal();
    // A dialog or pop-up of the frame the agent is working in keeps the keyboard.
    const bool ownWindowActive = UIOwnedWindows::OwnWindowIsActive(this);
    // A menu the agent has open is not covered: the frame comes forward once it is closed.
    const bool menuOpen = QApplication::activePopupWidget() != nullptr;
    // Lifts the frame above other programs' windows without keeping it on top.
    if (!menuOpen)
        raise();
    show();
    if (!ownWindowActive && !menuOpen)
        activateWindow();
    // Its own dialogs and pop-ups stay above it.
    UIOwnedWindows::RaiseAbove(this);
}

void BaseWnd::R_BubbleTipShowMessage(QString title, QString msg)
{
    // Also logged: a desktop without a tray shows no balloon.
    if (!m_balloonLog)
        m_balloonLog = new UIBalloonLog(this);
    m_balloonLog->Note(title, msg);
    // The balloon is asked for 8 seconds; the desktop may choose its own duration.
    if (m_trayIcon && QSystemTrayIcon::supportsMessages())
        m_trayIcon->showMessage(title, msg, QSystemTrayIcon::Information, 8000);
}

// exec() blocks here, and the answer arrives through S_ResultOK in R_ResultOK rather than as a
// return value. The box has no parent, so it also works while the frame is hidden in the tray.
void BaseWnd::ShowQuitConfirm()
{
    auto* box = new UIMessageBox(nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose, true);
    connect(box, &UIMessageBox::S_ResultOK, this, &BaseWnd::R_ResultOK);
    box->setWindowTitle(QStringLiteral("提示"));
    box->SetContent(QStringLiteral("确定退出当前系统。"));
    // The box deletes itself when exec returns (delete-on-close): no later use of it.
    box->exec();
}

// Removes the tray icon before announcing the quit, so it does not linger during shutdown. The
// frame itself ends nothing; that is left to whoever listens to S_DoQuit.
void BaseWnd::R_ResultOK(bool isOK)
{
    if (!isOK)
        return;
    DeleteTrayIcon();
    emit S_DoQuit();
}

// ---- header band and status bar ----

QLabel* BaseWnd::Label(const QString& objectName) const
{
    // Null when no label has that name, which includes labels of the band or status bar before
    // those are built.
    return findChild<QLabel*>(objectName);
}

// Queues or shows the bar and fills in the user and version. A missing user record leaves those
// labels empty, and the counters start at 0 until the update methods bring real values.
void BaseWnd::FillStatusBar()
{
    Ui::BaseWndStatusBarClass* bar = StatusBar();
    ShowPart(m_statusPanel);
    const UIUserInfo* user = WindowDb()->UserInfoService()->UserInfo();
    UIPlainText::Set(bar->m_lCompanyID, user ? user->CompanyId() : QString());
    bar->m_lversion->setText(WindowDb()->SystemConfigService()->GetCurrentVersion());
    UIPlainText::Set(bar->m_lLoginName, user ? user->UserId() : QString());
    UIPlainText::Set(bar->m_lUserName, user ? user->RealName() : QString());
    const QString zero = QStringLiteral("0");
    bar->m_lTodayVisitorNumber->setText(zero);
    bar->m_lCurrentVisitorCount->setText(zero);
    bar->m_lCurrentChatCount->setText(zero);
    bar->m_lQueueCount->setText(zero);
}

void BaseWnd::InitMenuButtons()
{
    Ui::BaseWndHeaderBandClass* band = HeaderBand();
    ShowPart(m_bandPanel);
    UIMenuButton* state = band->m_stateBtn;
    state->SetMainBtnStyleSheet(QStringLiteral(
        "QToolButton{border-image: url(:/Resources/Image/toolbtn_normal.png);color: #FFFFFF;}"
        "QToolButton:hover{border-image: url(:/Resources/Image/toolbtn_normal.png);color: #FFFFFF;}"
        "QToolButton:pressed{border-image: url(:/Resources/Image/toolbtn_normal.png);color: #FFFFFF;}"));
    state->SetInnerPanelStyleSheet(QStringLiteral("background-color: #259de2;"));
    state->SetArrawBtnVisible(false);
    connect(state, &UIMenuButton::S_MoveOnButton, this, &BaseWnd::R_MoveOnMenuButton);
    // The main button and its arrow both open the same menu.
    connect(state, &UIMenuButton::S_MainBtnClicked, this, &BaseWnd::R_OnUserStateBtnClick);
    connect(state, &UIMenuButton::S_ArrawBtnClicked, this, &BaseWnd::R_OnUserStateBtnClick);

    const UIUserInfo* user = WindowDb()->UserInfoService()->UserInfo();
    UIPlainText::Set(band->m_lUserDisplayName, user ? user->RealName() : QString());

    const UILoginData* login = WindowDb()->UserInfoService()->LoginData();
    const int loginState = login ? login->UserState() : 0;
    const QString icon = loginState == 1 ? kBusyIcon : loginState == 2 ? kLeaveIcon : kOnlineIcon;
    state->SetMainBtnIconText(icon, QString(), Qt::ToolButtonIconOnly);

    // The frame owns the state menu, so an old one would otherwise stay until the frame is
    // destroyed.
    delete m_stateMenu;
    m_stateMenu = new QMenu(this);
    const char* slot = SLOT(R_OnStateMenuClicked());
    AddKeyedAction(m_stateMenu, kOnlineIcon, QStringLiteral("上线"), QStringLiteral("online"), slot);
    AddKeyedAction(m_stateMenu, kBusyIcon, QStringLiteral("忙碌"), QStringLiteral("buzy"), slot);
    AddKeyedAction(m_stateMenu, kLeaveIcon, QStringLiteral("离开"), QStringLiteral("leave"), slot);
    AddKeyedAction(m_stateMenu, QString(), QStringLiteral("退出"), QStringLiteral("quit"), slot);
    state->SetMenu(m_stateMenu);
}

void BaseWnd::R_OnUserStateBtnClick()
{
    HeaderBand()->m_stateBtn->ShowMenu();
}

// Works on whichever menu button sent the signal. The colour is the same in both cases; only its
// opacity switches between full and none.
void BaseWnd::R_MoveOnMenuButton(bool isOn)
{
    if (auto* button = qobject_cast<UIMenuButton*>(sender()))
        button->SetBkPanelStyleSheet(isOn ? QStringLiteral("background-color: rgba(0, 170, 255, 255);")
                                          : QStringLiteral("background-color: rgba(0, 170, 255, 0);"));
}

// Handles the same presence and quit keys as the tray menu, but has no entry for opening the
// window.
void BaseWnd::R_OnStateMenuClicked()
{
    const QString key = MenuActionKey(sender());
    if (key == QLatin1String("quit"))
        ShowQuitConfirm();
    else if (!key.isEmpty())
        emit S_DoSetState(UtilsHelper::GetPresenceStatusByString(key));
}

void BaseWnd::SetPresenceIcon(EPRESENCESTATUS state)
{
    QString icon;
    QString tray;
    switch (state) {
    case E_PRESENCE_ONLINE: icon = kOnlineIcon; tray = kTrayOnline; break;
    case E_PRESENCE_BUSY: icon = kBusyIcon; tray = kTrayBusy; break;
    case E_PRESENCE_LEAVE: icon = kLeaveIcon; tray = kTrayLeave; break;
    // An unknown presence returns before anything is stored, so the recorded state and the icons
    // stay in step.
    default: return;
    }
    m_presence = state;
    HeaderBand()->m_stateBtn->SetMainBtnIconText(icon, QString(), Qt::ToolButtonIconOnly);
    // Kept even while there is no tray icon to change.
    m_trayIconFile = tray;
    if (m_trayIcon)
        m_trayIcon->setIcon(QIcon(tray));
}

// Takes the day's count from the company settings and raises the label if it is behind: "12"
// replaces a shown 5. Text that is not a number counts as 0 and leaves the label as it is.
void BaseWnd::UpdateTodayVisitorNumber()
{
    const CommInfo* company = WindowDb()->PersonalConfigService()->GetCompanyInfoSetting();
    if (!company)
        return;
    const QString text = company->GetValueByKey(QStringLiteral("viewCount"));
    bool ok = false;
    const int count = text.toInt(&ok);
    m_todayVisitCount = ok ? count : 0;
    QLabel* today = StatusBar()->m_lTodayVisitorNumber;
    if (today->text().toInt() < m_todayVisitCount)
        today->setText(text);
}

// Counts one more visit in memory, while the current visitor number is read afresh from the
// service.
void BaseWnd::IncTodayVisitorNumber()
{
    ++m_todayVisitCount;
    Ui::BaseWndStatusBarClass* bar = StatusBar();
    bar->m_lTodayVisitorNumber->setText(QString::number(m_todayVisitCount));
    bar->m_lCurrentVisitorCount->setText(QString::number(WindowDb()->VisitorService()->GetVisitorInfoCount()));
}

void BaseWnd::UpdateQueueCount()
{
    StatusBar()->m_lQueueCount->setText(QString::number(WindowDb()->WaitVisitorInfoService()->GetQueueVisitorCount()));
}

void BaseWnd::UpdateChatCount()
{
    DbUiConversationService* chats = WindowDb()->ConversationService();
    // Shows the two sizes side by side, so 3 and 10 read "3/10".
    StatusBar()->m_lCurrentChatCount->setText(
        QStringLiteral("%1/%2").arg(chats->GetChatSize()).arg(chats->GetALLCacheChatSize()));
}

// __FILE__ expands to this source file, so the line passed in should be a __LINE__ from here as
// well.
void BaseWnd::Log(int line, const QString& message)
{
    LogHelper::GetInstance()->WriteLog(QStringLiteral(__FILE__), line, message);
}

// The setting holds a path in which %1 stands for the program's directory: "%1/off.wav" under
// /opt/app becomes "/opt/app/off.wav". An empty setting means no sound.
void BaseWnd::PlayConnectionSound(const QString& settingKey, const QString& type)
{
    IUIController* controller = UISingleton<IUIController>::GetInstance();
    QString path = controller->GetConfigValue(settingKey, QString());
    if (path.isEmpty())
        return;
    path.replace(QLatin1String("%1"), UtilsHelper::GetAppDirPath());
    controller->PlaySound(type, path);
}

// Acts on changes only, with the tip's own flag as the previous state. Calls with true, true,
// false show the tip and play the offline sound, then just log, then hide the tip and play the
// online sound.
void BaseWnd::SetDisconnectState(bool disconnected)
{
    m_disconnected = disconnected;
    QLabel* tip = StatusBar()->m_disconnetTip;
    // isHidden() reads the tip's own flag. isVisible() would also be false while the status bar or
    // the frame is hidden, and each repeated call would then play the sound again.
    const bool shown = !tip->isHidden();
    if (disconnected) {
        Log(__LINE__, QStringLiteral("isDisconnect is true;"));
        if (shown) {
            Log(__LINE__, QStringLiteral("ui.m_disconnetTip->isVisible() is true;"));
            return;
        }
        Log(__LINE__, QStringLiteral("ui.m_disconnetTip->isVisible() is false;"));
        tip->show();
        PlayConnectionSound(QStringLiteral("offlinevoiceFileName"), QStringLiteral("offlinevoice"));
        return;
    }
    Log(__LINE__, QStringLiteral("isDisconnect is false;"));
    if (!shown) {
        Log(__LINE__, QStringLiteral("ui.m_disconnetTip->isVisible() is false;"));
        return;
    }
    Log(__LINE__, QStringLiteral("ui.m_disconnetTip->isVisible() is true;"));
    tip->hide();
    PlayConnectionSound(QStringLiteral("onlinevoiceFileName"), QStringLiteral("onlinevoice"));
}

// Asks without building the status bar; a bar not made yet counts as no tip.
bool BaseWnd::IsDisconnectTipShown() const
{
    return m_statusBar && !m_statusBar->m_disconnetTip->isHidden();
}

// Removes the tip without a sound and leaves m_disconnected as it was. The next
// SetDisconnectState(true) shows the tip and plays the offline sound again.
void BaseWnd::HideDisconnectTip()
{
    if (m_statusBar && !m_statusBar->m_disconnetTip->isHidden())
        m_statusBar->m_disconnetTip->hide();
}

// Updates both the button and the tip picture but does not show them; HeaderBand creates both
// hidden.
void BaseWnd::SetRobotState(bool on)
{
    m_robotOn = on;
    Ui::BaseWndHeaderBandClass* band = HeaderBand();
    band->m_robotStateBtn->SetMainBtnIconText(
        on ? QStringLiteral(":/Resources/Image/robot_online.png") : QStringLiteral(":/Resources/Image/robot_offline.png"),
        QString(), Qt::ToolButtonIconOnly);
    band->m_robotStateTip->setStyleSheet(on ? QStringLiteral("image: url(:/Resources/Image/robot_online.png);")
                                            : QStringLiteral("image: url(:/Resources/Image/robot_offline.png);"));
}
