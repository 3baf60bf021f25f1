// The chat-monitor page and its dialogs, on a logged-in supervisor whose
// protocol stand-in records what the page asks of the service.
#include "PagesTestSupport.h"
#include "PhrasesFixture.h"
#include "ScreenshotSupport.h"

#include "ClientMetaTypes.h"
#include "CommonSignalController.h"
#include "HotKeyCases.h"
#include "InProcessWiring.h"
#include "MFontData.h"
#include "MMonitorChatData.h"
#include "ObserverCommands.h"
#include "TvTestTime.h"
#include "UIDeferredBuilder.h"
#include "UIFontModel.h"
#include "UIFontWidgetPanel.h"
#include "UIMonitorChatFilterWnd.h"
#include "UIMenuButton.h"
#include "UIMonitorChatTableView.h"
#include "UIRefreshButtonPanel.h"
#include "UIWSMonitorChatTableModel.h"
#include "UIWSMonitorChatWidget.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"
#include "UIWSChatTreeModel.h"
#include "SwitchButton.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QSignalSpy>
#include <QToolButton>

#include <cmath>
#include <memory>

namespace {

using PagesTest::PagesFixture;

// Finds widgets by object name, clicks them or sends them key events, and judges the outcome by
// signals caught, tips shown, commands recorded and settings stored. The refresh panel and the
// filter dialog are tested alone; the page tests get a fresh page from the fixture, whose
// conversation side is made on later passes of the event loop, so set-up waits for it. Three tests
// replace that page to watch the side being made. The last part works across two processes:
// PageRenders starts the disabled test on an X display, which saves a picture and the rectangles
// of its parts, and then measures the pixels there.
CommInfo Map(std::initializer_list<std::pair<const char*, const char*>> values)
{
    CommInfo info;
    // Keys are plain ASCII, but values may be Chinese, so they are decoded as UTF-8; read as
    // Latin-1, "鞋" would turn into three wrong characters.
    for (const auto& [key, value] : values)
        info.SetValueByKey(QLatin1String(key), QString::fromUtf8(value));
    return info;
}

// The checkbox is what switches the mode. The two switch buttons only show it, so clicking them
// reports nothing and changes nothing.
TEST(MonitorChatRefreshPanel, ShowsModesAndReportsSwitches)
{
    UIRefreshButtonPanel panel;
    // A child of a hidden window is never visible, so without this the visibility checks on the
    // refresh button would prove nothing.
    panel.show();
    auto* refresh = panel.findChild<QToolButton*>(QStringLiteral("m_refreshBtn"));
    auto* box = panel.findChild<QCheckBox*>(QStringLiteral("m_refreshCheckbox"));
    auto* manual = panel.findChild<SwitchButton*>(QStringLiteral("m_noautoRefreshBtn"));
    auto* automatic = panel.findChild<SwitchButton*>(QStringLiteral("m_autoRefreshBtn"));
    ASSERT_TRUE(refresh && box && manual && automatic);
    QSignalSpy modes(&panel, &UIRefreshButtonPanel::S_OnRefreshSetting);
    QSignalSpy refreshes(&panel, &UIRefreshButtonPanel::S_OnRefreshClicked);
    EXPECT_FALSE(refresh->isVisible());
    EXPECT_TRUE(automatic->IsChecked());
    // Only "1" means automatic. An empty or unknown value falls back to manual, which shows the
    // refresh button.
    for (const char* value : {"0", "", "yes"}) {
        panel.SetRefreshSetting(QString::fromLatin1(value));
        EXPECT_TRUE(refresh->isVisible()) << value;
        EXPECT_TRUE(manual->IsChecked());
        EXPECT_FALSE(automatic->IsChecked());
    }
    panel.SetRefreshSetting(QStringLiteral("1"));
    EXPECT_FALSE(refresh->isVisible());
    // Four settings were pushed in by now. None is reported back, so telling the panel a mode
    // can't loop round as if the user had switched it.
    EXPECT_EQ(modes.count(), 0);
    box->click();
    EXPECT_TRUE(refresh->isVisible());
    box->click();
    ASSERT_EQ(modes.count(), 2);
    EXPECT_FALSE(modes.at(0).at(0).toBool());
    EXPECT_TRUE(modes.at(1).at(0).toBool());
    // The third box click goes to manual and is the third and last mode report. The two refresh
    // clicks are counted apart, and the clicks on the manual and automatic buttons leave the mode
    // count at 3 with manual still checked.
    box->click();
    refresh->click();
    refresh->click();
    manual->click();
    automatic->click();
    EXPECT_EQ(refreshes.count(), 2);
    EXPECT_EQ(modes.count(), 3);
    EXPECT_TRUE(manual->IsChecked());
}

TEST(MonitorChatFilterDialog, EmitsEveryKeyTrimmedWithIsSave)
{
    UIMonitorChatFilterWnd dialog;
    // The flag argument decides the checkbox, not the map: the map says isSave "1" while the flag
    // is false, and the box starts unchecked. The blanks round the keyword are there to be trimmed
    // on OK.
    dialog.SetFilterInfo(false, Map({{"keyWord", " 鞋 "}, {"isSave", "1"}}));
    auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("m_checkBox"));
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("m_chatUrlLineEdit"))->text(), QString());
    dialog.findChild<QLineEdit*>(QStringLiteral("m_ipLineEdit"))->setText(QStringLiteral("  10.0.0.9\t"));
    dialog.findChild<QLineEdit*>(QStringLiteral("m_customerLineEdit"))->setText(QStringLiteral("   "));
    box->setChecked(true);
    QSignalSpy filters(&dialog, &UIMonitorChatFilterWnd::S_OnSettingMCFilter);
    QSignalSpy closed(&dialog, &UIMonitorChatFilterWnd::S_Closed);
    // Cancel reports a close but no filter. The dialog object stays usable after it, so OK can be
    // clicked next on the same fields; that adds one filter and a second close.
    dialog.findChild<QToolButton*>(QStringLiteral("m_cancelBtn"))->click();
    EXPECT_EQ(filters.count(), 0);
    EXPECT_EQ(closed.count(), 1);
    dialog.findChild<QToolButton*>(QStringLiteral("m_okBtn"))->click();
    ASSERT_EQ(filters.count(), 1);
    EXPECT_TRUE(filters.at(0).at(0).toBool());
    // Comparing the whole map proves that all seven keys are sent even when empty: the customer of
    // three blanks arrives as "", not as a missing key. The tab after the address is trimmed like
    // the blanks, and isSave follows the box ticked above.
    const QMap<QString, QString> emitted = filters.at(0).at(1).value<CommInfo>().InfoMap();
    const QMap<QString, QString> expected = {{"chatUrl", ""}, {"keyWord", "鞋"}, {"refUrl", ""}, {"ip", "10.0.0.9"},
                                             {"department", ""}, {"customer", ""}, {"isSave", "1"}};
    EXPECT_EQ(emitted, expected);
    EXPECT_EQ(closed.count(), 2);
}

