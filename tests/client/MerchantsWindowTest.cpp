// The merchants main window: navigation, counters, the chat-list menu, the
// 'more' pop-ups, the user-info and portrait panels and the screen lock.
#include "PagesTestSupport.h"

#include "GlobalConfig.h"
#include "LoginTestSupport.h"

#include "CommonSignalController.h"
#include "DbUiSystemConfigService.h"
#include "MerchantsEditionMainWnd.h"
#include "UICommonDataModel.h"
#include "UIMainController.h"
#include "UISystemTipData.h"
#include "UIWSChatTreeModel.h"
#include "DbUiCommonWordService.h"
#include "UICommonWordInfo.h"
#include "UICommonWordTreeModel.h"
#include "UIWSCommonWordTreePanel.h"
#include "IUIObserver.h"
#include "MCommonWordData.h"
#include "ObserverCommands.h"
#include "ViewModelsTestSupport.h"
#include "SwitchButton.h"
#include "UILockWnd.h"
#include "UIChatInfo.h"
#include "UIDeferredBuilder.h"
#include "UIWSMonitorChatWidget.h"
#include "UILaterTurns.h"
#include "UIFontWidgetPanel.h"
#include "UIVisitorInfo.h"
#include "UIWSMonitorChatTableModel.h"
#include "UIWSMonitorVisitorTableModel.h"
#include "WebPageAddress.h"
#include "TvTestTime.h"
#include "UILoginData.h"
#include "UIPictureWidgetPanel.h"
#include "UIUserInfoWidgetPanel.h"
#include "UIWSMoreInfoWnd.h"
#include "UIWsMoreWnd.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QLayout>
#include <QStackedWidget>
#include <QTableView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using TabChange = QPair<int, int>;

// The window's widgets the tests touch, found by their object names.
struct WindowParts
{
    // Looks up each member once, under an object name equal to the member's own name. The pointers
    // are borrowed from the window, so a WindowParts must not be used after that window is gone.
    explicit WindowParts(QWidget* wnd)
        : m_chatBtn(Find<SwitchButton>(wnd, "m_chatBtn"))
        , m_monitorVisitorBtn(Find<SwitchButton>(wnd, "m_monitorVisitorBtn"))
        , m_monitorCustomerBtn(Find<SwitchButton>(wnd, "m_monitorCustomerBtn"))
        , m_monitorChatBtn(Find<SwitchButton>(wnd, "m_monitorChatBtn"))
        , m_recentListBtn(Find<SwitchButton>(wnd, "m_recentListBtn"))
        , m_stackedWidget(Find<QStackedWidget>(wnd, "m_stackedWidget"))
        , m_chatStackedWidget(Find<QStackedWidget>(wnd, "m_chatStackedWidget"))
        , m_bottomStackedWidget(Find<QStackedWidget>(wnd, "m_bottomStackedWidget"))
        , m_chatNumberLabel(Find<QLabel>(wnd, "m_chatNumberLabel"))
        , m_waitNumberLabel(Find<QLabel>(wnd, "m_waitNumberLabel"))
        , m_visitorNumberLabel(Find<QLabel>(wnd, "m_visitorNumberLabel"))
        , m_customerNumberLabel(Find<QLabel>(wnd, "m_customerNumberLabel"))
        , m_customer_userInfoWidget(Find<UIUserInfoWidgetPanel>(wnd, "m_customer_userInfoWidget"))
    {
    }
    // Searches all descendants of the window, not just its direct children. A widget that has the
    // name but another type counts as missing.
    template <class T>
    static T* Find(QWidget* wnd, const char* name)
    {
        T* found = wnd->findChild<T*>(QString::fromLatin1(name));
        // The expectation marks the test as failed but lets it run on, so a null pointer can still
        // be returned and stored in the member.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    SwitchButton* m_chatBtn;
    SwitchButton* m_monitorVisitorBtn;
    SwitchButton* m_monitorCustomerBtn;
    SwitchButton* m_monitorChatBtn;
    SwitchButton* m_recentListBtn;
    QStackedWidget* m_stackedWidget;
    QStackedWidget* m_chatStackedWidget;
    QStackedWidget* m_bottomStackedWidget;
    QLabel* m_chatNumberLabel;
    QLabel* m_waitNumberLabel;
    QLabel* m_visitorNumberLabel;
    QLabel* m_customerNumberLabel;
    UIUserInfoWidgetPanel* m_customer_userInfoWidget;
};

// Base for the window tests. Each test makes its own window, but the models and controllers behind
// it are singletons that outlive it, which is why several tests put shared state back before they
// end.
class MerchantsWindow : public PagesTest::PagesFixture
{
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        // Must run before a test creates a QSignalSpy on a tab signal: the spy can record an enum
        // argument only once its type is known to the meta-object system.
        ClientMetaTypesOnce();
    }

    static void ClientMetaTypesOnce()
    {
        // The name has to match the type as the signal spells it. Registering the same type again
        // for the next test does no harm.
        qRegisterMetaType<E_TABTYPE>("E_TABTYPE");
    }

    // The window has no parent, so the returned pointer is its only owner and destroys it at the
    // end of the test. No event loop turn runs here, so work the window puts off to later turns is
    // still pending when the caller gets it.
    std::unique_ptr<MerchantsEditionMainWnd> MakeWindow()
    {
        return std::make_unique<MerchantsEditionMainWnd>(nullptr);
    }

    // Turns the recorded signals into pairs of the tab left and the tab entered: {1, 4} means tab
    // 4 was opened from tab 1.
    static QList<TabChange> TabChanges(const QSignalSpy& spy)
    {
        QList<TabChange> out;
        for (const QList<QVariant>& args : spy)
            out << TabChange(args.at(0).value<E_TABTYPE>(), args.at(1).value<E_TABTYPE>());
        return out;
    }

    // Lists the checked page buttons in a fixed order, so comparing with a list of one name also
    // proves that the others are off. The recent-list button is left out because it can be checked
    // together with the chat button.
    static QStringList CheckedPageButtons(WindowParts* ui)
    {
        QStringList on;
        for (SwitchButton* b : {ui->m_chatBtn, ui->m_monitorVisitorBtn, ui->m_monitorCustomerBtn, ui->m_monitorChatBtn})
            if (b->IsChecked())
                on << b->objectName();
        return on;
    }

