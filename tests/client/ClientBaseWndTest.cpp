#include "TestSupport.h"
#include "BaseWnd.h"
#include "CommonSignalController.h"
#include "UIAddCommonWord.h"
#include "UIMessageTip.h"
#include "UIOrderInfoWnd.h"
#include "UIOwnedWindows.h"

#include "FakeWindowControl.h"
#include "HotKeyEvent.h"
#include "IGlobalHotKey.h"
#include "ScopedPlatformInstance.h"
#include "TvTestTime.h"

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

// A content that says when it is done, as the client's pop-up contents do.
class ClosingContent : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    void Finish() { emit S_Closed(); }
signals:
    void S_Closed();
};

namespace {

TEST(ClientBaseWnd, FrameTakesTheContentsSizeWhenSet)
{
    auto* frame = new BaseWnd();
    auto* content = new ClosingContent();
    content->resize(400, 300);
    frame->SetContentWidget(content);
    EXPECT_EQ(frame->size(), QSize(400, 300));
    EXPECT_EQ(frame->minimumSize(), QSize(400, 300));
    EXPECT_EQ(frame->maximumSize(), QSize(400, 300));

    content->resize(600, 500);
    EXPECT_EQ(frame->size(), QSize(400, 300)) << "later resizes of the content leave the frame alone";
    delete frame;
}

TEST(ClientBaseWnd, CentrePositionIsThirtyPixelsAboveTheMiddle)
{
    EXPECT_EQ(BaseWnd::CenterPosition(QSize(1920, 1080), QSize(400, 300)), QPoint(760, 375));
    EXPECT_EQ(BaseWnd::CenterPosition(QSize(1025, 769), QSize(400, 300)), QPoint(312, 219));
}

TEST(ClientBaseWnd, CenterShowShowsTheFrameCentredOnTheDesktop)
{
    QPointer<BaseWnd> frame = new BaseWnd();
    auto* content = new ClosingContent();
    content->resize(300, 200);
    frame->SetContentWidget(content);
    frame->SetTitle(QStringLiteral("提示"));
    frame->CenterShow();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("提示"));
    EXPECT_EQ(frame->pos(), BaseWnd::CenterPosition(QApplication::desktop()->size(), QSize(300, 200)));
    delete frame;
}

TEST(ClientBaseWnd, PopupClosesAndDeletesItselfWithItsContent)
{
    QPointer<BaseWnd> frame = new BaseWnd();
    QPointer<ClosingContent> content = new ClosingContent();
    content->resize(200, 100);
    frame->SetContentWidget(content);
    frame->SetApplicationModal();
    frame->CenterShow();
    EXPECT_EQ(frame->windowModality(), Qt::ApplicationModal);

    content->Finish();
    TestSupport::RunDeferredDeletes();
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(content.isNull());
}

// Without a window manager the frame draws its title and close button itself.
TEST(ClientBaseWnd, PopupWithoutWindowManagerGetsItsOwnCloseButton)
{
    for (const bool manager : {true, false}) {
        FakeWindowControl windows;
        windows.SetHasWindowManager(manager);
        IWindowControl* before = IWindowControl::SetInstance(&windows);
        QPointer<BaseWnd> frame = new BaseWnd();
        auto* content = new ClosingContent();
        content->resize(300, 200);
        frame->SetContentWidget(content);
        frame->SetTitle(QStringLiteral("个人设置"));
        frame->CenterShow();
        IWindowControl::SetInstance(before);
        auto* close = frame->findChild<QPushButton*>(QStringLiteral("m_closeBtn"));
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->isVisible(), !manager);
        EXPECT_EQ(content->height(), 200) << "the title bar comes on top of the content";
        if (manager) {
            delete frame;
            continue;
        }
        QTest::mouseClick(close, Qt::LeftButton);
        TestSupport::RunDeferredDeletes();
        EXPECT_TRUE(frame.isNull());
    }
}