// Gives each test a page whose conversation side is complete, with both rights granted and a
// remembered filter for "鞋". A test that needs fewer rights calls Grant again, and one that needs
// an unfinished side makes a new page.
class MonitorChatPage : public PagesFixture
{
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        ClientMetaTypes::Register();
        InProcessWiring::MonitorChats();
        Grant({"MonitorVisitorChat", "TransChat"});
        // Stored before the page is constructed, so the page finds a remembered filter from its
        // start. ClearingRespectsIsSave begins from these two values.
        Personal()->SetMonitorChatFilterSetting(Map({{"keyWord", "鞋"}, {"isSave", "1"}}));
        m_page = std::make_unique<UIWSMonitorChatWidget>();
        // The page is made without a parent or a tab bar, so the test itself announces that the
        // monitor tab has become the current one.
        emit CommonSignalController::GetInstance()->S_CurrentTabPageChanged(E_TAB_NONE, E_TAB_MONITORCHAT);
        ASSERT_TRUE(TvTestTime::WaitFor([this] { return SideMade(); }));
        // The box belongs to the side that is made late; looked up before the wait above has
        // ended, it could still be null.
        m_box = m_page->findChild<QPlainTextEdit*>(QStringLiteral("m_mc_conversationEdit"));
        ASSERT_NE(m_box, nullptr);
    }

    // Undoes SetUp in reverse: the page goes first, while the wiring and the base fixture it was
    // built on still stand. The box is a child of the page and dies with it.
    void TearDown() override
    {
        m_page.reset();
        InProcessWiring::UnplugMonitorChats();
        PagesFixture::TearDown();
    }

    // Searches the whole tree under the page and gives null when no child has both this name and
    // this type. Most callers use the result directly, so a renamed widget shows up as a crash
    // unless the test checks it first.
    template <class T>
    T* Child(const char* name)
    {
        return m_page->findChild<T*>(QLatin1String(name));
    }

    bool SideMade() const { return m_page->PartBuilder()->IsDone(); }

    QString StoredFilter(const char* key)
    {
        const CommInfo* stored = Personal()->GetMonitorChatFilterSetting();
        return stored ? stored->GetValueByKey(QLatin1String(key)) : QStringLiteral("<none>");
    }

    // sendEvent delivers straight to the box and returns when it is handled, so the box needs no
    // focus, the event may live on the stack, and the effect can be checked on the next line.
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(m_box, &event);
    }

    std::unique_ptr<UIWSMonitorChatWidget> m_page;
    // Not owned. A test that replaces m_page leaves this pointing at a destroyed box, and must
    // look it up again before using it.
    QPlainTextEdit* m_box = nullptr;
};

// A request moves the index on by one, 30 to 31, while a refused click leaves it at 23. The two
// cases show one index on each side of the rule, not where its limit lies.
TEST_F(MonitorChatPage, RefreshAsksTheServiceOnlyByTheIndexRule)
{
    IProtocolAgent* agent = IProtocolAgent::GetInstance();
    const struct {
        int index;
        bool asks;
    } cases[] = {{23, false}, {30, true}};
    for (const auto& c : cases) {
        // Commands pile up over the test, so a request from an earlier case would otherwise be
        // counted in the next.
        TvprotoTesting::ClearCommands();
        agent->CanGetChatList(false);
        agent->CurrentChatListIndex(c.index);
        Child<QToolButton>("m_refreshBtn")->click();
        // Exactly one request counts as asking; a click that sent two would fail the case that
        // expects one.
        const bool asked = Commands().filter(QStringLiteral("GetCurrentChat(")).size() == 1;
        EXPECT_EQ(asked, c.asks) << c.index;
        EXPECT_EQ(agent->CurrentChatListIndex(), c.asks ? c.index + 1 : c.index);
    }
}