    // Every entry of the menu and its sub-menus, marked ones with a "*".
    static QStringList Entries(QMenu* menu)
    {
        QStringList out;
        for (QAction* action : menu->actions()) {
            if (action->menu()) {
                // A sub-menu gives its title with ">" and then its own entries, indented by two
                // spaces at each level.
                out << action->text() + QLatin1Char('>');
                for (const QString& inner : Entries(action->menu()))
                    out << QStringLiteral("  ") + inner;
            } else {
                // An entry is taken as marked when it has an icon. The sort entry in effect
                // therefore reads "  建立对话时间*" in the expected lists.
                out << action->text() + (action->icon().isNull() ? QString() : QStringLiteral("*"));
            }
        }
        return out;
    }

    // Searches depth first and matches the exact text of entries that open no sub-menu; a
    // sub-menu's title is never returned. The result is null when nothing matches, and callers
    // trigger it directly, so they must pass a text the menu has.
    static QAction* EntryNamed(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu->actions()) {
            if (action->menu()) {
                if (QAction* inner = EntryNamed(action->menu(), text))
                    return inner;
            } else if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    }

    // Builds a new setting from the given values alone instead of changing the stored one, so keys
    // a test leaves out are not carried over from the setting before.
    static void SetChatSetting(const QMap<QString, QString>& values)
    {
        CommInfo setting;
        setting.AddCommInfo(values);
        Personal()->SetChatSetting(setting);
    }

    static void SetSystem(const QString& key, const QString& value)
    {
        // The stored configuration is copied first so that changing one key keeps the others. With
        // nothing stored yet, the copy starts out as a new CommInfo.
        const CommInfo* stored = Data()->SystemConfigService()->SystemConfig();
        CommInfo config = stored ? *stored : CommInfo();
        config.SetValueByKey(key, value);
        Data()->SystemConfigService()->SystemConfig(config);
    }
};

TEST_F(MerchantsWindow, StartsOnTheOpenChatListWithZeroCountersAndAnnouncesTabOneTwice)
{
    // The spy listens on the shared controller and is made before the window, because both
    // announcements come while the window is being constructed and would be missed by a spy made
    // later.
    QSignalSpy tabs(CommonSignalController::GetInstance(), &CommonSignalController::S_CurrentTabPageChanged);
    auto wnd = MakeWindow();
    WindowParts parts(wnd.get());
    WindowParts* ui = &parts;
    // Both announcements name tab 1 as the old and the new tab, since no other tab was open
    // before.
    EXPECT_EQ(TabChanges(tabs), QList<TabChange>({{1, 1}, {1, 1}}));
    EXPECT_EQ(ui->m_stackedWidget->currentIndex(), 0);
    EXPECT_EQ(ui->m_chatStackedWidget->currentIndex(), 0);
    EXPECT_EQ(ui->m_bottomStackedWidget->currentIndex(), 0);
    EXPECT_EQ(CheckedPageButtons(ui), QStringList({"m_chatBtn"}));
    EXPECT_FALSE(ui->m_recentListBtn->IsChecked());
    for (QLabel* label : {ui->m_chatNumberLabel, ui->m_waitNumberLabel, ui->m_visitorNumberLabel})
        EXPECT_EQ(label->text(), QStringLiteral("0")) << label->objectName().toStdString();
    EXPECT_EQ(wnd->size(), QSize(1050, 650));
}

// Walks through the buttons in one window. Each step starts from the state the step before left,
// so the steps can't be reordered without changing the expected tab pairs.
TEST_F(MerchantsWindow, EachPageButtonShowsItsPageAndAnnouncesItsTab)
{
    auto wnd = MakeWindow();
    WindowParts parts(wnd.get());
    WindowParts* ui = &parts;
    struct Step
    {
        QAbstractButton* button;
        int page;
        // The page of the inner stack on the chat page: 0 is the open-chat list, 1 the recent
        // list. It keeps its value while a monitor page is shown.
        int chatListPage;
        TabChange announced;
        const char* checked;
    };
    // The chat button returns to whichever list was last open. Before the recent list is chosen it
    // leads to tab 1, as in {3, 1}; afterwards it leads to tab 2, as in {2, 2} and {4, 2}.
    const QList<Step> steps = {
        {ui->m_monitorVisitorBtn, 1, 0, {1, 4}, "m_monitorVisitorBtn"},
        {ui->m_monitorCustomerBtn, 2, 0, {4, 5}, "m_monitorCustomerBtn"},
        {ui->m_monitorChatBtn, 3, 0, {5, 3}, "m_monitorChatBtn"},
        {ui->m_monitorChatBtn, 3, 0, {3, 3}, "m_monitorChatBtn"}, // pressed again: announced again
        {ui->m_chatBtn, 0, 0, {3, 1}, "m_chatBtn"},
        {ui->m_recentListBtn, 0, 1, {1, 2}, "m_chatBtn"},
        {ui->m_chatBtn, 0, 1, {2, 2}, "m_chatBtn"}, // the recent list stays
        {ui->m_monitorVisitorBtn, 1, 1, {2, 4}, "m_monitorVisitorBtn"},
        {ui->m_chatBtn, 0, 1, {4, 2}, "m_chatBtn"},
    };
    QSignalSpy tabs(wnd.get(), &MerchantsEditionMainWnd::S_CurrentTabPageChanged);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button->objectName().toStdString());
        // Cleared before the click so that the comparison below proves one announcement per press,
        // not just that the right one is among them.
        tabs.clear();
        step.button->click();
        EXPECT_EQ(TabChanges(tabs), QList<TabChange>({step.announced}));
        EXPECT_EQ(ui->m_stackedWidget->currentIndex(), step.page);
        EXPECT_EQ(ui->m_chatStackedWidget->currentIndex(), step.chatListPage);
        EXPECT_EQ(CheckedPageButtons(ui), QStringList({QString::fromLatin1(step.checked)}));
        EXPECT_EQ(int(wnd->CurrentTabType()), step.announced.second);
    }
    // The recent-list button stays checked through the visits to the monitor page, in step with
    // the inner stack, which is still on page 1.
    EXPECT_TRUE(ui->m_recentListBtn->IsChecked());

    // A chat chosen in the recent list brings the open-chat list back, even on tab 1.
    for (int round = 0; round < 2; ++round) {
        tabs.clear();
        // Both items are null, so the switch depends on the signal alone. The first round goes
        // from tab 2 to tab 1; the second finds tab 1 already open and still announces {1, 1}.
        emit CommonSignalController::GetInstance()->S_OnRecentChatItemSelectChanged(nullptr, nullptr);
        EXPECT_EQ(TabChanges(tabs), QList<TabChange>({{round == 0 ? 2 : 1, 1}}));
        EXPECT_EQ(ui->m_chatStackedWidget->currentIndex(), 0);
        EXPECT_FALSE(ui->m_recentListBtn->IsChecked());
    }
}