// Without a window manager the login frame, which has no header of its own,
// gets the title bar with a close button as the pop-ups do; the main frames
// keep their own header. A drag on the bar moves the window and a press on
// its close button does not.
TEST(ClientBaseWnd, OwnTitleBarWithoutWindowManagerClosesAndMovesTheFrame)
{
    struct Case
    {
        const char* name;
        bool tray;
        bool mainVariant;
        bool bar;
    };
    const Case cases[] = {
        {"pop-up", false, false, true},
        {"login frame", true, false, true},
        {"main frame", true, true, false},
    };
    FakeWindowControl windows;
    windows.SetHasWindowManager(false);
    IWindowControl* before = IWindowControl::SetInstance(&windows);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<BaseWnd> frame = new BaseWnd();
        auto* content = new ClosingContent();
        content->resize(300, 200);
        frame->SetContentWidget(content);
        frame->SetTitle(QStringLiteral("登录"));
        if (c.tray)
            frame->CreateTrayIcon(c.mainVariant);
        frame->CenterShow();
        auto* close = frame->findChild<QPushButton*>(QStringLiteral("m_closeBtn"));
        auto* bar = frame->findChild<QWidget*>(QStringLiteral("m_titlePanel"));
        ASSERT_TRUE(close && bar);
        EXPECT_EQ(bar->isVisible(), c.bar);
        EXPECT_EQ(close->isVisible(), c.bar);
        if (!c.bar) {
            delete frame;
            continue;
        }
        const QPoint start = frame->pos();
        const QPoint grab = bar->mapToGlobal(QPoint(20, bar->height() / 2));
        auto send = [&](QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons) {
            QMouseEvent event(type, bar->mapFromGlobal(global), global,
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(bar, &event);
        };
        send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
        send(QEvent::MouseMove, grab + QPoint(40, 25), Qt::LeftButton);
        send(QEvent::MouseMove, grab + QPoint(70, 35), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, grab + QPoint(70, 35), Qt::NoButton);
        EXPECT_EQ(frame->pos(), start + QPoint(70, 35));
        send(QEvent::MouseMove, grab + QPoint(200, 200), Qt::NoButton);
        EXPECT_EQ(frame->pos(), start + QPoint(70, 35)) << "only a held button drags";

        QTest::mouseClick(close, Qt::LeftButton);
        TestSupport::RunDeferredDeletes();
        EXPECT_TRUE(frame.isNull() || !frame->isVisible());
        delete frame;
    }
    IWindowControl::SetInstance(before);
}

// Escape in a pop-up does what its 取消 does, or closes it when it has none;
// the login and the main frame stay.
TEST(ClientBaseWnd, EscapeLeavesAPopupByItsCancel)
{
    QPointer<BaseWnd> frame = new BaseWnd();
    auto* content = new ClosingContent();
    auto* cancel = new QToolButton(content);
    cancel->setText(QStringLiteral("取消"));
    QObject::connect(cancel, &QToolButton::clicked, content, &ClosingContent::Finish);
    QSignalSpy cancelled(cancel, &QToolButton::clicked);
    frame->SetContentWidget(content);
    frame->CenterShow();
    QTest::keyClick(frame, Qt::Key_Escape);
    TestSupport::RunDeferredDeletes();
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_TRUE(frame.isNull());

    QPointer<BaseWnd> plain = new BaseWnd();
    plain->SetContentWidget(new QWidget());
    plain->CenterShow();
    QTest::keyClick(plain, Qt::Key_Escape);
    TestSupport::RunDeferredDeletes();
    EXPECT_TRUE(plain.isNull());

    QPointer<BaseWnd> login = new BaseWnd();
    login->CreateTrayIcon(false);
    login->SetContentWidget(new QWidget());
    login->CenterShow();
    QTest::keyClick(login, Qt::Key_Escape);
    TestSupport::RunDeferredDeletes();
    ASSERT_FALSE(login.isNull());
    EXPECT_TRUE(login->isVisible());
    delete login;
}

TEST(ClientBaseWnd, MainFrameOnlyHidesWhenClosed)
{
    QPointer<BaseWnd> frame = new BaseWnd();
    auto* page = new ClosingContent();
    frame->AddContentPage(page, true);
    frame->SetDeleteOnClose(false);
    frame->show();

    page->Finish();
    TestSupport::RunDeferredDeletes();
    ASSERT_FALSE(frame.isNull());
    EXPECT_FALSE(frame->isVisible());
    delete frame;
}