TEST_F(MonitorChatPage, ClearingRespectsIsSave)
{
    // Confirmed without "记住筛选": only the page's copy changes...
    QMetaObject::invokeMethod(m_page.get(), "R_OnSettingMCFilter", Q_ARG(bool, false),
                              Q_ARG(CommInfo, Map({{"keyWord", "包"}, {"isSave", "0"}})));
    EXPECT_EQ(StoredFilter("keyWord"), QStringLiteral("鞋"));
    // ...and clearing it leaves the remembered filter alone.
    Child<QToolButton>("m_mc_clearFilterBtn")->click();
    EXPECT_EQ(StoredFilter("keyWord"), QStringLiteral("鞋"));
    EXPECT_EQ(StoredFilter("isSave"), QStringLiteral("1"));

    // Confirmed with the flag set, the new keyword does replace the remembered "鞋", which gives
    // the clearing below something of its own to wipe.
    QMetaObject::invokeMethod(m_page.get(), "R_OnSettingMCFilter", Q_ARG(bool, true),
                              Q_ARG(CommInfo, Map({{"keyWord", "包"}, {"isSave", "1"}})));
    EXPECT_EQ(StoredFilter("keyWord"), QStringLiteral("包"));
    Child<QLineEdit>("m_mc_searchLine")->setText(QStringLiteral("abc"));
    Child<QToolButton>("m_mc_clearFilterBtn")->click();
    // Clearing a remembered filter empties the stored copy too, but keeps isSave: the keyword key
    // is gone from the map, not merely blank, and the choice to remember outlives the clearing.
    // The search line is emptied with it.
    EXPECT_EQ(Personal()->GetMonitorChatFilterSetting()->InfoMap(), (QMap<QString, QString>{{"isSave", "1"}}));
    EXPECT_TRUE(Child<QLineEdit>("m_mc_searchLine")->text().isEmpty());
}