// Both numbers arrive in one call and are limited separately: a value below one is shown as "0",
// never as a negative number.
TEST_F(MerchantsWindow, CountersShowTheListsNumbersAndZeroBelowOne)
{
    auto wnd = MakeWindow();
    struct Case
    {
        int chats;
        int all;
        const char* chatText;
        const char* allText;
    };
    // In the last case -4 chats become "0" while the total of 1 stays "1", so 1 is the smallest
    // number shown as it is.
    for (const Case& c : {Case{0, -1, "0", "0"}, Case{3, 12, "3", "12"}, Case{-4, 1, "0", "1"}}) {
        wnd->R_ChatListChanged(c.chats, c.all);
        EXPECT_EQ(WindowParts(wnd.get()).m_chatNumberLabel->text(), QString::fromLatin1(c.chatText));
        EXPECT_EQ(WindowParts(wnd.get()).m_visitorNumberLabel->text(), QString::fromLatin1(c.allText));
    }
    // The customer count comes as finished text and is shown unchanged, unlike the two numbers
    // above.
    wnd->R_CustomerViewCountChanged(QStringLiteral("2/7"));
    EXPECT_EQ(WindowParts(wnd.get()).m_customerNumberLabel->text(), QStringLiteral("2/7"));
}

TEST_F(MerchantsWindow, ANewChatWhileAMonitorIsShownMarksTheChatButtonUntilItIsPressed)
{
    auto wnd = MakeWindow();
    WindowParts parts(wnd.get());
    // The mark is a picture named in the button's style sheet, so looking for that name tells
    // whether the button is marked.
    auto unread = [&] { return parts.m_chatBtn->styleSheet().contains(QStringLiteral("nav_noread_visitor_chat")); };
    wnd->CreateTempChat(nullptr); // on the chat page: nothing to mark
    EXPECT_FALSE(unread());
    parts.m_monitorChatBtn->click();
    Im_Message elsewhere;
    // The message belongs to a chat that is not in the list, so it must not mark the button even
    // though a monitor page is open.
    elsewhere.SetValueByKey(QStringLiteral("chatId"), QStringLiteral("not-listed"));
    wnd->ReceiveMessage(&elsewhere);
    EXPECT_FALSE(unread());
    // The same call that left no mark on the chat page now sets one; only the page being shown has
    // changed.
    wnd->CreateTempChat(nullptr);
    EXPECT_TRUE(unread());
    // The mark is separate from the checked state: the button draws attention without the window
    // leaving the monitor page.
    EXPECT_FALSE(parts.m_chatBtn->IsChecked());
    parts.m_chatBtn->click();
    EXPECT_FALSE(unread());
    EXPECT_TRUE(parts.m_chatBtn->IsChecked());
}

// The same message reaches the window by two routes. The balloon count and the mark on the chat
// button show whether it was handled a second time.
TEST_F(MerchantsWindow, AReceivedMessageIsHandledOnceFromTheMainControllerAndNotAgainFromTheBus)
{
    // Sets up a tip for received messages with its balloon switched on, so that handling the
    // message leaves something to count.
    auto* tip = new UISystemTipData;
    tip->SetType(QStringLiteral("receiveMessage"));
    tip->IsEnable(true);
    tip->IsBubbleTip(true);
    tip->SetVoiceType(QStringLiteral("0"));
    Personal()->CustomSystemTipList({tip});
    // The slot is called by name so the shared model takes up the new tip list. invokeMethod
    // returns false if there is no such slot, which would leave the old tips in force and make the
    // counts below meaningless.
    ASSERT_TRUE(QMetaObject::invokeMethod(UICommonDataModel::GetInstance(), "R_MessageTipSettingChanged"));
    UIWSChatTreeModel* list = UIWSChatTreeModel::GetInstance();
    list->SetUserId(QString::fromLatin1(PagesTest::kAgent));
    std::unique_ptr<UIChatInfo> chat(ViewModelsTest::MakeChat(QStringLiteral("c-once"), QString::fromLatin1(PagesTest::kAgent),
                                                              QStringLiteral("v-once")));
    // The chat has to be in the list first, because a message for an unlisted chat does not mark
    // the button.
    list->R_AddChat(*chat);
    ASSERT_TRUE(list->HasChatId(QStringLiteral("c-once")));
    auto wnd = MakeWindow();
    WindowParts parts(wnd.get());
    auto unread = [&] { return parts.m_chatBtn->styleSheet().contains(QStringLiteral("nav_noread_visitor_chat")); };
    // The window is moved off the chat page, since the button is marked only while another page is
    // shown.
    parts.m_monitorChatBtn->click();
    QSignalSpy balloons(wnd.get(), &MerchantsEditionMainWnd::S_BubbleTipShowMessage);
    Im_Message message;
    message.SetValueByKey(QStringLiteral("type"), QStringLiteral("message"));
    message.SetValueByKey(QStringLiteral("chatId"), QStringLiteral("c-once"));
    message.SetValueByKey(QStringLiteral("colleagueMessage"), QStringLiteral("0"));

    // The framework hands the message to the main controller first, then to the bus.
    UIMainController* controller = UISingleton<UIMainController>::GetInstance();
    // The main controller is a singleton and has to be given this test's window before it can pass
    // the message on to it.
    controller->ConnectEditionWnd(wnd.get(), nullptr);
    controller->ReceiveMessage(message);
    EXPECT_TRUE(unread());
    EXPECT_EQ(balloons.count(), 1);
    // Visiting the chat page clears the mark, and going back to the monitor makes a new mark
    // possible. If the bus delivery were handled too, the mark would return and the balloon count
    // would become 2.
    parts.m_chatBtn->click();
    parts.m_monitorChatBtn->click();
    emit CommonSignalController::GetInstance()->S_ReceiveMessage(message);
    EXPECT_FALSE(unread());
    EXPECT_EQ(balloons.count(), 1);
    // The chat list and the tips are shared with later tests, so the chat is removed, the tip list
    // emptied and the model told to read it again.
    list->R_DelChat(QStringLiteral("c-once"), QStringLiteral("v-once"));
    Personal()->CustomSystemTipList({});
    ASSERT_TRUE(QMetaObject::invokeMethod(UICommonDataModel::GetInstance(), "R_MessageTipSettingChanged"));
}