// The frame is built on one turn and shown on the next: what it shows of its
// parts is styled when it shows, not on the turn that builds it.
TEST(ClientBaseWnd, PartsShownBeforeTheFrameShowWithItAndAreStyledThen)
{
    BaseWnd frame;
    frame.SetDeleteOnClose(false);
    auto* page = new QWidget;
    auto* inner = new QPushButton(QStringLiteral("发送"), page);
    auto* dropped = new QWidget;
    frame.AddContentPage(page, true);
    frame.AddContentPage(dropped, true);
    frame.HidePart(dropped);
    EXPECT_FALSE(page->testAttribute(Qt::WA_WState_Polished));
    EXPECT_FALSE(inner->testAttribute(Qt::WA_WState_Polished));

    frame.show();
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(inner->isVisible());
    EXPECT_TRUE(inner->testAttribute(Qt::WA_WState_Polished));
    EXPECT_FALSE(dropped->isVisible()) << "a part hidden again before the frame showed stays hidden";

    // Once the frame is on show, a part shows at once.
    frame.ShowPart(dropped);
    EXPECT_TRUE(dropped->isVisible());
    frame.HidePart(page);
    EXPECT_FALSE(page->isVisible());
}

// A page of nested layouts with texts, as the edition pages are.
QWidget* LaidOutPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* rows = new QWidget(page);
    auto* grid = new QGridLayout(rows);
    for (int row = 0; row < 6; ++row) {
        grid->addWidget(new QLabel(QStringLiteral("当前访问量：%1").arg(row), rows), row, 0);
        grid->addWidget(new QLabel(QStringLiteral("%1 Tovira").arg(row * 37), rows), row, 1);
    }
    column->addWidget(rows);
    // Nothing takes the focus: the frame shown last is the active one.
    auto* send = new QPushButton(QStringLiteral("发送"), page);
    send->setFocusPolicy(Qt::NoFocus);
    column->addWidget(send);
    column->addStretch();
    return page;
}

// The frame readied while hidden (laid out, its store made) shows exactly as
// a frame laid out at its show: same size, every part in the same place, the
// same picture.
TEST(ClientBaseWnd, FrameReadiedWhileHiddenShowsAsOneLaidOutAtItsShow)
{
    BaseWnd readied;
    BaseWnd direct;
    for (BaseWnd* frame : {&readied, &direct}) {
        frame->SetDeleteOnClose(false);
        frame->AddContentPage(LaidOutPage(), true);
    }
    readied.PrepareMaximizedShow();
    readied.PrepareMaximizedStore();
    EXPECT_FALSE(readied.isVisible());
    readied.ShowMaximizedInScreen();
    direct.ShowMaximizedInScreen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&readied));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&direct));
    TV_TRY_ASSERT_EQ(readied.size(), direct.size(), TvTestTime::Scaled(5000));

    const QList<QWidget*> readiedParts = readied.findChildren<QWidget*>();
    const QList<QWidget*> directParts = direct.findChildren<QWidget*>();
    ASSERT_EQ(readiedParts.size(), directParts.size());
    for (int i = 0; i < readiedParts.size(); ++i) {
        SCOPED_TRACE(readiedParts.at(i)->metaObject()->className());
        EXPECT_EQ(readiedParts.at(i)->isVisible(), directParts.at(i)->isVisible());
        EXPECT_EQ(readiedParts.at(i)->geometry(), directParts.at(i)->geometry());
    }
    EXPECT_EQ(readied.grab().toImage(), direct.grab().toImage());
}

// The hidden frame's store readied a band of rows a turn: every row of it is
// drawn, whatever the number of bands, as in one readied in one go, and the
// frame then shows as that one.
TEST(ClientBaseWnd, StoreReadiedInBandsIsWrittenInEveryRow)
{
    for (const int parts : {1, 2, 3, 7}) {
        SCOPED_TRACE(parts);
        BaseWnd banded;
        BaseWnd whole;
        for (BaseWnd* frame : {&banded, &whole}) {
            frame->SetDeleteOnClose(false);
            frame->AddContentPage(LaidOutPage(), true);
            frame->PrepareMaximizedShow();
        }
        for (int part = 0; part < parts; ++part)
            banded.PrepareMaximizedStore(part, parts);
        whole.PrepareMaximizedStore();
        const auto storeImage = [](BaseWnd& frame) {
            QBackingStore* store = frame.backingStore();
            QPaintDevice* device = store ? store->paintDevice() : nullptr;
            return device && device->devType() == QInternal::Image ? static_cast<QImage*>(device)->copy() : QImage();
        };
        const QImage written = storeImage(banded);
        ASSERT_FALSE(written.isNull());
        EXPECT_EQ(written, storeImage(whole));
        // The page's texts are in it, not only the background.
        QImage blank(written.size(), written.format());
        blank.fill(banded.palette().window().color());
        EXPECT_NE(written, blank);

        banded.ShowMaximizedInScreen();
        whole.ShowMaximizedInScreen();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&banded));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&whole));
        TV_TRY_ASSERT_EQ(banded.size(), whole.size(), TvTestTime::Scaled(5000));
        EXPECT_EQ(banded.grab().toImage(), whole.grab().toImage());
    }
}