// Sending happens on the release of the key, while the press is only swallowed. The two halves are
// therefore sent and checked apart, for each pairing of send type and modifier; an unknown send
// type sends on neither.
TEST_F(MonitorChatPage, SendKeysFollowTheSendType)
{
    const struct {
        const char* sendType;
        Qt::KeyboardModifiers modifiers;
        bool sends;
    } cases[] = {
        {"enter", Qt::NoModifier, true},
        {"enter", Qt::ControlModifier, false},
        {"ctrl_enter", Qt::ControlModifier, true},
        {"ctrl_enter", Qt::NoModifier, false},
        {"other", Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        SetOther(QStringLiteral("sendtype"), QString::fromLatin1(c.sendType));
        // Tips left by the case before would make a key that doesn't send look as if it had.
        CloseTips();
        m_box->setPlainText(QStringLiteral(" 您好 "));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, c.modifiers);
        QApplication::sendEvent(m_box, &press);
        // A send key never reaches the box; the others are the box's own.
        if (c.sends) {
            EXPECT_EQ(m_box->toPlainText(), QStringLiteral(" 您好 ")) << c.sendType;
        }
        // A press that isn't a send key is handled by the box and may have added a line break, so
        // the text is put back before the release is judged.
        m_box->setPlainText(QStringLiteral(" 您好 "));
        Key(QEvent::KeyRelease, Qt::Key_Return, c.modifiers);
        // No row is chosen: a send is refused with a tip and the text stays.
        EXPECT_EQ(!Tips().isEmpty(), c.sends) << c.sendType << " " << int(c.modifiers);
        if (c.sends) {
            EXPECT_EQ(m_box->toPlainText(), QStringLiteral(" 您好 "));
        }
    }
    CloseTips();
    // Text of blanks only is dropped without a tip, although no row is chosen here either. The
    // check for blank text thus comes before the one for a chosen row, and the blanks stay in the
    // box.
    m_box->setPlainText(QStringLiteral("   "));
    SetOther(QStringLiteral("sendtype"), QStringLiteral("enter"));
    Key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    Key(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(Tips().isEmpty());
    EXPECT_EQ(m_box->toPlainText(), QStringLiteral("   "));

    // The send button's menu switches to Ctrl+Enter for the next key.
    QMenu* menu = Child<UIMenuButton>("m_mc_sendBtn")->Menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    // The second entry stores "ctrl_enter", where "enter" was set just above. No tips need closing
    // before the next key, since the blank text left none.
    menu->actions().at(1)->trigger();
    EXPECT_EQ(Personal()->GetOtherConfigByKey(QStringLiteral("sendtype"), QString()), QStringLiteral("ctrl_enter"));
    m_box->setPlainText(QStringLiteral(" 您好 "));
    Key(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    Key(QEvent::KeyRelease, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(Tips().isEmpty());
}

// Runs over the table twice: first to give each case with a text a phrase of its own, then to
// press every key. A hit replaces the whole box with "phrase of" and the case's text; a case with
// an empty text must leave "typed" as it was.
TEST_F(MonitorChatPage, PhraseHotKeysUseTheSharedTable)
{
    int n = 0;
    for (const auto& c : HotKeyCasesTable::Cases()) {
        if (c.text.isEmpty())
            continue;
        // Numbers only the cases that get a phrase, which keeps the ids hk1, hk2 and so on
        // distinct.
        ++n;
        Phrases::Append(Phrases::Word(QStringLiteral("hk%1").arg(n), QStringLiteral("t%1").arg(n),
                                      QStringLiteral("phrase of ") + c.text, c.text),
                        Phrases::kOwn);
    }
    for (const auto& c : HotKeyCasesTable::Cases()) {
        if (c.key == Qt::Key_Return)
            continue; // the send key
        m_box->setPlainText(QStringLiteral("typed"));
        Key(QEvent::KeyRelease, c.key, c.modifiers);
        EXPECT_EQ(m_box->toPlainText(), c.text.isEmpty() ? QStringLiteral("typed") : QStringLiteral("phrase of ") + c.text)
            << c.text.toStdString();
    }
}

TEST_F(MonitorChatPage, ActionsWithoutTheirRightAreRefused)
{
    // The row belongs to "colleague", someone other than the logged-in agent, so taking it over is
    // a real request that only the missing right can stop.
    MMonitorChatData row;
    row.SetUserId(QStringLiteral("v-1"));
    row.SetChatId(QStringLiteral("c-1"));
    row.SetCustomerId(QStringLiteral("colleague"));
    emit CommonSignalController::GetInstance()->S_OnClickMonitorChatItem(&row);
    // Questions are answered with yes, so a command that isn't sent can't be put down to a
    // declined confirmation.
    AnswerQuestions(true);

    // Replaces the rights given in SetUp: watching is still allowed, taking over no longer is.
    Grant({"MonitorVisitorChat"});
    Child<QToolButton>("m_mc_transferMeBtn")->click();
    EXPECT_EQ(Commands().filter(QStringLiteral("DoTransChat")).size(), 0);
    EXPECT_EQ(Tips(), QStringList{QStringLiteral("您没有该操作的权限！")});
    CloseTips();

    // Now the other way round: the right to take over alone doesn't allow writing into a watched
    // chat. The refused text has to stay in the box so that it isn't lost.
    Grant({"TransChat"});
    m_box->setPlainText(QStringLiteral("我来帮您"));
    QMetaObject::invokeMethod(m_page.get(), "R_OnSendBtnClick");
    EXPECT_EQ(Tips(), QStringList{QStringLiteral("您没有该操作的权限！")});
    EXPECT_EQ(m_box->toPlainText(), QStringLiteral("我来帮您"));
    EXPECT_EQ(Commands().filter(QStringLiteral("DoExecSendMsgCmd")).size(), 0);
    CloseTips();
    // The row is a local of this test, so the page is told that none is chosen before the row goes
    // out of scope. Each test that picks a row of its own ends this way.
    emit CommonSignalController::GetInstance()->S_OnClickMonitorChatItem(nullptr);
}

// A chat the agent holds already is taken once only: a second 抢接 gets the
// tip and asks for nothing.
TEST_F(MonitorChatPage, ASecondTakeOverOfAChatTheAgentHoldsIsRefusedWithATip)
{
    MMonitorChatData row;
    row.SetUserId(QStringLiteral("v-taken"));
    row.SetChatId(QStringLiteral("c-taken"));
    row.SetCustomerId(QStringLiteral("colleague"));
    emit CommonSignalController::GetInstance()->S_OnClickMonitorChatItem(&row);
    AnswerQuestions(true);
    // Counts take-overs on the shared signal object. The first click must raise this to 1 without
    // a tip; the second must leave it at 1.
    QSignalSpy takes(CommonSignalController::GetInstance(), &CommonSignalController::S_OnTransferChatToMe);
    Child<QToolButton>("m_mc_transferMeBtn")->click();
    EXPECT_EQ(takes.count(), 1);
    EXPECT_TRUE(Tips().isEmpty());

    // The chat came over: it is in the agent's own list now.
    UIWSChatTreeModel* own = UIWSChatTreeModel::GetInstance();
    // The agent's chat list is a singleton that outlives the test, so its user id is kept here to
    // be put back.
    const QString userBefore = own->GetUserId();
    own->SetUserId(QString::fromLatin1(PagesTest::kAgent));
    UIChatInfo chat;
    chat.ChatId(QStringLiteral("c-taken"));
    chat.CustomerID(QString::fromLatin1(PagesTest::kAgent));
    auto* visitor = new UIChatUserInfo;
    visitor->UserId(QStringLiteral("v-taken"));
    visitor->UserType(EUSERTYPE(2));
    chat.AddChatUser(visitor);
    own->R_AddChat(chat);
    MChatItemData* taken = own->GetChatItemByChatId(QStringLiteral("c-taken"));
    // Set up before the assertion below, because a failed ASSERT returns from the test at once and
    // would otherwise leave the added chat and the changed user id to later tests. The chat is
    // removed while the agent's id is still in place.
    const auto restore = qScopeGuard([own, userBefore] {
        own->R_OnRemoveChatItemData(own->GetChatItemByChatId(QStringLiteral("c-taken")));
        own->SetUserId(userBefore);
    });
    ASSERT_NE(taken, nullptr);

    // The same row is still chosen on the page; only the agent's own list has changed since the
    // first click, so that list is what refuses this one.
    Child<QToolButton>("m_mc_transferMeBtn")->click();
    EXPECT_EQ(takes.count(), 1);
    EXPECT_EQ(Tips(), QStringList{QStringLiteral("该对话已被抢接！")});
    CloseTips();
    emit CommonSignalController::GetInstance()->S_OnClickMonitorChatItem(nullptr);
}

// Traced through: "给 a" is set aside when b is picked, b starts empty, and each return brings back
// the text last left in that chat. Picking the shown row again must not restore an older draft
// over newer typing.
TEST_F(MonitorChatPage, EachWatchedChatKeepsItsDraftAndTheShownRowClickedAgainKeepsTheBox)
{
    MMonitorChatData a;
    a.SetUserId(QStringLiteral("v-a"));
    a.SetChatId(QStringLiteral("c-a"));
    MMonitorChatData b;
    b.SetUserId(QStringLiteral("v-b"));
    b.SetChatId(QStringLiteral("c-b"));
    auto* bus = CommonSignalController::GetInstance();
    emit bus->S_OnClickMonitorChatItem(&a);
    m_box->setPlainText(QStringLiteral("给 a"));
    emit bus->S_OnClickMonitorChatItem(&b);
    EXPECT_TRUE(m_box->toPlainText().isEmpty());
    m_box->setPlainText(QStringLiteral("给 b"));
    emit bus->S_OnClickMonitorChatItem(&a);
    EXPECT_EQ(m_box->toPlainText(), QStringLiteral("给 a"));
    // Typed on, then the same row again: the newer text stays, and is the one kept.
    m_box->setPlainText(QStringLiteral("给 a，再补一句"));
    emit bus->S_OnClickMonitorChatItem(&a);
    EXPECT_EQ(m_box->toPlainText(), QStringLiteral("给 a，再补一句"));
    emit bus->S_OnClickMonitorChatItem(&b);
    EXPECT_EQ(m_box->toPlainText(), QStringLiteral("给 b"));
    emit bus->S_OnClickMonitorChatItem(&a);
    EXPECT_EQ(m_box->toPlainText(), QStringLiteral("给 a，再补一句"));
    emit bus->S_OnClickMonitorChatItem(nullptr);
}

TEST_F(MonitorChatPage, CountLabelNeverShowsFewerThanShown)
{
    // Only the shown count is told, 12, with no total. The total half of the label then reads 12
    // as well, not something smaller.
    QMetaObject::invokeMethod(m_page.get(), "R_OnViewCountChanged", Q_ARG(int, 12));
    EXPECT_EQ(Child<QLabel>("m_mc_chatnumberLabel")->text(), QStringLiteral("12/12"));
}

// The conversation tabs' buttons switch the stack by index: each page holds
// its own panel, and the chat page's splitter its transcript and send halves.
TEST_F(MonitorChatPage, ConversationPagesHoldTheirPanels)
{
    auto* stack = Child<QStackedWidget>("m_chatMonitorStackedWidget");
    auto* splitter = Child<QSplitter>("splitter_4");
    ASSERT_TRUE(stack && splitter);
    ASSERT_EQ(stack->count(), 4);
    const struct
    {
        const char* button;
        const char* panel;
        int page;
    } cases[] = {{"m_mc_trackBtn", "m_mc_tarckWidgetPanel", 1},
                 {"m_mc_cardBtn", "m_mc_cardPanel", 2},
                 {"m_mc_historyBtn", "m_mc_historyWidgetPanel", 3},
                 {"m_mc_chatBtn", "m_mc_conversationEdit", 0}};
    // The chat button comes last in the table because its page is the one shown at the start;
    // clicked first, it would pass without switching anything.
    for (const auto& c : cases) {
        auto* panel = Child<QWidget>(c.panel);
        ASSERT_NE(panel, nullptr) << c.panel;
        // The click must move the stack, check the button and bring up the page that really
        // contains the panel; an index alone wouldn't notice panels put on each other's pages.
        Child<SwitchButton>(c.button)->click();
        EXPECT_EQ(stack->currentIndex(), c.page) << c.button;
        EXPECT_TRUE(stack->currentWidget()->isAncestorOf(panel)) << c.panel;
        EXPECT_TRUE(Child<SwitchButton>(c.button)->IsChecked()) << c.button;
    }
    ASSERT_EQ(splitter->count(), 2);
    EXPECT_TRUE(splitter->widget(0)->isAncestorOf(Child<QWidget>("m_mc_chatRecordWidgetPanel")));
    EXPECT_TRUE(splitter->widget(0)->isAncestorOf(Child<QWidget>("m_mc_fontPanel")));
    EXPECT_TRUE(splitter->widget(1)->isAncestorOf(m_box));
    EXPECT_TRUE(splitter->widget(1)->isAncestorOf(Child<QWidget>("m_mc_sendBtn")));
    EXPECT_TRUE(Child<QScrollArea>("scrollArea_2")->widget() == Child<QWidget>("m_mc_cardPanel"));
}

// The chosen chat's side widgets, each in a part of its own.
const char* const kSideWidgets[] = {"m_mc_chatBtn",       "m_chatMonitorStackedWidget", "m_mc_chatRecordWidgetPanel",
                                    "m_mc_fontPanel",     "m_mc_customerFontPanel",     "m_mc_toolBarPanel",
                                    "m_mc_conversationEdit", "m_mc_checkBox",           "m_mc_sendBtn",
                                    "m_mc_transferMeBtn", "m_mc_tarckWidgetPanel",      "m_mc_cardPanel",
                                    "m_mc_historyWidgetPanel"};

// Building the page leaves the hidden conversation side unmade (a part
// filled and then moved into its place would be styled twice): it comes on
// later passes of the event loop, every widget styled, and stays hidden.
TEST_F(MonitorChatPage, IsStyledAfterItIsBuiltNotWhile)
{
    // Replaces the fixture's finished page. The event loop doesn't run between this and the loop
    // below, so none of the later passes can have made a side widget yet.
    m_page = std::make_unique<UIWSMonitorChatWidget>();
    for (const char* name : kSideWidgets)
        EXPECT_EQ(Child<QWidget>(name), nullptr) << name;
    ASSERT_TRUE(TvTestTime::WaitFor([this] { return SideMade(); }));
    for (const char* name : kSideWidgets)
        ASSERT_NE(Child<QWidget>(name), nullptr) << name;
    m_box = Child<QPlainTextEdit>("m_mc_conversationEdit");
    // Guarded pointers, since the wait below runs the event loop, where a widget may be deleted;
    // such an entry turns null and is skipped instead of being read.
    QList<QPointer<QWidget>> widgets;
    for (QWidget* widget : m_page->findChildren<QWidget*>())
        widgets.append(widget);
    const auto unpolished = [&widgets] {
        QStringList names;
        for (const QPointer<QWidget>& w : widgets) {
            if (w && !w->testAttribute(Qt::WA_WState_Polished))
                names.append(w->objectName());
        }
        return names;
    };
    // The result of the wait is left unused: the check after it compares the list of names, so a
    // timeout reports which widgets were not styled.
    TvTestTime::WaitFor([&] { return unpolished().isEmpty(); });
    EXPECT_EQ(unpolished(), QStringList());
    // The page itself is never shown here, so isVisible would be false for everything. isVisibleTo
    // asks whether the widget would show if the page did.
    EXPECT_FALSE(Child<QWidget>("m_mc_panel")->isVisibleTo(m_page.get()));
    // As a page made whole would start: the chat tab, bubbles, fonts folded.
    EXPECT_EQ(Child<QStackedWidget>("m_chatMonitorStackedWidget")->currentIndex(), 0);
    EXPECT_TRUE(Child<SwitchButton>("m_mc_chatBtn")->IsChecked());
    EXPECT_FALSE(Child<SwitchButton>("m_mc_historyBtn")->IsChecked());
    EXPECT_TRUE(Child<SwitchButton>("m_mc_bubblebtn")->IsChecked());
    EXPECT_FALSE(Child<SwitchButton>("m_mc_txtBtn")->IsChecked());
    EXPECT_FALSE(Child<QWidget>("m_mc_fontPanel")->isVisibleTo(m_page.get()));
    EXPECT_TRUE(Child<QWidget>("m_composingPanel")->isVisibleTo(Child<QWidget>("m_mc_panel")));
}

// A chat picked before the side's turns has the whole side made at once and
// shown, with the chosen chat's box ready to write into.
TEST_F(MonitorChatPage, AChatPickedBeforeTheSideIsMadeHasItMadeAtOnce)
{
    m_page = std::make_unique<UIWSMonitorChatWidget>();
    ASSERT_EQ(Child<QWidget>("m_mc_conversationEdit"), nullptr);
    MMonitorChatData chat;
    chat.SetUserId(QStringLiteral("v-a"));
    chat.SetChatId(QStringLiteral("c-a"));
    // Handled before emit returns, so everything below is checked without a wait. Waiting here
    // would let the normal passes make the side and hide a failure.
    emit CommonSignalController::GetInstance()->S_OnClickMonitorChatItem(&chat);
    EXPECT_TRUE(SideMade());
    for (const char* name : kSideWidgets)
        EXPECT_NE(Child<QWidget>(name), nullptr) << name;
    EXPECT_TRUE(Child<QWidget>("m_mc_panel")->isVisibleTo(m_page.get()));
    EXPECT_EQ(Child<QStackedWidget>("m_chatMonitorStackedWidget")->count(), 4);
    EXPECT_TRUE(Child<QPlainTextEdit>("m_mc_conversationEdit")->toPlainText().isEmpty());
    emit CommonSignalController::GetInstance()->S_OnClickMonitorChatItem(nullptr);
}

// Fonts told while the side is not made yet reach it: the font model's
// bars are made for it at once, and the agent's font waits for the send box.
TEST_F(MonitorChatPage, FontsToldBeforeTheSideIsMadeReachIt)
{
    m_page = std::make_unique<UIWSMonitorChatWidget>();
    ASSERT_EQ(Child<QWidget>("m_mc_customerFontPanel"), nullptr);
    QFont agentFont = QApplication::font();
    // The size to follow through the test: it must turn up as "17" in the customer font bar and as
    // 17 points in the send box.
    agentFont.setPointSize(17);
    MFontData agent;
    agent.SetFontType(1);
    agent.SetFont(agentFont);
    emit CommonSignalController::GetInstance()->S_OnFontChanged(&agent);
    // The agent's font alone must not cause the box to be made early; it is kept until the box
    // comes, which the last check proves.
    EXPECT_EQ(Child<QWidget>("m_mc_conversationEdit"), nullptr);

    UIFontModel::GetInstance()->NotifyObject(ObserverCmd::InitFont, &agent);
    auto* bar = Child<UIFontWidgetPanel>("m_mc_customerFontPanel");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->SizeText(), QStringLiteral("17"));

    ASSERT_TRUE(TvTestTime::WaitFor([this] { return SideMade(); }));
    EXPECT_EQ(Child<QPlainTextEdit>("m_mc_conversationEdit")->font().pointSize(), 17);
}

} // namespace

namespace {

// The page with two watched chats and the chosen one open, drawn on a real X
// display (Xvfb) in a child process of this test program.
const char kMonitorChatShot[] = "TV_MONITORCHAT_SHOT";

// Adds nothing to the page fixture but a suite name of its own, by which the parent process picks
// out the one test to run.
class MonitorChatScreenshotChild : public MonitorChatPage
{
};

// Makes one table row owned by the caller. The chat id is derived from the user id, so "v-1" gets
// "c-v-1", and the same id goes into the map. The creation time is fixed, in local time, and
// passed as milliseconds.
std::unique_ptr<MMonitorChatData> ShotRow(const char* userId, const char* name, const char* agent, const char* url)
{
    auto row = std::make_unique<MMonitorChatData>();
    row->SetUserId(QString::fromLatin1(userId));
    row->SetChatId(QStringLiteral("c-") + QString::fromLatin1(userId));
    row->SetInfoMap({{"chatId", row->GetChatId()},
                     {"name", QString::fromUtf8(name)},
                     {"customerName", QString::fromUtf8(agent)},
                     {"urlRefer", QStringLiteral("https://search.example/?q=running+shoes")},
                     {"chatUrl", QString::fromLatin1(url)},
                     {"keyWord", QStringLiteral("跑鞋")},
                     {"promotionName", QStringLiteral("春季推广")},
                     {"siteName", QStringLiteral("主站")},
                     {"createTime", QString::number(QDateTime(QDate(2026, 12, 12), QTime(14, 5, 9)).toMSecsSinceEpoch())},
                     {"visitorMsgCount", QStringLiteral("3")},
                     {"userMsgCount", QStringLiteral("4")}});
    return row;
}

// WCAG's contrast of the darkest pixel of a link cell (its text) against the
// cell's commonest colour (its background).
double LinkContrast(UIMonitorChatTableView* table, int row)
{
    const QRect cell = table->visualRect(table->model()->index(row, 4));
    const QImage image = table->viewport()->grab(cell).toImage();
    // Relative luminance runs from 0 for black to 1 for white. Channels up to 10 of 255 take the
    // linear branch (10 / 255 is about 0.0392), higher ones the power curve. Black on white gives
    // 1.05 / 0.05, a contrast of 21.
    const auto luminance = [](QRgb pixel) {
        const auto channel = [](int value) {
            const double c = value / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
    };
    QHash<QRgb, int> counts;
    double darkest = 1.0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[image.pixel(x, y)];
            darkest = std::min(darkest, luminance(image.pixel(x, y)));
        }
    }
    // Zero is no colour counted so far, so its count reads 0 and the first entry replaces it. The
    // measure suits dark text on a lighter ground: one flat colour gives 1, and an empty image
    // gives 0.05 / 1.05, which fails both limits used below.
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(background))
            background = it.key();
    }
    return (luminance(background) + 0.05) / (darkest + 0.05);
}

