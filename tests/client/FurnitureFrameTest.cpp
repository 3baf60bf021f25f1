/*
 * Tests BaseWnd, the common window frame, from its status bar counters and disconnect tip to its
 * tray and presence menus, quit question, layout and hot key. Data enters through the DbUiService
 * stores and shows up in labels found by name; user choices leave as signals of the frame. The
 * fixture fills the stores before it creates the frame. It also replaces the sound player factory
 * with one that notes the requested paths, and message boxes are answered by a handler which
 * TearDown removes again.
 */
#include "BaseWnd.h"
#include "CommonSignalController.h"
#include "IUIController.h"
#include "IUISoundPlayer.h"
#include "UIMessageBox.h"
#include "UISingleton.h"

#include "CommInfo.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiUserInfoService.h"
#include "HotKeyEvent.h"
#include "IGlobalHotKey.h"
#include "FakeWindowControl.h"
#include "TestSupport.h"
#include "UILoginData.h"
#include "UIUserInfo.h"
#include "WindowAnswerer.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Takes the place of a real player so that no sound device is needed. The tests look only at the
// path given to the factory.
class SilentPlayer : public IUISoundPlayer
{
public:
    void Play() override {}
    void Stop() override {}
};

// Gives each test a fresh frame and a logged-in user with known ids and name, and puts the shared
// hooks back afterwards.
class FurnitureFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QSignalSpy stores signal arguments as QVariant, which needs the enum to be registered as
        // a meta type. Without it the presence values could not be read back from the spies.
        qRegisterMetaType<EPRESENCESTATUS>("EPRESENCESTATUS");
        DbUiService::Release(); // counts start from empty stores
        auto* user = new UIUserInfo;
        user->UserId(QStringLiteral("8001"));
        user->CompanyId(QStringLiteral("c42"));
        user->RealName(QStringLiteral("张三"));
        DbUiService::GetInstance()->UserInfoService()->UserInfo(user);
        auto* login = new UILoginData;
        login->UserState(1);
        DbUiService::GetInstance()->UserInfoService()->LoginData(login);
        // Each request for a player adds one entry to m_sounds, so its size counts the sounds and
        // its order shows which came first.
        UISingleton<IUIController>::GetInstance()->SetSoundPlayerFactory([this](const QString& path) {
            m_sounds << path;
            return new SilentPlayer;
        });
        m_frame = new BaseWnd;
        // TearDown deletes the frame itself; a frame that deleted itself on close would be deleted
        // twice.
        m_frame->SetDeleteOnClose(false);
    }
    void TearDown() override
    {
        // The frame goes first, while the factory and the settings it was working with are still
        // in place.
        delete m_frame;
        // The factory captures this fixture, so it must not outlive it.
        UISingleton<IUIController>::GetInstance()->SetSoundPlayerFactory(nullptr);
        AnswerWindows<UIMessageBox>(nullptr);
        // The personal settings live in a singleton; an empty set removes the sound paths that a
        // test may have stored.
        Personal()->SetUserOtherSetting(CommInfo());
    }
    static DbUiPersonalConfigService* Personal() { return DbUiService::GetInstance()->PersonalConfigService(); }
    QString Text(const char* name) const { return m_frame->Label(QLatin1String(name))->text(); }
    // Joins each caption with its action's data, as in "退出=quit", so one list comparison covers
    // the captions, the command keys and their order.
    static QStringList Keys(QMenu* menu)
    {
        QStringList keys;
        for (QAction* action : menu->actions())
            keys << action->text() + QLatin1Char('=') + action->data().toString();
        return keys;
    }
    // Finds an action by its data rather than its caption. It returns null for an unknown key, and
    // the callers use the result at once, so the key must be in the menu.
    static QAction* ActionOf(QMenu* menu, const QString& key)
    {
        for (QAction* action : menu->actions()) {
            if (action->data().toString() == key)
                return action;
        }
        return nullptr;
    }

    // As a member it is in place before SetUp runs and is destroyed only after TearDown.
    TestSupport::ScopedHome m_home;
    // Owned by the fixture: created in SetUp and deleted in TearDown.
    BaseWnd* m_frame = nullptr;
    QStringList m_sounds;
};