// The store readied while hidden is the one the shown frame paints into, not
// one made anew at the first paint, also for a frame whose least size is
// wider than the screen.
TEST(ClientBaseWnd, StoreReadiedWhileHiddenIsTheOneShownFramePaints)
{
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    for (const int extraWidth : {-200, 400}) {
        SCOPED_TRACE(extraWidth);
        BaseWnd frame;
        frame.SetDeleteOnClose(false);
        QWidget* page = LaidOutPage();
        page->setMinimumWidth(screen.width() + extraWidth);
        frame.AddContentPage(page, true);
        frame.PrepareMaximizedShow();
        frame.PrepareMaximizedStore();
        QBackingStore* store = frame.backingStore();
        ASSERT_TRUE(store);
        const QSize readiedSize = store->size();
        const auto* readied = dynamic_cast<QImage*>(store->paintDevice());
        ASSERT_TRUE(readied);
        const uchar* readiedBits = readied->constBits();

        frame.ShowMaximizedInScreen();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        QCoreApplication::processEvents();
        EXPECT_EQ(frame.size(), frame.size().expandedTo(frame.minimumSize())) << "not left below its least size";
        ASSERT_EQ(frame.backingStore(), store);
        EXPECT_EQ(store->size(), readiedSize);
        const auto* painted = dynamic_cast<QImage*>(store->paintDevice());
        ASSERT_TRUE(painted);
        EXPECT_EQ(painted->constBits(), readiedBits);
    }
}

// ✕ or Alt+F4 on the main frame: hidden while the tray can bring it back;
// without a tray it is minimised instead, so the agent can still reach it.
TEST(ClientBaseWnd, MainFrameWithoutATrayIsMinimisedOnClose)
{
    QPointer<BaseWnd> frame = new BaseWnd();
    frame->AddContentPage(new ClosingContent(), true);
    frame->SetDeleteOnClose(false);
    frame->CreateTrayIcon(true);
    frame->show();
    frame->close();
    TestSupport::RunDeferredDeletes();
    ASSERT_FALSE(frame.isNull());
    if (frame->HasTrayIcon()) {
        EXPECT_FALSE(frame->isVisible());
    } else {
        EXPECT_TRUE(frame->isVisible());
        EXPECT_TRUE(frame->isMinimized());
    }
    delete frame;
}

// A window manager's iconify (or a minimise of its own) may drop the
// maximised mark: brought back, the frame is maximised as it was, and a frame
// shown normal before comes back normal.
TEST(ClientBaseWnd, MaximisedFrameComesBackMaximisedAfterAMinimise)
{
    struct Case
    {
        bool maximised;
        Qt::WindowStates minimised; // the state the minimise leaves
    };
    const Case cases[] = {{true, Qt::WindowMinimized},
                          {true, Qt::WindowMinimized | Qt::WindowMaximized},
                          {false, Qt::WindowMinimized}};
    for (const Case& c : cases) {
        BaseWnd frame;
        frame.AddContentPage(new ClosingContent(), true);
        frame.SetDeleteOnClose(false);
        if (c.maximised)
            frame.ShowMaximizedInScreen();
        else
            frame.show();
        ASSERT_EQ(frame.isMaximized(), c.maximised);
        frame.setWindowState(c.minimised);
        ASSERT_TRUE(frame.isMinimized());
        frame.slotShowWnd();
        EXPECT_FALSE(frame.isMinimized()) << c.maximised << " " << int(c.minimised);
        EXPECT_EQ(frame.isMaximized(), c.maximised) << int(c.minimised);
    }
}