TEST_F(MonitorChatScreenshotChild, DISABLED_DrawsThePage)
{
    const QString shot = qEnvironmentVariable(kMonitorChatShot);
    // The DISABLED_ prefix keeps this out of normal runs. Should disabled tests be run by hand,
    // the unset variable still makes it skip, since there would be nowhere to save the picture.
    if (shot.isEmpty())
        GTEST_SKIP() << "run by MonitorChatScreenshot.PageRenders";
    auto first = ShotRow("v-1", "北京访客", "陈梅", "https://shop.example/item/42");
    auto second = ShotRow("v-2", "上海访客", "王强", "https://shop.example/cart");
    UIMonitorChatTableView* table = m_page->TableView();
    table->UpdateObject(QStringLiteral("ADD_CHAT_INFO"), first.get());
    table->UpdateObject(QStringLiteral("ADD_CHAT_INFO"), second.get());
    m_page->resize(1400, 800);
    m_page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_page.get(), 10000));
    m_page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_page.get(), 10000));
    // Picks the first chat by a real click, in column 5, beside the link label that fills column
    // 4. The text is set only afterwards, because picking a chat puts that chat's own draft into
    // the box.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 5)).center());
    m_box->setPlainText(QStringLiteral("您好，我是主管。"));
    QTest::qWait(50);
    // Where the rows' agent and visitor cells, the table's empty space and the
    // send box lie in the page.
    QMap<QString, QRect> parts;
    // Turns a rectangle in a widget's own coordinates into the page's, as the saved picture shows
    // the whole page.
    auto inPage = [&](QWidget* widget, const QRect& rect) {
        return QRect(widget->mapTo(m_page.get(), rect.topLeft()), rect.size());
    };
    // Column 0 holds the row's id and is hidden; 1 and 2 are the agent and the visitor.
    for (int row = 0; row < 2; ++row) {
        for (int column = 1; column <= 2; ++column)
            parts.insert(QStringLiteral("%1/%2").arg(row).arg(column),
                         inPage(table->viewport(), table->visualRect(table->model()->index(row, column))));
    }
    const QRect lastRow = table->visualRect(table->model()->index(1, 1));
    // Leaves four pixels free above and below. With the last row ending at 99 in a viewport 600
    // high, the area starts at 103 and is 493 high, so it ends at 595.
    parts.insert(QStringLiteral("below"), inPage(table->viewport(), QRect(0, lastRow.bottom() + 4, table->viewport()->width(),
                                                                          table->viewport()->height() - lastRow.bottom() - 8)));
    parts.insert(QStringLiteral("send box"), inPage(m_box->viewport(), m_box->viewport()->rect()));
    // Taken before the first row is removed further down, so the picture holds both chats, the
    // first of them selected.
    const QImage image = m_page->grab().toImage();
    ASSERT_TRUE(image.save(shot));
    ASSERT_TRUE(ScreenshotSupport::SaveParts(shot, parts));
    // The addresses read on the selected row's light background as on the others.
    EXPECT_GE(LinkContrast(table, 0), 4.5);
    EXPECT_GE(LinkContrast(table, 1), 2.5);
    // The selected row leaves and selects no other, also once the focus
    // comes back: the row left keeps its link colour.
    m_box->setFocus();
    // Removes the selected row while the focus is in the send box, so that the next line gives the
    // table a real focus-in, the moment at which a view might choose a current row by itself.
    table->UpdateValue(QStringLiteral("REMOVE_ITEM"), QStringLiteral("v-1"));
    table->setFocus();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return table->hasFocus(); }, 5000));
    EXPECT_TRUE(table->selectionModel()->selectedRows().isEmpty());
    ASSERT_EQ(table->model()->rowCount(), 1);
    // Paints at once instead of queuing it, so the link's style is read after the remaining row
    // has been drawn without a selection. That row, formerly 1, now has index 0.
    table->viewport()->repaint();
    auto* link = qobject_cast<QLabel*>(table->indexWidget(table->model()->index(0, 4)));
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->styleSheet().contains(QStringLiteral("#279af2"))) << link->styleSheet().toStdString();
}