TEST_F(MerchantsWindow, DisconnectShowsTheNoticeStripUntilAMessageArrives)
{
    auto wnd = MakeWindow();
    wnd->SetDisconnectState(true);
    EXPECT_EQ(WindowParts(wnd.get()).m_bottomStackedWidget->currentIndex(), 1);
    // The message carries no values at all: its arrival alone brings the normal bottom page back.
    CommInfo message;
    wnd->ReceiveMessage(&message);
    EXPECT_EQ(WindowParts(wnd.get()).m_bottomStackedWidget->currentIndex(), 0);
}

TEST_F(MerchantsWindow, SettingButtonAsksForTheRobotSettings)
{
    auto wnd = MakeWindow();
    QSignalSpy open(UISingleton<CommonSignalController>::GetInstance(), &CommonSignalController::S_OpenSettingWindow);
    wnd->findChild<QToolButton*>(QStringLiteral("m_settingBtn"))->click();
    // Stops the test here when no signal came, as the next line reads the first recorded one.
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.at(0).at(0).toString(), QStringLiteral("wendelSetting"));
}

// Compares the whole menu, including order and nesting, for stored values that are empty, unknown
// or valid.
TEST_F(MerchantsWindow, ChatListMenuMarksTheStoredChoices)
{
    struct Case
    {
        const char* name;
        QMap<QString, QString> setting;
        // Stored separately from the sort and end choices, through SetOther, and shown as the mark
        // on the entry for speaking visitors.
        const char* onlySpeaking;
        QStringList entries;
    };
    // The first sort order and the first way of ending are also the fallback: an empty sort and
    // the unknown "7" both mark the creation time, and an empty chatend marks the same entry as
    // "1".
    const QStringList sortCreate = {"对话排序>", "  建立对话时间*", "  访客最新消息时间", "  最新动作时间"};
    const QStringList endLast = {"对话结束>", "  自动置后*", "  自动关闭"};
    const QList<Case> cases = {
        {"empty values", {{"sort", ""}, {"chatend", ""}}, "0",
         sortCreate + endLast + QStringList({"只显示说话的访客", "清空已结束的对话"})},
        {"unknown sort", {{"sort", "7"}, {"chatend", "1"}}, "1",
         sortCreate + endLast + QStringList({"只显示说话的访客*", "清空已结束的对话"})},
        {"by activity, closing", {{"sort", "3"}, {"chatend", "2"}}, "0",
         QStringList({"对话排序>", "  建立对话时间", "  访客最新消息时间", "  最新动作时间*", "对话结束>", "  自动置后",
                      "  自动关闭*", "只显示说话的访客", "清空已结束的对话"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings are stored before the window is made, so its menu is built from this
        // case's values.
        SetChatSetting(c.setting);
        SetOther(QStringLiteral("OnlyShowSpeakVisitor"), QString::fromLatin1(c.onlySpeaking));
        auto wnd = MakeWindow();
        EXPECT_EQ(Entries(wnd->ChatListMenu()), c.entries);
    }
}

TEST_F(MerchantsWindow, ChoosingAnOrderStoresItAndTheRebuiltMenuMarksIt)
{
    SetChatSetting({{"sort", "1"}, {"chatend", "1"}});
    auto wnd = MakeWindow();
    // The menu and the entry are looked up again for each choice, because choosing an order
    // replaces the menu and a pointer kept from before could be stale.
    EntryNamed(wnd->ChatListMenu(), QStringLiteral("最新动作时间"))->trigger();
    EXPECT_EQ(Personal()->GetChatSetting()->GetValueByKey(QStringLiteral("sort")), QStringLiteral("3"));
    EXPECT_TRUE(Entries(wnd->ChatListMenu()).contains(QStringLiteral("  最新动作时间*")));
    EntryNamed(wnd->ChatListMenu(), QStringLiteral("自动关闭"))->trigger();
    EXPECT_EQ(Personal()->GetChatSetting()->GetValueByKey(QStringLiteral("chatend")), QStringLiteral("2"));
    // Storing the way of ending must not disturb the sort order chosen just before.
    EXPECT_EQ(Personal()->GetChatSetting()->GetValueByKey(QStringLiteral("sort")), QStringLiteral("3"));

    // Clearing ended chats leaves the menu as it is.
    QMenu* before = wnd->ChatListMenu();
    EntryNamed(before, QStringLiteral("清空已结束的对话"))->trigger();
    // Comparing the pointers shows that the menu was not rebuilt: clearing is an action, not a
    // stored choice, so no mark has to move.
    EXPECT_EQ(wnd->ChatListMenu(), before);
}

// The entry flips the value in effect, so a choice never sticks when the
// agent's own value is missing and the system's applies.
TEST_F(MerchantsWindow, OnlySpeakingVisitorsTogglesTheValueInEffect)
{
    SetChatSetting({{"sort", "1"}});
    SetSystem(QStringLiteral("OnlyShowSpeakVisitor"), QStringLiteral("1"));
    // An empty own value lets the system's "1" take effect, so the entry is marked although the
    // agent has chosen nothing.
    SetOther(QStringLiteral("OnlyShowSpeakVisitor"), QString());
    auto wnd = MakeWindow();
    ASSERT_TRUE(Entries(wnd->ChatListMenu()).contains(QStringLiteral("只显示说话的访客*")));
    // Starting from the system's 1, the first press stores 0, the second 1 and the third 0, and
    // the mark is present only after the second.
    const QStringList expected = {"0", "1", "0"};
    for (const QString& value : expected) {
        EntryNamed(wnd->ChatListMenu(), QStringLiteral("只显示说话的访客"))->trigger();
        EXPECT_EQ(Other(QStringLiteral("OnlyShowSpeakVisitor")), value);
        EXPECT_EQ(Entries(wnd->ChatListMenu()).contains(QStringLiteral("只显示说话的访客*")), value == "1");
    }
}

// Three buttons depend on a permission: visitorCard adds 查看名片 to the first row, while registryForm
// adds 查看表单 and CARD_ALLOCATION adds 名片分配 to the second. The other five are shown even with
// nothing granted.
TEST_F(MerchantsWindow, MorePopupShowsGatedButtonsOnlyWithTheirPermission)
{
    struct Case
    {
        QStringList granted;
        QStringList firstRow;
        QStringList secondRow;
    };
    const QList<Case> cases = {
        {{}, {"查看对话", "查看留言", "数据统计"}, {"过程诊断", "计费查询"}},
        {{"visitorCard", "registryForm", "CARD_ALLOCATION"},
         {"查看对话", "查看名片", "查看留言", "数据统计"},
         {"过程诊断", "计费查询", "查看表单", "名片分配"}},
        {{"registryForm"}, {"查看对话", "查看留言", "数据统计"}, {"过程诊断", "计费查询", "查看表单"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.granted.join(',').toStdString());
        // The permissions are set before the pop-up is made, and each case makes a new one, so no
        // button state is left over from the case before.
        Grant(c.granted);
        UIWsMoreWnd popup;
        auto visibleIn = [&](const char* layout) {
            QStringList texts;
            QLayout* row = popup.findChild<QLayout*>(QString::fromLatin1(layout));
            // Checking the row here makes a missing layout give an empty list, which fails the
            // comparison instead of crashing.
            for (int i = 0; row && i < row->count(); ++i) {
                auto* button = qobject_cast<QToolButton*>(row->itemAt(i)->widget());
                // The pop-up is never shown in this test, so isVisible() would be false for its
                // buttons. isHidden() tells only whether a button was hidden itself. Layout items
                // without a tool button, such as spacers, give null and are skipped.
                if (button && !button->isHidden())
                    texts << button->text();
            }
            return texts;
        };
        EXPECT_EQ(visibleIn("horizontalLayout"), c.firstRow);
        EXPECT_EQ(visibleIn("horizontalLayout_2"), c.secondRow);
    }
}

TEST_F(MerchantsWindow, MorePopupAsksForEachPageOnceAndHidesAfterThePageIsChosen)
{
    // With the three permissions granted, the gated buttons can be tested together with the
    // others.
    Grant({"visitorCard", "registryForm", "CARD_ALLOCATION"});
    UIWsMoreWnd popup;
    QSignalSpy asked(&popup, &UIWsMoreWnd::S_OnShowUriByType);
    const QList<QPair<const char*, int>> buttons = {
        {"m_viewChatRecordBtn", E_URI_CHAT_RECORD},  {"m_viewCardBtn", E_URI_VISITOR_CARD},
        {"m_viewMessageBtn", E_URI_LEAVE_MESSAGE},   {"m_data_report_Btn", E_URI_REPORT},
        {"m_process_dianosis_Btn", E_URI_DIAGNOSIS}, {"m_bill_queryBtn", E_URI_AI},
        {"m_registformBtn", E_URI_FORM},             {"m_cardAssignBtn", E_URI_CARD_ALLOCATION}};
    for (const auto& b : buttons) {
        asked.clear();
        popup.findChild<QToolButton*>(QString::fromLatin1(b.first))->click();
        // Exactly one request per click; a button connected twice would give 2 here.
        ASSERT_EQ(asked.size(), 1) << b.first;
        EXPECT_EQ(asked.at(0).at(0).toInt(), b.second) << b.first;
    }

    auto wnd = MakeWindow();
    // Stands for the mouse moving onto the 'more' button, without needing a real pointer.
    wnd->R_MoveOnButton(true);
    UIWsMoreWnd* first = wnd->MoreWnd();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    wnd->R_MoveOnButton(true);
    // A second hover must show the same pop-up again instead of making another one.
    EXPECT_EQ(wnd->MoreWnd(), first);
    first->findChild<QToolButton*>(QStringLiteral("m_bill_queryBtn"))->click();
    EXPECT_FALSE(first->isVisible());

    // Losing activation hides a shown pop-up.
    wnd->R_MoveOnButton(true);
    QEvent deactivate(QEvent::WindowDeactivate);
    // The filter is called directly, so the test does not depend on a window manager to take the
    // activation away. It returns true for the pop-up's own event and false for the same event on
    // another object, which then goes its normal way.
    EXPECT_TRUE(first->eventFilter(first, &deactivate));
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(first->eventFilter(wnd.get(), &deactivate));
}

// Records the pages the window would open.
class PageRecordingWnd : public MerchantsEditionMainWnd
{
public:
    // Replaces the virtual method that would open the page, so that a click leaves only the page's
    // number, in the order of the requests.
    void ShowWebPageByType(int type) override { pages << type; }
    QList<int> pages;
};

// The pop-up is built while the permissions are still there, so its gated buttons exist; the
// window must check again when one is pressed.
TEST_F(MerchantsWindow, APageWhosePermissionWasTakenIsRefusedWithATip)
{
    Grant({"visitorCard", "registryForm", "CARD_ALLOCATION"});
    PageRecordingWnd wnd;
    QStringList tips;
    wnd.SetTipFunction([&](const QString&, const QString& text) { tips << text; });
    wnd.R_MoveOnButton(true);
    Grant({"registryForm"});
    // The pop-up hides after a choice, but click() also works on a hidden button, so the remaining
    // clicks still arrive.
    for (const char* button : {"m_viewCardBtn", "m_registformBtn", "m_cardAssignBtn", "m_data_report_Btn"})
        wnd.MoreWnd()->findChild<QToolButton*>(QString::fromLatin1(button))->click();
    // The form is still permitted and gives 4, and the report needs no permission and gives 1. The
    // card and the card allocation are refused, which accounts for the two tips.
    EXPECT_EQ(wnd.pages, QList<int>({4, 1}));
    EXPECT_EQ(tips, QStringList({"您没有该操作的权限！", "您没有该操作的权限！"}));
    EXPECT_FALSE(wnd.MoreWnd()->isVisible());
}

TEST_F(MerchantsWindow, ConsoleButtonAsksTheConsoleWindowForItsHomePage)
{
    GlobalConfig config;
    config.SetValueByKey(QStringLiteral("consoleLoginURL"), QStringLiteral("http://svc.example/console"));
    Personal()->CreateGlobalConfig(config);
    auto wnd = MakeWindow();
    QStringList bodies;
    {
        // The capture has a scope of its own so that it covers just the click and has ended before
        // the expectations below print anything.
        LoginTest::StdoutCapture out;
        wnd->findChild<QToolButton*>(QStringLiteral("m_consoleCenterBtn"))->click();
        bodies = out.BodiesTo(QStringLiteral("console_webprocess"));
    }
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_TRUE(bodies.first().contains(QStringLiteral("http://svc.example/console?c="))) << bodies.first().toStdString();
    // The address is inside XML, so its "&" appears as "&amp;". The page path is percent-encoded
    // as a parameter value: "/Console/Index" becomes "%2FConsole%2FIndex".
    EXPECT_TRUE(bodies.first().contains(QStringLiteral("&amp;url=%2FConsole%2FIndex</url>"))) << bodies.first().toStdString();
}

// One lock window goes through the wrong passwords first and then the right one, which also shows
// that failed tries do not block a later correct one.
TEST_F(MerchantsWindow, LockOpensOnlyWithTheLoginPassword)
{
    auto* login = new UILoginData;
    login->Password(QStringLiteral("s3cret"));
    Data()->UserInfoService()->LoginData(login);
    QStringList tips;
    UILockWnd lock;
    // Collects each tip as "title:text", so the expectation covers both parts.
    lock.SetTipFunction([&](const QString& title, const QString& text) { tips << title + QLatin1Char(':') + text; });
    lock.show();
    auto* line = lock.findChild<QLineEdit*>(QStringLiteral("m_passwordLine"));
    EXPECT_EQ(lock.windowTitle(), QStringLiteral("解锁界面"));
    EXPECT_TRUE(lock.isModal());

    // close() returns false when the window refuses the close event, so closing is no way round
    // the password.
    EXPECT_FALSE(lock.close()); // not before it is unlocked
    EXPECT_TRUE(lock.isVisible());
    // Covers a difference in case, an empty line and one extra character: the comparison is exact
    // and takes no mere beginning of the text.
    for (const char* wrong : {"S3CRET", "", "s3cret!"}) {
        line->setText(QString::fromLatin1(wrong));
        lock.R_OnUnlockBtnClick();
        EXPECT_TRUE(lock.isVisible()) << wrong;
        // The typed text stays in the line after a refusal, so it can be corrected.
        EXPECT_EQ(line->text(), QString::fromLatin1(wrong));
    }
    EXPECT_EQ(tips, QStringList({"提示:请输入正确密码解锁！", "提示:请输入正确密码解锁！", "提示:请输入正确密码解锁！"}));

    // Blanks around the password are ignored: "  s3cret " unlocks just like "s3cret".
    line->setText(QStringLiteral("  s3cret "));
    QApplication::setActiveWindow(&lock);
    line->setFocus();
    // Return in the password line does the same as the unlock button, which the tries above used
    // through its slot.
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_TRUE(lock.IsUnlocked());
    EXPECT_FALSE(lock.isVisible());
}

TEST_F(MerchantsWindow, LockWithoutALoginRecordStaysLocked)
{
    // Removes the login record, so there is no password to compare with.
    Data()->UserInfoService()->Clear();
    QStringList tips;
    UILockWnd lock;
    lock.SetTipFunction([&](const QString&, const QString& text) { tips << text; });
    lock.show();
    // The empty line is the case that matters here: a missing password must not count as equal to
    // an empty one.
    lock.findChild<QLineEdit*>(QStringLiteral("m_passwordLine"))->setText(QString());
    lock.R_OnUnlockBtnClick();
    EXPECT_FALSE(lock.IsUnlocked());
    EXPECT_TRUE(lock.isVisible());
    EXPECT_EQ(tips, QStringList({QStringLiteral("请输入正确密码解锁！")}));
    // Hidden rather than closed, because a window that is still locked refuses to close.
    lock.hide();
}

TEST_F(MerchantsWindow, UserInfoButtonsReachTheWindowThroughTheBus)
{
    auto wnd = MakeWindow();
    UIUserInfoWidgetPanel* panel = WindowParts(wnd.get()).m_customer_userInfoWidget;
    const int before = QApplication::topLevelWidgets().size();
    panel->findChild<QToolButton*>(QStringLiteral("m_lockBtn"))->click();
    UILockWnd* lock = nullptr;
    // The test has no pointer to the lock window, so it searches the application's top-level
    // widgets and keeps the first one of that type.
    for (QWidget* w : QApplication::topLevelWidgets())
        lock = lock ? lock : qobject_cast<UILockWnd*>(w);
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->isVisible());
    EXPECT_GT(QApplication::topLevelWidgets().size(), before);
    // The lock window is still locked and modal, so the test deletes it; left alive, it would
    // block input to other windows.
    delete lock;

    auto* more = panel->findChild<QToolButton*>(QStringLiteral("m_customerHelpBtn"));
    // A signal can be invoked by name like any other method, so this acts as a hover on the button
    // without moving the mouse.
    QMetaObject::invokeMethod(more, "S_MoveOnButton", Q_ARG(bool, true));
    UIWSMoreInfoWnd* popup = panel->MoreInfoWnd();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    QMetaObject::invokeMethod(more, "S_MoveOnButton", Q_ARG(bool, true));
    // As with the window's own pop-up, a second hover reuses the first one.
    EXPECT_EQ(panel->MoreInfoWnd(), popup);
    EXPECT_EQ(UIWSMoreInfoWnd::Addresses().size(), 5);
}

TEST_F(MerchantsWindow, PortraitFollowsTheLoginPresenceAndTheBus)
{
    // The state is stored before the panel is made, because the panel takes its first picture from
    // the login data: 1 gives the busy one.
    SessionService::GetInstance()->LoginData()->UserState(1);
    UIPictureWidgetPanel panel;
    EXPECT_EQ(panel.StateIcon(), QStringLiteral(":/Resources/Image/a_busy_state.png"));
    emit CommonSignalController::GetInstance()->S_DoSetState(E_PRESENCE_LEAVE);
    EXPECT_EQ(panel.StateIcon(), QStringLiteral(":/Resources/Image/a_leave_state.png"));
    // Offline has no picture of its own here; the leave picture is expected for it too.
    emit CommonSignalController::GetInstance()->S_DoSetState(E_PRESENCE_OFFLINE);
    EXPECT_EQ(panel.StateIcon(), QStringLiteral(":/Resources/Image/a_leave_state.png"));

    QSignalSpy chosen(&panel, &UIPictureWidgetPanel::S_DoSetState);
    // A name that matches no state is still announced, as offline. It is the first of the two
    // signals checked below; the menu entry gives the second.
    panel.SetStateByName(QStringLiteral("whatever"));
    panel.StateMenu()->actions().at(0)->trigger(); // "上线"
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen.at(0).at(0).value<EPRESENCESTATUS>(), E_PRESENCE_OFFLINE);
    EXPECT_EQ(chosen.at(1).at(0).value<EPRESENCESTATUS>(), E_PRESENCE_ONLINE);
    EXPECT_EQ(panel.StateIcon(), QStringLiteral(":/Resources/Image/a_online_state.png"));
    // The login data is shared, so the state goes back to 0 for the tests that follow.
    SessionService::GetInstance()->LoginData()->UserState(0);
}

// Made inside a window already on screen, as the window is made inside its
// frame, the portrait paints its picture from the start, not only after the
// mouse has passed over it.
TEST_F(MerchantsWindow, PortraitMadeInsideAShownWindowPaintsItsPicture)
{
    const QColor navBlue(39, 154, 242);
    QWidget window;
    // The rule applies to child widgets too, so a panel that did not paint its picture would show
    // up in the same blue as the window.
    window.setStyleSheet(QStringLiteral("QWidget{background-color: rgb(39, 154, 242);}"));
    window.resize(120, 120);
    window.show();
    // The window has to be on screen before the panel is made; otherwise both would first be shown
    // together and the case would not be tested.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* panel = new UIPictureWidgetPanel(&window);
    panel->setGeometry(10, 10, 50, 50);
    // A child added to a window that is already visible stays hidden until it is shown explicitly.
    panel->show();
    QCoreApplication::processEvents();
    const QImage shot = window.grab().toImage();
    // The picture's light ground fills the panel; the window's blue only shows around it.
    EXPECT_NE(shot.pixelColor(20, 35).name(), navBlue.name());
    // The panel covers 10 to 59 in both directions, so (20, 35) lies inside it and (100, 100) well
    // outside. The second point proves that the blue was really painted.
    EXPECT_EQ(shot.pixelColor(100, 100).name(), navBlue.name());
}

} // namespace

namespace {

// The supervision pages are built after the window, on later turns of the
// event loop or when their button is pressed first; what came before they
// existed is in their models, and they show it.
TEST_F(MerchantsWindow, SupervisionPagesBuiltLateShowWhatCameBeforeThem)
{
    // The font is stored before the window exists, so a page built later has to fetch it itself;
    // size 18 is looked for again in the chat monitor's font bar.
    QFont agentFont = QApplication::font();
    agentFont.setPointSize(18);
    Personal()->SetUserFontStyle(agentFont);
    UIWSMonitorVisitorTableModel* visitors = UIWSMonitorVisitorTableModel::GetInstance();
    UIWSMonitorChatTableModel* chats = UIWSMonitorChatTableModel::GetInstance();
    // The models are singletons and may hold entries from other tests. They are reloaded so that
    // the counts of 1 below mean just the entries added here.
    visitors->ReloadAllVisitors();
    chats->ReloadAllChats();
    // The agent's own id is set so that the chat of "8002" added below counts as a colleague's.
    chats->SetUserId(QString::fromLatin1(PagesTest::kAgent));

    auto wnd = MakeWindow();
    UIDeferredBuilder* pages = wnd->PageBuilder();
    ASSERT_NE(pages, nullptr);
    EXPECT_FALSE(pages->IsDone());
    // None of the three pages may exist yet; otherwise the checks below would not show that a page
    // picks up earlier entries.
    for (const char* name : {"m_monitorVisitorPanel", "m_customerMonitorPanel", "m_monitorChatPanel"})
        EXPECT_EQ(wnd->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;

    // A visitor and a colleague's chat come while the pages do not exist.
    UIVisitorInfo visitor;
    visitor.Vid(QStringLiteral("v-late"));
    visitors->R_AddVisitor(visitor);
    std::unique_ptr<UIChatInfo> chat(
        ViewModelsTest::MakeChat(QStringLiteral("c-late"), QStringLiteral("8002"), QStringLiteral("v-chat")));
    chats->R_AddChat(*chat);
    ASSERT_EQ(visitors->GetItemCount(), 1);
    ASSERT_EQ(chats->GetItemCount(), 1);

    // Pressed before its turn: built at once, with the visitor.
    WindowParts(wnd.get()).m_monitorVisitorBtn->click();
    // No event loop turn is awaited after the click, so finding the table here proves that the
    // press built the page itself.
    auto* visitorTable = wnd->findChild<QTableView*>(QStringLiteral("m_mv_tableView"));
    ASSERT_NE(visitorTable, nullptr);
    EXPECT_TRUE(visitorTable->isVisibleTo(wnd.get()));
    EXPECT_EQ(visitorTable->model()->rowCount(), 1);
    EXPECT_EQ(wnd->findChild<QLabel*>(QStringLiteral("m_mv_numberLabel"))->text(), QStringLiteral("1/1"));

    // The others on later turns, with the chat, the fonts and the colleague count.
    QSignalSpy built(pages, &UIDeferredBuilder::S_AllBuilt);
    // Waiting lets the event loop run, which gives the builder its turns. The spy was made before
    // the wait, so the end of the work is caught and must be announced once, although one page was
    // built by the click.
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return pages->IsDone(); }, 10000));
    EXPECT_EQ(built.count(), 1);
    auto* chatTable = wnd->findChild<QTableView*>(QStringLiteral("m_monitorChatTableView"));
    ASSERT_NE(chatTable, nullptr);
    EXPECT_EQ(chatTable->model()->rowCount(), 1);
    // The chat monitor's hidden side comes on turns of its own after the page.
    auto* chatMonitor = wnd->findChild<UIWSMonitorChatWidget*>();
    ASSERT_NE(chatMonitor, nullptr);
    // This is a second builder, owned by the page and not by the window, so the first being done
    // says nothing about it. The font bar below must not be looked up earlier.
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return chatMonitor->PartBuilder()->IsDone(); }, 10000));
    auto* agentBar = wnd->findChild<UIFontWidgetPanel*>(QStringLiteral("m_mc_customerFontPanel"));
    ASSERT_NE(agentBar, nullptr);
    EXPECT_EQ(agentBar->SizeText(), QStringLiteral("18"));
    EXPECT_NE(wnd->findChild<QWidget*>(QStringLiteral("m_customerMonitorPanel")), nullptr);
    // Only the part before the slash is checked: no customer is shown.
    EXPECT_TRUE(WindowParts(wnd.get()).m_customerNumberLabel->text().startsWith(QStringLiteral("0/")));

    // What comes after reaches the pages as before.
    UIVisitorInfo another;
    another.Vid(QStringLiteral("v-after"));
    visitors->R_AddVisitor(another);
    EXPECT_EQ(visitorTable->model()->rowCount(), 2);
    // Both shared models are reloaded so the entries added here do not reach later tests.
    visitors->ReloadAllVisitors();
    chats->ReloadAllChats();
}

} // namespace