TEST_F(FurnitureFrame, StatusBarStartsAtZeroAndCountsVisitorEvents)
{
    m_frame->FillStatusBar();
    EXPECT_EQ(Text("m_lCompanyID"), QStringLiteral("c42"));
    EXPECT_EQ(Text("m_lLoginName"), QStringLiteral("8001"));
    EXPECT_EQ(Text("m_lUserName"), QStringLiteral("张三"));
    EXPECT_EQ(Text("m_lTodayVisitorNumber"), QStringLiteral("0"));
    EXPECT_EQ(Text("m_lCurrentChatCount"), QStringLiteral("0"));

    CommInfo company;
    company.SetValueByKey(QStringLiteral("viewCount"), QStringLiteral("10"));
    Personal()->SetCompanyInfoSetting(company);
    m_frame->UpdateTodayVisitorNumber();
    EXPECT_EQ(Text("m_lTodayVisitorNumber"), QStringLiteral("10"));
    // Increments count up from the server's number: 10 and two visitors give 12.
    m_frame->IncTodayVisitorNumber();
    m_frame->IncTodayVisitorNumber();
    EXPECT_EQ(Text("m_lTodayVisitorNumber"), QStringLiteral("12"));

    // A smaller server count leaves the larger number shown, but counting restarts from it.
    company.SetValueByKey(QStringLiteral("viewCount"), QStringLiteral("5"));
    Personal()->SetCompanyInfoSetting(company);
    // The label keeps the larger of the two numbers, so 12 stays on show although the server now
    // says 5.
    m_frame->UpdateTodayVisitorNumber();
    EXPECT_EQ(Text("m_lTodayVisitorNumber"), QStringLiteral("12"));
    // The counter behind the label was set to 5 all the same. The next visitor makes it 6, and an
    // increment writes its result even when that is below the 12 on show.
    m_frame->IncTodayVisitorNumber();
    EXPECT_EQ(Text("m_lTodayVisitorNumber"), QStringLiteral("6"));

    // The label starts as a plain "0" and becomes a pair of numbers with the first update.
    m_frame->UpdateChatCount();
    EXPECT_EQ(Text("m_lCurrentChatCount"), QStringLiteral("0/0"));
}

TEST_F(FurnitureFrame, DisconnectTipPlaysEachSoundOnceAndMessagesHideItSilently)
{
    CommInfo setting;
    // The stored path has a %1 in front, which must be filled in before the player factory sees
    // it. The checks below look for the rest of the path and for the absence of %1.
    setting.SetValueByKey(QStringLiteral("offlinevoiceFileName"), QStringLiteral("%1/sound/offline.wav"));
    setting.SetValueByKey(QStringLiteral("onlinevoiceFileName"), QStringLiteral("%1/sound/online.wav"));
    Personal()->SetUserOtherSetting(setting);

    m_frame->SetDisconnectState(false); // tip hidden: no sound
    EXPECT_TRUE(m_sounds.isEmpty());
    m_frame->SetDisconnectState(true);
    // The tip is already on show, so repeating the state must not play the sound again.
    m_frame->SetDisconnectState(true);
    ASSERT_EQ(m_sounds.size(), 1);
    EXPECT_TRUE(m_sounds.at(0).endsWith(QStringLiteral("/sound/offline.wav")));
    EXPECT_FALSE(m_sounds.at(0).contains(QStringLiteral("%1")));
    EXPECT_TRUE(m_frame->IsDisconnectTipShown());

    m_frame->HideDisconnectTip();
    EXPECT_FALSE(m_frame->IsDisconnectTipShown());
    // The tip was hidden by hand, so there is nothing left to take down and reconnecting makes no
    // sound. The sound is tied to the tip changing, not to the state passed in.
    m_frame->SetDisconnectState(false);
    EXPECT_EQ(m_sounds.size(), 1);

    // A full cycle adds an offline and an online sound to the one already noted, which makes
    // three, with the online sound at index 2.
    m_frame->SetDisconnectState(true);
    m_frame->SetDisconnectState(false);
    ASSERT_EQ(m_sounds.size(), 3);
    EXPECT_TRUE(m_sounds.at(2).endsWith(QStringLiteral("/sound/online.wav")));
}