// Without a display this skips. Otherwise the child process draws and saves, and this side reads
// only the files it left.
TEST(MonitorChatScreenshot, PageRenders)
{
    const QString display = TestSupport::XvfbDisplay();
    if (display.isEmpty())
        GTEST_SKIP() << "TV_XVFB_DISPLAY is not set";
    QTemporaryDir out;
    // The temporary directory is deleted when the test ends; setting the variable gives another
    // path, where the picture can be looked at afterwards.
    const QString shot = qEnvironmentVariable("TV_MONITORCHAT_SHOT_KEEP", out.path() + "/monitorchat.png");
    QString output;
    ASSERT_TRUE(TestSupport::RunChildTestOnDisplay(display, "MonitorChatScreenshotChild.DISABLED_DrawsThePage", kMonitorChatShot,
                                                   shot, &output))
        << output.toStdString();
    // Null when the file is missing or unreadable, which also catches a child that ended well
    // without having drawn anything.
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1400, 800));
    const QMap<QString, QRect> parts = ScreenshotSupport::LoadParts(shot);
    // Both chats show their agent and visitor, nothing shows under them, the
    // chosen chat stands out from the other, and the send box shows the text.
    for (const char* part : {"0/1", "0/2", "1/1", "1/2", "send box"}) {
        ASSERT_TRUE(parts.contains(part)) << part;
        // More than 20 pixels of ink tells drawn text from an empty cell, without tying the test
        // to exact glyph shapes.
        EXPECT_GT(ScreenshotSupport::InkPixels(image, parts.value(part)), 20) << part;
    }
    ASSERT_TRUE(parts.contains("below"));
    // The strip under the last row must hold no ink at all; a single stray pixel fails.
    EXPECT_EQ(ScreenshotSupport::InkPixels(image, parts.value("below")), 0);
    // Compares the visitor cells of the two rows: the first was clicked, so its background has to
    // differ from that of the second.
    EXPECT_NE(ScreenshotSupport::Background(image, parts.value("0/2")),
              ScreenshotSupport::Background(image, parts.value("1/2")));
}

} // namespace