TEST(ClientBaseWnd, HotKeyMessageBecomesActivateShortcut)
{
    BaseWnd frame;
    QSignalSpy shortcut(&frame, &BaseWnd::S_ActivateShortcut);
    HotKeyEvent press(1, HotKeyEvent::MakeLParam(IGlobalHotKey::ModControl | IGlobalHotKey::ModAlt, 'X'));
    EXPECT_TRUE(QCoreApplication::sendEvent(&frame, &press));

    ASSERT_EQ(shortcut.count(), 1);
    EXPECT_EQ(shortcut.at(0).at(0).toUInt(), quint32(Qt::Key_X));
    EXPECT_EQ(shortcut.at(0).at(1).toUInt(), quint32(Qt::ControlModifier | Qt::AltModifier));
}

TEST(ClientBaseWnd, PresenceChosenInTheFrameGoesOutOnTheBus)
{
    BaseWnd frame;
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    int heard = 0;
    EPRESENCESTATUS last = EPRESENCESTATUS(0);
    const auto c = QObject::connect(bus, &CommonSignalController::S_DoSetState, [&](EPRESENCESTATUS s) {
        ++heard;
        last = s;
    });
    emit frame.S_DoSetState(EPRESENCESTATUS(2));
    QObject::disconnect(c);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(last, EPRESENCESTATUS(2));
}

// A tray that starts after the client still gets the frame's icon, the login
// frame's too, without waiting for the next login.
TEST(ClientBaseWnd, ATrayStartedLaterGetsTheIcon)
{
    for (const bool mainVariant : {false, true}) {
        FakeWindowControl desktop;
        ScopedPlatformInstance<IWindowControl> useDesktop(&desktop);
        QPointer<BaseWnd> frame = new BaseWnd();
        frame->CreateTrayIcon(mainVariant);
        EXPECT_FALSE(frame->HasTrayIcon());
        desktop.SetHasSystemTray(true);
        EXPECT_TRUE(TvTestTime::WaitFor([&] { return frame->HasTrayIcon(); }, TvTestTime::Scaled(15000)));
        ASSERT_NE(frame->TrayMenu(), nullptr);
        EXPECT_EQ(frame->TrayMenu()->actions().size(), mainVariant ? 5 : 2);
        delete frame;
    }
}

// The frame's own windows that are not in a frame of their own (the work
// order, the phrase dialogs, the notice's page window) can be left: without a
// window manager they draw a title bar with a close button, and Escape
// leaves them by their 取消 or closes them.
TEST(ClientOwnedWindows, EveryOwnWindowCanBeLeftWithOrWithoutAWindowManager)
{
    QPointer<BaseWnd> frame = new BaseWnd();
    frame->SetDeleteOnClose(false);
    UIOwnedWindows::Adopt(frame);
    for (const bool manager : {true, false}) {
        SCOPED_TRACE(manager ? "window manager" : "no window manager");
        FakeWindowControl windows;
        windows.SetHasWindowManager(manager);
        IWindowControl* before = IWindowControl::SetInstance(&windows);

        QPointer<UIOrderInfoWnd> order = new UIOrderInfoWnd(nullptr);
        order->show();
        auto* bar = order->findChild<QWidget*>(QStringLiteral("UIWindowLeaveTitleBar"));
        EXPECT_EQ(bar != nullptr, !manager);
        if (bar) {
            EXPECT_TRUE(bar->isVisible());
            EXPECT_EQ(bar->width(), order->width());
            EXPECT_GE(order->findChild<QWidget*>(QStringLiteral("scrollArea"))->geometry().top(), bar->height());
            QTest::mouseClick(bar->findChild<QPushButton*>(), Qt::LeftButton);
        } else {
            QTest::keyClick(order, Qt::Key_Escape);
        }
        TestSupport::RunDeferredDeletes();
        EXPECT_TRUE(order.isNull());

        // A new phrase left by Escape hands nothing on.
        QPointer<UIAddCommonWord> phrase = new UIAddCommonWord();
        QSignalSpy added(phrase.data(), &UIAddCommonWord::S_OnAddCommonWord);
        phrase->show();
        QTest::keyClick(phrase->findChild<QLineEdit*>(QStringLiteral("m_titleLineEdit")), Qt::Key_Escape);
        TestSupport::RunDeferredDeletes();
        EXPECT_TRUE(phrase.isNull());
        EXPECT_EQ(added.count(), 0);

        // A window with a 取消 is left by it.
        QPointer<QWidget> dialog = new QWidget();
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        auto* cancel = new QToolButton(dialog);
        cancel->setText(QStringLiteral("取消"));
        QSignalSpy cancelled(cancel, &QToolButton::clicked);
        dialog->show();
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_EQ(cancelled.count(), 1);
        delete dialog;
        IWindowControl::SetInstance(before);
    }
    UIOwnedWindows::Adopt(nullptr);
    delete frame;
}