TEST_F(FurnitureFrame, TrayMenusOfBothVariantsAndPresenceRoundTrip)
{
    // The short variant has only open and quit; the long one puts the three presence states
    // between them.
    EXPECT_EQ(Keys(m_frame->BuildTrayMenu(false)), (QStringList{"打开主窗口=OpenMainWnd", "退出=quit"}));
    QMenu* menu = m_frame->BuildTrayMenu(true);
    EXPECT_EQ(Keys(menu), (QStringList{"打开主窗口=OpenMainWnd", "上线=online", "忙碌=buzy", "离开=leave", "退出=quit"}));

    QSignalSpy states(m_frame, &BaseWnd::S_DoSetState);
    // The key is spelt "buzy" in the menu data and has to be matched in that spelling.
    ActionOf(menu, QStringLiteral("buzy"))->trigger();
    ASSERT_EQ(states.count(), 1);
    EXPECT_EQ(states.at(0).at(0).value<EPRESENCESTATUS>(), E_PRESENCE_BUSY);
    // The choice comes back through the bus and changes the tray image.
    EXPECT_EQ(m_frame->TrayIconFile(), QStringLiteral(":/Resources/Image/vantel_busy.png"));
    // Offline leaves both the tray image and the remembered presence as they were, so busy is
    // still reported afterwards.
    m_frame->SetPresenceIcon(E_PRESENCE_OFFLINE);
    EXPECT_EQ(m_frame->TrayIconFile(), QStringLiteral(":/Resources/Image/vantel_busy.png"));
    EXPECT_EQ(m_frame->PresenceIcon(), E_PRESENCE_BUSY);
}

TEST_F(FurnitureFrame, PresenceMenuSetsStateAndQuitOnlyConfirms)
{
    m_frame->InitMenuButtons();
    QMenu* menu = m_frame->StateMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(Keys(menu), (QStringList{"上线=online", "忙碌=buzy", "离开=leave", "退出=quit"}));
    EXPECT_EQ(m_frame->Label(QStringLiteral("m_lUserDisplayName"))->text(), QStringLiteral("张三"));

    QSignalSpy states(m_frame, &BaseWnd::S_DoSetState);
    QSignalSpy quits(m_frame, &BaseWnd::S_DoQuit);
    QStringList asked;
    bool answer = false;
    // The handler reads answer by reference, so the same handler first refuses and later confirms.
    // It also refers to locals of this test, and TearDown removes it before another test can show
    // a box.
    AnswerWindows<UIMessageBox>([&](UIMessageBox* box) {
        asked << box->windowTitle() + QLatin1Char('|') + box->Content();
        answer ? box->R_OKClicked() : box->R_CancelClicked();
    });
    ActionOf(menu, QStringLiteral("quit"))->trigger();
    // The question was cancelled, so no quit signal may have been sent.
    EXPECT_EQ(quits.count(), 0);
    answer = true;
    bool trayGoneFirst = false;
    // Looks at the tray icon at the moment the signal is emitted. A check after trigger() could
    // not tell whether the icon went before or after the signal.
    QObject::connect(m_frame, &BaseWnd::S_DoQuit, [&] { trayGoneFirst = !m_frame->HasTrayIcon(); });
    ActionOf(menu, QStringLiteral("quit"))->trigger();
    EXPECT_EQ(quits.count(), 1);
    EXPECT_TRUE(trayGoneFirst);
    EXPECT_EQ(asked, (QStringList{"提示|确定退出当前系统。", "提示|确定退出当前系统。"}));
    // The quit entry shares the menu with the presence states but must not be sent as one of them.
    EXPECT_EQ(states.count(), 0);

    ActionOf(menu, QStringLiteral("leave"))->trigger();
    ASSERT_EQ(states.count(), 1);
    EXPECT_EQ(states.at(0).at(0).value<EPRESENCESTATUS>(), E_PRESENCE_LEAVE);
}