namespace {

// One own phrase no earlier window put in the (shared) tree model; its id.
QString SeedFreshOwnPhrase()
{
    // The time keeps ids apart between runs and the counter within a run, so two phrases made in
    // the same millisecond still differ.
    static int seeded = 0;
    const QString id = QStringLiteral("late-%1-%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(++seeded);
    UICommonWordInfo word;
    word.Id(id);
    word.Title(QStringLiteral("Late"));
    word.Content(QStringLiteral("late text"));
    // The phrase goes into the phrase service, not into the tree model, so the tree gains it only
    // when a window fills the tree.
    DbUiService::GetInstance()->CommonWordService()->InsertNewCommonWord(word, QStringLiteral("-1"),
                                                                         QStringLiteral("-1"));
    return id;
}

// What the tree model tells, as "command id" lines.
class TreeTold : public IUIObserver
{
public:
    void UpdateObject(QString type, QObject* info) override
    {
        // An object that is null or of another type gives an empty id, and the line then ends in a
        // blank after the command. The search for the clear command below relies on this.
        auto* word = qobject_cast<MCommonWordData*>(info);
        lines << type + QLatin1Char(' ') + (word ? word->GetId() : QString());
    }
    // The interface's other two notifications are not recorded, so the order of the lines is that
    // of the object updates alone.
    void UpdateValue(QString, QString) override {}
    void UpdateList(QString, QList<QObject*>) override {}
    QStringList lines;
};

// The own phrases go into the phrase tree on a turn after the window, once the
// chat page's column is there to show them; the company's are asked for after.
TEST_F(MerchantsWindow, OwnPhrasesFillTheTreeOnALaterTurnBeforeTheCompanysAreAskedFor)
{
    SeedFreshOwnPhrase();
    UICommonWordTreeModel* model = UICommonWordTreeModel::GetInstance();
    // The tree may already hold nodes from earlier windows, so the tests compare with this count
    // and not with a fixed number.
    const int before = model->NodeCount();

    auto wnd = MakeWindow();
    // Making the window sets the group but neither fills the tree nor sends a request; both wait
    // for a later turn.
    EXPECT_EQ(model->NodeCount(), before);
    EXPECT_EQ(model->GetGroupId(), QStringLiteral("-1"));
    EXPECT_TRUE(Commands().filter(QStringLiteral("GetCommonWord")).isEmpty());

    ASSERT_TRUE(TvTestTime::WaitFor([&] { return model->NodeCount() > before; }, 10000));
    EXPECT_NE(wnd->findChild<UIWSCommonWordTreePanel*>(QStringLiteral("m_my_chat_commonWordTreeWidget")), nullptr);
    // One request for group -1 has been sent by the time the own phrases are in the tree.
    EXPECT_EQ(Commands().filter(QStringLiteral("GetCommonWord")), QStringList({QStringLiteral("GetCommonWord(-1)")}));
}

// A window gone before its turns asks for nothing afterwards.
TEST_F(MerchantsWindow, AWindowGoneBeforeItsTurnsFillsAndAsksForNothing)
{
    SeedFreshOwnPhrase();
    UICommonWordTreeModel* model = UICommonWordTreeModel::GetInstance();
    const int before = model->NodeCount();
    // Made and destroyed in the same statement, before the event loop can run any of the turns the
    // window asked for.
    MakeWindow().reset();
    // Waits until no turn is pending, so any work left behind by the window has had its chance to
    // run before the checks.
    ASSERT_TRUE(TvTestTime::WaitFor([] { return UILaterTurns::GetInstance()->Pending() == 0; }));
    EXPECT_EQ(model->NodeCount(), before);
    EXPECT_TRUE(Commands().filter(QStringLiteral("GetCommonWord")).isEmpty());
}

} // namespace

namespace {

// The company's phrases coming in before the own phrases' turn: the own ones
// are filled in first, so the tree keeps its own root above the company's.
TEST_F(MerchantsWindow, CompanyPhrasesBeforeTheOwnPhrasesTurnComeAfterTheOwnOnes)
{
    const QString own = SeedFreshOwnPhrase();
    auto wnd = MakeWindow();
    TreeTold told;
    UICommonWordTreeModel* model = UICommonWordTreeModel::GetInstance();
    // Attached after the window is made and before any turn has run, so the recorded lines begin
    // with the filling of the own phrases.
    model->Attach(&told);
    UICommonWordInfo company;
    company.Id(QStringLiteral("company"));
    company.Title(QStringLiteral("company"));
    auto* kiwi = new UICommonWordInfo;
    kiwi->Id(QStringLiteral("k1"));
    kiwi->Title(QStringLiteral("Kiwi"));
    kiwi->Content(QStringLiteral("green fruit"));
    company.AddChild(kiwi);
    Data()->CommonWordService()->CompanyCommonWordInfo(&company);
    // The slot runs at once, in this same thread, so the own phrases' turn has not come yet and
    // the model has to fill them in itself before it adds the company's.
    QMetaObject::invokeMethod(model, "R_SetCommonWordinfo", Q_ARG(QString, QStringLiteral("-1")));
    // The model is shared and outlives this test, while the observer is a local object, so it must
    // be detached before the test ends.
    model->Detach(&told);

    const int ownAt = told.lines.indexOf(ObserverCmd::AddSubNode + QLatin1Char(' ') + own);
    const int companyAt = told.lines.indexOf(ObserverCmd::ClearCompanyNode + QLatin1Char(' '));
    ASSERT_GE(ownAt, 0) << told.lines.join(QLatin1Char('|')).toStdString();
    ASSERT_GE(companyAt, 0);
    // Compares positions in the record: the own phrase was added before the company's part of the
    // tree was cleared for its new content.
    EXPECT_LT(ownAt, companyAt);
    EXPECT_TRUE(told.lines.contains(ObserverCmd::AddRoot + QStringLiteral(" company")));
    EXPECT_NE(wnd->findChild<UIWSCommonWordTreePanel*>(QStringLiteral("m_my_chat_commonWordTreeWidget")), nullptr);
    // Filled once: the turn adds nothing more; the store had no company's
    // phrases when the window was made, so they are asked for, once.
    const int nodes = model->NodeCount();
    // Lets the postponed turn run after all. The unchanged node count then shows that the own
    // phrases are not added a second time.
    ASSERT_TRUE(TvTestTime::WaitFor([] { return UILaterTurns::GetInstance()->Pending() == 0; }));
    EXPECT_EQ(model->NodeCount(), nodes);
    EXPECT_EQ(Commands().filter(QStringLiteral("GetCommonWord")), QStringList({QStringLiteral("GetCommonWord(-1)")}));
}

} // namespace