// A window opened while a notice in the screen's corner is the active one is
// centred over the notice, yet stays whole on the screen.
TEST(ClientOwnedWindows, AWindowCentredOverANoticeInTheCornerStaysOnTheScreen)
{
    QPointer<BaseWnd> frame = new BaseWnd();
    frame->SetDeleteOnClose(false);
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    frame->setGeometry(free);
    frame->show();
    UIOwnedWindows::Adopt(frame);

    auto* notice = new QWidget(nullptr, Qt::Tool);
    notice->resize(280, 120);
    notice->move(free.bottomRight() - QPoint(284, 124));
    notice->show();
    notice->activateWindow();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return QApplication::activeWindow() == notice; }));

    auto* window = new QWidget();
    window->resize(free.width() * 3 / 4, free.height() * 2 / 3);
    window->show();
    EXPECT_EQ(window->windowHandle()->transientParent(), notice->windowHandle());
    EXPECT_TRUE(free.contains(window->frameGeometry())) << "placed at " << window->frameGeometry().x() << ","
                                                        << window->frameGeometry().y();
    delete window;
    delete notice;
    UIOwnedWindows::Adopt(nullptr);
    delete frame;
}

// The window a tip shows in, among the shown ones; null when none.
QWidget* ShownTipWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->findChild<UIMessageTip*>())
            return widget;
    }
    return nullptr;
}

// A window that goes right after it showed a tip (the password dialog after
// "密码修改成功!") hands the tip to its own owner, and so on up to the frame:
// the tip stays one of the frame's windows, lifted above it with the others,
// however many of the windows between them have gone.
TEST(ClientOwnedWindows, AWindowThatGoesHandsItsWindowsToItsOwner)
{
    QPointer<BaseWnd> frame = new BaseWnd();
    frame->SetDeleteOnClose(false);
    frame->show();
    UIOwnedWindows::Adopt(frame);
    frame->activateWindow();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return QApplication::activeWindow() == frame; }));

    // The settings window, and its password dialog over it.
    QPointer<QWidget> settings = new QWidget();
    settings->setAttribute(Qt::WA_DeleteOnClose);
    settings->show();
    settings->activateWindow();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return QApplication::activeWindow() == settings; }));
    QPointer<QWidget> dialog = new QWidget();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return QApplication::activeWindow() == dialog; }));

    UIMessageTip::Show(QStringLiteral("提示"), QStringLiteral("密码修改成功!"));
    QPointer<QWidget> tip = ShownTipWindow();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->windowHandle()->transientParent(), dialog->windowHandle());

    dialog->close();
    TestSupport::RunDeferredDeletes();
    ASSERT_TRUE(dialog.isNull());
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->windowHandle()->transientParent(), settings->windowHandle());

    settings->close();
    TestSupport::RunDeferredDeletes();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->windowHandle()->transientParent(), frame->windowHandle());
    // Lifted with the frame, it is the window that holds the keys.
    UIOwnedWindows::RaiseAbove(frame);
    EXPECT_TRUE(TvTestTime::WaitFor([&] { return QApplication::activeWindow() == tip; }));
    EXPECT_TRUE(UIOwnedWindows::OwnWindowIsActive(frame));

    // The frame going to the tray keeps what it owns.
    frame->hide();
    EXPECT_EQ(tip->windowHandle()->transientParent(), frame->windowHandle());
    delete tip;
    UIOwnedWindows::Adopt(nullptr);
    delete frame;
}

} // namespace

#include "ClientBaseWndTest.moc"