// The quit question can be left as every window can: without a window
// manager it draws its own title bar, with its title and a close button that
// answers nothing; with one, the manager's title bar is its.
TEST_F(FurnitureFrame, QuitQuestionHasATitleBarAndCloseButtonWithOrWithoutAWindowManager)
{
    QSignalSpy quits(m_frame, &BaseWnd::S_DoQuit);
    for (const bool manager : {true, false}) {
        SCOPED_TRACE(manager ? "window manager" : "no window manager");
        FakeWindowControl windows;
        windows.SetHasWindowManager(manager);
        // The fake lives for one round of the loop only. The previous control is kept and put back
        // at the end of the round, before the fake is destroyed.
        IWindowControl* before = IWindowControl::SetInstance(&windows);
        QString title;
        bool closedByItsButton = false;
        AnswerWindows<UIMessageBox>([&](UIMessageBox* box) {
            // Under a window manager the box has no bar of its own. The handler then leaves title
            // empty and closedByItsButton false, which is what the checks after the call expect
            // for that round.
            QWidget* bar = box->findChild<QWidget*>(QStringLiteral("UIWindowLeaveTitleBar"));
            if (!bar)
                return;
            for (QLabel* label : bar->findChildren<QLabel*>())
                title += label->text();
            // The box's own form lies below the bar, its buttons whole.
            EXPECT_GE(box->findChild<QWidget*>(QStringLiteral("widget_2"))->geometry().top(), bar->height());
            EXPECT_LE(box->findChild<QWidget*>(QStringLiteral("widget"))->geometry().bottom(), box->height());
            // The bar is expected to hold the close button as its push button. Visibility is read
            // straight after the click, since the mouse event is handled before mouseClick
            // returns.
            QTest::mouseClick(bar->findChild<QPushButton*>(), Qt::LeftButton);
            closedByItsButton = !box->isVisible();
        });
        m_frame->ShowQuitConfirm();
        EXPECT_EQ(title, manager ? QString() : QStringLiteral("提示"));
        EXPECT_EQ(closedByItsButton, !manager);
        IWindowControl::SetInstance(before);
    }
    // Neither round may count as a confirmed quit; closing the question is not an answer to it.
    EXPECT_EQ(quits.count(), 0);
}

// The login frame and the pop-ups are built without the header band and the
// status bar; the main frame of editions 1 to 3 shows both, above and below
// its page, and edition 4's main frame (presence and robot state set, never
// filled) shows neither.
TEST_F(FurnitureFrame, OnlyTheStandardMainFrameShowsItsHeaderBandAndStatusBar)
{
    // Looks a part up by object name and gives null if the frame never created it, so "not built"
    // and "built but hidden" can be told apart.
    const auto part = [](BaseWnd* frame, const char* name) { return frame->findChild<QWidget*>(QLatin1String(name)); };
    auto* form = new QWidget;
    form->resize(320, 240);
    m_frame->SetContentWidget(form);
    m_frame->CreateTrayIcon(false);
    m_frame->show();
    EXPECT_EQ(part(m_frame, "m_titleWidget"), nullptr);
    EXPECT_EQ(part(m_frame, "m_bottomPanel"), nullptr);
    EXPECT_FALSE(m_frame->IsDisconnectTipShown());

    // This frame gets a presence and a robot state but no FillStatusBar and no InitMenuButtons.
    // Setting those two states must not bring up the band or the bar.
    BaseWnd edition4;
    edition4.SetDeleteOnClose(false);
    edition4.SetPresenceIcon(E_PRESENCE_BUSY);
    edition4.SetRobotState(true);
    edition4.AddContentPage(new QWidget, true);
    edition4.show();
    for (const char* name : {"m_titleWidget", "m_bottomPanel"}) {
        QWidget* shown = part(&edition4, name);
        // Either way of not showing a part is accepted here, missing or hidden, while the frame
        // above has to lack both parts altogether.
        EXPECT_TRUE(!shown || !shown->isVisible()) << name;
    }
    EXPECT_EQ(edition4.PresenceIcon(), E_PRESENCE_BUSY);
    EXPECT_TRUE(edition4.RobotState());

    BaseWnd standard;
    standard.SetDeleteOnClose(false);
    standard.FillStatusBar();
    standard.InitMenuButtons();
    standard.SetPresenceIcon(E_PRESENCE_ONLINE);
    standard.SetRobotState(false);
    auto* page = new QWidget;
    // Gives the page a real extent, so that the positions of band, content and bar can be compared
    // meaningfully.
    page->setMinimumSize(400, 300);
    standard.AddContentPage(page, true);
    standard.show();
    QWidget* band = part(&standard, "m_titleWidget");
    QWidget* bar = part(&standard, "m_bottomPanel");
    ASSERT_TRUE(band && bar);
    EXPECT_TRUE(band->isVisible());
    EXPECT_TRUE(bar->isVisible());
    const QRect content = standard.ContentPanel()->geometry();
    // The band must end above the content and the bar must begin below it, so neither covers the
    // page.
    EXPECT_LE(band->geometry().bottom(), content.top());
    EXPECT_GE(bar->geometry().top(), content.bottom());
    EXPECT_EQ(band->height(), 22);
    EXPECT_EQ(bar->height(), 30);
    const auto text = [&standard](const char* name) { return standard.Label(QLatin1String(name))->text(); };
    EXPECT_EQ(text("m_lUserDisplayName"), QStringLiteral("张三"));
    EXPECT_EQ(text("m_lCompanyID"), QStringLiteral("c42"));
    EXPECT_EQ(text("m_lLoginName"), QStringLiteral("8001"));
    EXPECT_EQ(text("m_lUserName"), QStringLiteral("张三"));
    // The expected text is read from the service, so a new version number does not break the test.
    EXPECT_EQ(text("m_lversion"), DbUiService::GetInstance()->SystemConfigService()->GetCurrentVersion());
    for (const char* counter : {"m_lTodayVisitorNumber", "m_lCurrentVisitorCount", "m_lCurrentChatCount", "m_lQueueCount"})
        EXPECT_EQ(text(counter), QStringLiteral("0")) << counter;
    EXPECT_EQ(standard.Label(QStringLiteral("capVersion"))->text(), QStringLiteral("版本号："));
    // No server number has been set in this test, so counting starts from zero and the first
    // visitor gives 1.
    standard.IncTodayVisitorNumber();
    EXPECT_EQ(text("m_lTodayVisitorNumber"), QStringLiteral("1"));
    standard.SetDisconnectState(true);
    EXPECT_TRUE(standard.Label(QStringLiteral("m_disconnetTip"))->isVisible());
}

TEST_F(FurnitureFrame, HotKeyMessageGivesCtrlAltX)
{
    QSignalSpy shortcuts(m_frame, &BaseWnd::S_ActivateShortcut);
    // The event packs modifiers and key into one value, as a native hot key message does. 0x58 is
    // the value of Qt::Key_X, so the key passes through unchanged, while the modifiers must be
    // translated into Qt's own flags.
    HotKeyEvent event(1, HotKeyEvent::MakeLParam(IGlobalHotKey::ModControl | IGlobalHotKey::ModAlt, 0x58));
    // sendEvent delivers the event before it returns, so the spy can be read without waiting and
    // the event may live on the stack.
    QCoreApplication::sendEvent(m_frame, &event);
    ASSERT_EQ(shortcuts.count(), 1);
    EXPECT_EQ(shortcuts.at(0).at(0).toUInt(), quint32(Qt::Key_X));
    EXPECT_EQ(shortcuts.at(0).at(1).toUInt(), quint32(Qt::ControlModifier | Qt::AltModifier));
}

} // namespace
