/*
 * Tests the agent's chat list through UIChatTreePanel and, for the details of one row, through
 * UIChatItemData on its own. A test makes MChatItemData items, hands them to the panel by direct
 * calls or by the named commands of UpdateObject and UpdateValue, and then reads back the row
 * order, the signals, the names or the drawn pixels. Server answers, message boxes and pointer
 * events are fed in by the test, so no user or real save is needed. Settings, caches and the blink
 * clock are shared by the whole process, so each test has to leave them as it found them.
 */
#include "UIChatBlinkClock.h"
#include "UIChatItemData.h"
#include "UIChatListHold.h"
#include "UIChatRowPicture.h"
#include "UIPointerHold.h"
#include "UIChatSummaryWnd.h"
#include "UIChatTreePanel.h"
#include "UIMessageBox.h"
#include "ViewModelsTestSupport.h"

#include "MChatItemData.h"

#include "CommInfo.h"
#include "DbUiCacheService.h"
#include "DbUiConversationService.h"
#include "DbUiUserInfoService.h"
#include "UIUserInfo.h"
#include "UIVisitorDispname.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiSystemConfigServiceImpl.h"
#include "IProtocolAgent.h"
#include "TestSupport.h"
#include "TvTestTime.h"
#include "TvprotoTesting.h"
#include "WindowAnswerer.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Owns what the panel is given only as raw pointers: the items in m_items and the chats in
// m_chats. The panel must go before them, which TearDown sees to.
class FurnitureChatList : public ::testing::Test
{
protected:
    // QSignalSpy can record a signal's argument only if its type is known to the meta-type system;
    // without this the removed item could not be read back from the spy.
    void SetUp() override { qRegisterMetaType<MChatItemData*>("MChatItemData*"); }
    void TearDown() override
    {
        // The panel goes first, while its items and the cached chats still exist. Only then are
        // deferred deletions run, so that objects the panel released with deleteLater go in this
        // test and not in the next.
        m_panel.reset();
        TestSupport::RunDeferredDeletes();
        AnswerWindows<UIMessageBox>(nullptr);
        TvprotoTesting::Reset();
        // The services are singletons that outlive the fixture. A summary mode or an auto-close
        // setting left behind would change what a closed row does in later tests.
        Personal()->SummarizeStatus(E_SUMMARIZE_NONE);
        Personal()->SetUserOtherSetting(CommInfo());
        // The service was passed pointers to chats owned by m_chats, so its cache is emptied while
        // they are still alive.
        DbUiService::GetInstance()->ConversationService()->ClearAllCacheChatList();
        // A summary window can still be open when a test ends, for instance after a failed save.
        // topLevelWidgets() returns a list of its own, so deleting a widget does not disturb the
        // loop.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<UIChatSummaryWnd*>(widget))
                delete widget;
        }
    }
    static DbUiPersonalConfigService* Personal() { return DbUiService::GetInstance()->PersonalConfigService(); }

    // A visitor's item in the given state; its chat id is "c-" + the user id.
    MChatItemData* Item(const QString& userId, ECHATITEMSTATE state, int itemType = 2)
    {
        auto item = std::make_unique<MChatItemData>();
        // The user id is given twice and the name becomes the id plus "-name": "v1" yields chat id
        // "c-v1" and name "v1-name".
        item->SetBaseInfo(userId, userId, QStringLiteral("c-") + userId, userId + QStringLiteral("-name"), itemType,
                          state);
        // The vector may reallocate, but only the unique_ptrs move; pointers returned earlier stay
        // valid until the fixture is destroyed. Calling this twice with one user id makes two
        // separate items.
        m_items.push_back(std::move(item));
        return m_items.back().get();
    }
    // The visitor of the chat has written in it.
    void GiveRecord(const QString& userId)
    {
        m_chats.push_back(std::unique_ptr<UIChatInfo>(
            ViewModelsTest::MakeChat(QStringLiteral("c-") + userId, QStringLiteral("8001"), userId)));
        // The whole list is handed over each time, so a second call still includes the chats of
        // the first.
        QList<UIChatInfo*> chats;
        for (const auto& chat : m_chats)
            chats << chat.get();
        DbUiService::GetInstance()->ConversationService()->TempCacheChatList(chats);
    }
    // The list, made at first use with m_holdTimes.
    UIChatTreePanel& Panel()
    {
        // Made late so that a test can first change m_holdTimes; a test that needs other hold
        // times must set them before its first call of Panel().
        if (!m_panel)
            m_panel = std::make_unique<UIChatTreePanel>(nullptr, m_holdTimes);
        return *m_panel;
    }
    void ClickClose(const QString& userId)
    {
        // The row must exist, since RowWidget gives null for an unknown user. click() runs the
        // connected slots before it returns, so a test can check the outcome on the next line.
        Panel().RowWidget(userId)->findChild<QToolButton*>(QStringLiteral("m_closeBtn"))->click();
    }
    static void AnswerSummary(const QString& chatId, const char* code)
    {
        // Plays the server's answer to a summary save. In these tests "200" counts as success and
        // "500" as failure. Deferred deletions run afterwards, so that what the answer closed is
        // really gone before the checks.
        emit IProtocolAgent::GetInstance()->S_DoSaveSummaryFinished(chatId, QLatin1String(code), QString(), QString());
        TestSupport::RunDeferredDeletes();
    }

    TestSupport::ScopedHome m_home;
    // Declared before m_panel: members are destroyed in reverse order, so the items outlive the
    // panel even without the reset in TearDown.
    std::vector<std::unique_ptr<MChatItemData>> m_items;
    // Passed to the panel when Panel() creates it.
    UIHoldTimes m_holdTimes;
    std::unique_ptr<UIChatTreePanel> m_panel;
    std::vector<std::unique_ptr<UIChatInfo>> m_chats;
};

// Adds rows in an order unlike the expected one, so that each place comes from the sorting and not
// from the order of the calls.
TEST_F(FurnitureChatList, RowsKeepTheFixedOrder)
{
    // The record has to be there before the row is added, since it decides where the chat is
    // placed among the others.
    GiveRecord(QStringLiteral("order-b"));
    Panel().AddChatItem(Item("order-a", E_CHATITEM_CHAT), true);
    Panel().AddChatItem(Item("order-b", E_CHATITEM_CHAT), true); // has written: above the silent chat
    Panel().AddChatItem(Item("order-c", E_CHATITEM_CLOSED), true);
    Panel().AddChatItem(Item("order-d", E_CHATITEM_INVITE), true);
    Panel().AddChatItem(Item("order-e", E_CHATITEM_VISITOR), true);
    Panel().AddChatItem(Item("order-f", E_CHATITEM_CLOSED), true); // newest closed first
    Panel().AddChatItem(Item("order-g", E_CHATITEM_INVITE), true); // invitations in arrival order
    // From the top: the waiting visitor e, the chat b with a record, the silent chat a, the closed
    // chats f and c with the later one first, then the invitations d and g in the order they came.
    EXPECT_EQ(Panel().RowOrder(),
              (QStringList{"order-e", "order-b", "order-a", "order-f", "order-c", "order-d", "order-g"}));
}

// At most one visitor without a chat has a row: the next one takes over the place, and the list
// reports the item that went.
TEST_F(FurnitureChatList, SecondVisitorWithoutChatReplacesTheFirstInPlace)
{
    MChatItemData* first = Item("v1", E_CHATITEM_VISITOR);
    Panel().AddChatItem(Item("chat", E_CHATITEM_CHAT), true);
    Panel().AddChatItem(first, true);
    // Set up after the first two rows, so that only the replacement is counted.
    QSignalSpy removed(&Panel(), &UIChatTreePanel::S_OnRemoveChatItemData);
    Panel().AddChatItem(Item("v2", E_CHATITEM_VISITOR), true);
    EXPECT_EQ(Panel().RowOrder(), (QStringList{"v2", "chat"}));
    ASSERT_EQ(removed.count(), 1);
    // The signal carries the item itself. It can still be compared here because m_items keeps it
    // alive after its row has gone.
    EXPECT_EQ(removed.at(0).at(0).value<MChatItemData*>(), first);
    EXPECT_FALSE(Panel().RowWidget(QStringLiteral("v1")));
}

// A chat that arrives while the agent clicks moves the rows: the row pressed
// is not the one released on, so no chat opens, and the marked row stays the
// open chat's row rather than the row number.
TEST_F(FurnitureChatList, ARowThatMovesUnderTheClickIsNotOpened)
{
    // A fixed size and a shown widget give the rows real rectangles; the mouse positions below are
    // taken from them.
    Panel().resize(240, 400);
    Panel().show();
    Panel().AddChatItem(Item("open-a", E_CHATITEM_CHAT), true);
    Panel().AddChatItem(Item("aimed-b", E_CHATITEM_CHAT), true);
    // Finds a row's list item through its widget. It is looked up anew at each use, because
    // positions change whenever a chat arrives.
    auto rowOf = [&](const char* userId) {
        for (int i = 0; i < Panel().count(); ++i) {
            if (Panel().itemWidget(Panel().item(i)) == Panel().RowWidget(QString::fromLatin1(userId)))
                return Panel().item(i);
        }
        return static_cast<QListWidgetItem*>(nullptr);
    };
    QWidget* viewport = Panel().viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, Panel().visualItemRect(rowOf("open-a")).center());
    ASSERT_EQ(Panel().CurrentUserId(), QStringLiteral("open-a"));
    QSignalSpy opened(&Panel(), &UIChatTreePanel::S_OnChatItemSelectChanged);

    // Taken once, before the list changes: press and release hit the same point while the rows
    // move beneath it.
    const QPoint aim = Panel().visualItemRect(rowOf("aimed-b")).center();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, aim);
    Panel().AddChatItem(Item("arrives", E_CHATITEM_VISITOR), true); // goes on top
    // Makes sure the row really moved away from the point. Otherwise the release would land on the
    // pressed row and the checks below would say nothing.
    ASSERT_NE(Panel().itemAt(aim), rowOf("aimed-b"));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, aim);
    EXPECT_EQ(opened.count(), 0);
    EXPECT_EQ(Panel().CurrentUserId(), QStringLiteral("open-a"));
    // The new row on top shifted the open chat's row down by one, so a mark kept by row number
    // would now be on another chat.
    EXPECT_EQ(Panel().currentItem(), rowOf("open-a"));

    // A click on a row that stays put opens its chat.
    const QPoint still = Panel().visualItemRect(rowOf("aimed-b")).center();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, still);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(Panel().CurrentUserId(), QStringLiteral("aimed-b"));
    EXPECT_EQ(Panel().currentItem(), rowOf("aimed-b"));
}

// Follows the total of blinking rows up to 2 and back to 0, through starting, repeating, selecting
// and removing.
TEST_F(FurnitureChatList, BlinkTotalCountsBlinkingRows)
{
    MChatItemData* current = Item("cur", E_CHATITEM_CHAT);
    MChatItemData* other = Item("oth", E_CHATITEM_CHAT);
    MChatItemData* third = Item("thd", E_CHATITEM_CHAT);
    for (MChatItemData* item : {current, other, third})
        Panel().AddChatItem(item, false);
    // The selected chat is the one the agent is reading, so its row is not to blink or be counted.
    Panel().SelectChatItem(current);
    QSignalSpy totals(&Panel(), &UIChatTreePanel::S_ChatNumberChanged);

    Panel().UpdateObject(QStringLiteral("TWINKLE_CHATITEM"), current);
    EXPECT_EQ(totals.count(), 0);
    // The command's name is matched without regard to case. The second command finds the row
    // blinking already and reports nothing, so three commands give two reports: one for "oth" and
    // one for "thd".
    Panel().UpdateObject(QStringLiteral("twinkle_chatitem"), other);
    Panel().UpdateObject(QStringLiteral("TWINKLE_CHATITEM"), other);
    Panel().UpdateObject(QStringLiteral("TWINKLE_CHATITEM"), third);
    ASSERT_EQ(totals.count(), 2);
    EXPECT_EQ(totals.last().at(0).toString(), QStringLiteral("（2）"));

    // Opening a chat ends its blinking, which takes the total from 2 to 1.
    Panel().SelectChatItem(other);
    EXPECT_EQ(totals.last().at(0).toString(), QStringLiteral("（1）"));
    // A blinking row that is removed must be taken off the total as well, or the count would never
    // return to 0.
    Panel().UpdateValue(QStringLiteral("REMOVE_CHATITEM"), QStringLiteral("thd"));
    TestSupport::RunDeferredDeletes();
    EXPECT_EQ(totals.last().at(0).toString(), QStringLiteral("（0）"));
    EXPECT_EQ(Panel().BlinkingTotal(), 0);
    // An unknown user id and a null item are ignored: the rows stay as they are.
    Panel().UpdateValue(QStringLiteral("REMOVE_CHATITEM"), QStringLiteral("nobody"));
    Panel().UpdateObject(QStringLiteral("ADD_CHATITEM"), nullptr);
    EXPECT_EQ(Panel().RowOrder(), (QStringList{"cur", "oth"}));
}

// The first message of a silent chat lifts its row above the other silent chats; only the next
// message makes it blink.
TEST_F(FurnitureChatList, FirstVisitorMessageMovesTheRowWithoutBlinking)
{
    MChatItemData* silent = Item("first-a", E_CHATITEM_CHAT);
    Panel().AddChatItem(Item("first-b", E_CHATITEM_CHAT), false);
    Panel().AddChatItem(silent, false);
    // Neither visitor has written yet, so the two rows stand in the order they were added.
    EXPECT_EQ(Panel().RowOrder(), (QStringList{"first-b", "first-a"}));
    // The record is cached before the command is sent, so that the panel finds it when it places
    // the row again.
    GiveRecord(QStringLiteral("first-a"));
    Panel().UpdateObject(QStringLiteral("RECEIVEMESSAGE_CHATITEM"), silent);
    EXPECT_EQ(Panel().RowOrder(), (QStringList{"first-a", "first-b"}));
    EXPECT_FALSE(Panel().RowWidget(QStringLiteral("first-a"))->IsTwinkling());
    // The same command again, but the row has already moved up as one with a record, so this time
    // the message shows as blinking.
    Panel().UpdateObject(QStringLiteral("RECEIVEMESSAGE_CHATITEM"), silent);
    EXPECT_TRUE(Panel().RowWidget(QStringLiteral("first-a"))->IsTwinkling());
}

// With summaries switched off, the click alone reports the close and removes the row.
TEST_F(FurnitureChatList, CloseWithoutSummaryClosesAtOnce)
{
    Personal()->SummarizeStatus(E_SUMMARIZE_NONE);
    Panel().AddChatItem(Item("s0", E_CHATITEM_CHAT), false);
    QSignalSpy closes(&Panel(), &UIChatTreePanel::S_OnChatItemCloseClicked);
    ClickClose(QStringLiteral("s0"));
    ASSERT_EQ(closes.count(), 1);
    // The signal carries the user id, then the chat id. A QVariant made from a character literal
    // holds a QString, so the lists compare as strings.
    EXPECT_EQ(closes.at(0), (QList<QVariant>{"s0", "c-s0"}));
    EXPECT_TRUE(Panel().RowOrder().isEmpty());
}

// With the summary window shown, the row may go only when the save has succeeded; a failed save
// keeps both the row and the window.
TEST_F(FurnitureChatList, SummaryShownClosesOnlyOnSuccess)
{
    Personal()->SummarizeStatus(E_SUMMARIZE_SHOW);
    // The stand-in keeps the save unanswered; the test answers it.
    ASSERT_TRUE(TvprotoTesting::LoadScenario(R"({"answerDelayMs": 600000})"));
    // Confirms each message box that comes up, so that none stays open waiting for a user.
    AnswerWindows<UIMessageBox>([](UIMessageBox* box) {
        box->R_OKClicked();
    });
    Panel().AddChatItem(Item("s1", E_CHATITEM_CHAT), false);
    QSignalSpy closes(&Panel(), &UIChatTreePanel::S_OnChatItemCloseClicked);
    ClickClose(QStringLiteral("s1"));
    // The click only starts the summary; the close is not reported until the save is answered.
    EXPECT_EQ(closes.count(), 0);
    AnswerSummary(QStringLiteral("c-s1"), "500");
    EXPECT_EQ(closes.count(), 0);
    ASSERT_TRUE(Panel().RowWidget(QStringLiteral("s1")));

    // The dialog stays open after a failure; the next save succeeds.
    AnswerSummary(QStringLiteral("c-s1"), "200");
    EXPECT_EQ(closes.count(), 1);
    EXPECT_FALSE(Panel().RowWidget(QStringLiteral("s1")));
}

// When the agent is asked first, "no" closes the chat at once, while "yes" closes it only after a
// successful save.
TEST_F(FurnitureChatList, SummaryAskedAnswersNoOrYes)
{
    Personal()->SummarizeStatus(E_SUMMARIZE_ASK);
    bool yes = false;
    QStringList asked;
    // Reads yes through a reference, so setting it later changes the answer to the next box
    // without installing a new function. The texts are kept to check what was asked.
    AnswerWindows<UIMessageBox>([&](UIMessageBox* box) {
        asked << box->Content();
        yes ? box->R_OKClicked() : box->R_CancelClicked();
    });
    Panel().AddChatItem(Item("no", E_CHATITEM_CLOSED), false);
    Panel().AddChatItem(Item("yes", E_CHATITEM_CHAT), false);
    QSignalSpy closes(&Panel(), &UIChatTreePanel::S_OnChatItemCloseClicked);

    ClickClose(QStringLiteral("no"));
    ASSERT_EQ(closes.count(), 1);
    EXPECT_EQ(asked, QStringList{"是否对该对话进行总结？"});

    yes = true;
    ClickClose(QStringLiteral("yes"));
    // Still 1, from the chat answered with "no": the second chat now waits for its summary.
    EXPECT_EQ(closes.count(), 1);
    // A failed summary keeps the chat open so the agent can try again.
    AnswerSummary(QStringLiteral("c-yes"), "500");
    EXPECT_EQ(closes.count(), 1);
    AnswerSummary(QStringLiteral("c-yes"), "200");
    EXPECT_EQ(closes.count(), 2);
}

// A closed chat's row closes itself after the set number of minutes, but a setting that is not a
// number must not start the timer.
TEST_F(FurnitureChatList, AutoCloseNeedsAUsableDelay)
{
    CommInfo setting;
    setting.SetValueByKey(QStringLiteral("isautoclosechat"), QStringLiteral("1"));
    setting.SetValueByKey(QStringLiteral("autoclosechattime"), QStringLiteral("abc"));
    Personal()->SetUserOtherSetting(setting);
    // A row without a panel is enough here, because the timer belongs to the row.
    UIChatItemData row(nullptr);
    row.SetChatItemData(Item("auto", E_CHATITEM_CLOSED));
    QSignalSpy closes(&row, &UIChatItemData::S_CloseClicked);
    // Having no timer and having a stopped one are both accepted, since either way nothing will
    // close.
    EXPECT_TRUE(!row.AutoCloseTimer() || !row.AutoCloseTimer()->isActive());
    // Were "abc" read as a delay of 0, the timer would be due at once and this would let it fire.
    QCoreApplication::processEvents();
    EXPECT_EQ(closes.count(), 0);

    setting.SetValueByKey(QStringLiteral("autoclosechattime"), QStringLiteral("2"));
    Personal()->SetUserOtherSetting(setting);
    // Setting the state again makes the row read the changed setting; the row made under the old
    // one would otherwise keep having no timer running.
    row.SetChatState(E_CHATITEM_CLOSED);
    ASSERT_TRUE(row.AutoCloseTimer());
    EXPECT_TRUE(row.AutoCloseTimer()->isActive());
    // The setting is in minutes and the timer in milliseconds: 2 * 60 * 1000 = 120000.
    EXPECT_EQ(row.AutoCloseTimer()->interval(), 120000);
    // A chat that is open again must not be closed by the timer started while it was closed.
    row.SetChatState(E_CHATITEM_CHAT);
    EXPECT_FALSE(row.AutoCloseTimer()->isActive());
    row.SetChatState(E_CHATITEM_CLOSED);
    // Called directly instead of waiting two minutes; it must report the close exactly once.
    row.R_ClearChatTimer();
    EXPECT_EQ(closes.count(), 1);
}

// The name of a taken-over row depends on whether its CustomerId is the agent's own id, here 8001.
TEST_F(FurnitureChatList, TakenOverRowsNameWhoTookThemOver)
{
    auto* agent = new UIUserInfo;
    agent->UserId(QStringLiteral("8001"));
    DbUiService::GetInstance()->UserInfoService()->UserInfo(agent);
    MChatItemData* own = Item("own-visitor", E_CHATITEM_MONITOR, 4);
    own->SetTakeOver(true);
    own->SetValueByKey(QStringLiteral("CustomerId"), QStringLiteral("8001"));
    MChatItemData* other = Item("oth-visitor", E_CHATITEM_MONITOR, 4);
    other->SetTakeOver(true);
    other->SetValueByKey(QStringLiteral("CustomerId"), QStringLiteral("8002"));
    Panel().AddChatItem(own, false);
    Panel().AddChatItem(other, false);
    const QString shown = DbUiService::GetInstance()->CacheService()->GetDisplayName(QStringLiteral("own-visitor"));
    // Taken over by the agent himself: the visitor's usual display name with the suffix, so the
    // agent sees whom he is talking to.
    EXPECT_EQ(Panel().RowWidget(QStringLiteral("own-visitor"))->GetName(), shown + QStringLiteral("(已接管)"));
    // Taken over by someone else: the fixed text, then that agent's id 8002, then "itor", which
    // are the last four characters of "oth-visitor".
    EXPECT_EQ(Panel().RowWidget(QStringLiteral("oth-visitor"))->GetName(),
              QStringLiteral("监控室(已接管)8002itor"));
}

// The taken-over row names the visitor as the other rows do: a mobile number
// in the name is masked while the company hides them.
TEST_F(FurnitureChatList, TakenOverRowMasksAMobileNumberInTheVisitorsName)
{
    // The agent's id equals the CustomerId set below, so the row shows the visitor's name, the
    // only form in which the number appears.
    auto* agent = new UIUserInfo;
    agent->UserId(QStringLiteral("8001"));
    DbUiService::GetInstance()->UserInfoService()->UserInfo(agent);
    UIVisitorDispname entry;
    entry.Vid(QStringLiteral("13912345678"));
    entry.Name(QStringLiteral("13912345678"));
    DbUiService::GetInstance()->CacheService()->AddVisitorDispname(&entry);
    const struct
    {
        const char* hidden;
        // Masking keeps the first three and the last four digits and puts four stars between them:
        // 13912345678 becomes 139****5678.
        const char* shown;
    } cases[] = {{"1", "139****5678(已接管)"}, {"0", "13912345678(已接管)"}};
    for (const auto& c : cases) {
        Personal()->MobileHiddenTime(QStringLiteral("0"));
        Personal()->MobileHidden(QString::fromLatin1(c.hidden));
        MChatItemData* taken = Item("13912345678", E_CHATITEM_MONITOR, 4);
        taken->SetTakeOver(true);
        taken->SetValueByKey(QStringLiteral("CustomerId"), QStringLiteral("8001"));
        Panel().AddChatItem(taken, false);
        EXPECT_EQ(Panel().RowWidget(QStringLiteral("13912345678"))->GetName(), QString::fromUtf8(c.shown))
            << "hidden " << c.hidden;
        // The row is removed so that the next case builds a new one, with its name made under the
        // other setting.
        Panel().RemoveChatItem(QStringLiteral("13912345678"));
    }
    // TearDown does not reset the masking or the cached names, so they are put back here. The
    // checks above are EXPECTs, which let the test run on to this point after a failure.
    Personal()->MobileHidden(QStringLiteral("0"));
    DbUiService::GetInstance()->CacheService()->ClearVisitorDispnameInfo();
}

// A state change can move a row to another group; the chat that was open must still be the open
// one afterwards.
TEST_F(FurnitureChatList, StateChangeRebuildsTheRowAndKeepsItSelected)
{
    MChatItemData* item = Item("moving", E_CHATITEM_CLOSED);
    Panel().AddChatItem(Item("other", E_CHATITEM_CHAT), false);
    Panel().AddChatItem(item, false);
    Panel().SelectChatItem(item);
    // The order matters: the item gets its new state, then the key naming the kind of change, and
    // only then is the panel told to read both.
    item->SetChatState(E_CHATITEM_VISITOR);
    item->SetValueByKey(QStringLiteral("UICHATTREEMODEL_CMD"), QStringLiteral("VisitorChatStateChange"));
    // Set up after the first selection, so the single report counted below comes from selecting
    // the moved row again.
    QSignalSpy selected(&Panel(), &UIChatTreePanel::S_OnSelectedChatItemData);
    Panel().UpdateObject(QStringLiteral("MODIFY_CHATITEM"), item);
    // From closed, below the chat, to waiting, above it.
    EXPECT_EQ(Panel().RowOrder(), (QStringList{"moving", "other"}));
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(Panel().CurrentUserId(), QStringLiteral("moving"));

    // Type 1 is a colleague's row. His state comes from the keys oldState and newState, not from
    // the item's chat state, and "2" gives the busy picture.
    MChatItemData* colleague = Item("col", E_CHATITEM_CHAT, 1);
    Panel().AddChatItem(colleague, false);
    colleague->SetValueByKey(QStringLiteral("UICHATTREEMODEL_CMD"), QStringLiteral("ColleagueStateChange"));
    colleague->SetValueByKey(QStringLiteral("oldState"), QStringLiteral("1"));
    colleague->SetValueByKey(QStringLiteral("newState"), QStringLiteral("2"));
    Panel().UpdateObject(QStringLiteral("MODIFY_CHATITEM"), colleague);
    EXPECT_EQ(Panel().RowWidget(QStringLiteral("col"))->GetPictureStyle(),
              QStringLiteral("image: url(:/Resources/Image/a_colleague_busy_state.png)"));
}

// The reports are steps of +1 and -1 that add up to a total, so a repeated call must stay silent
// or the sum would drift.
TEST_F(FurnitureChatList, TwinkleReportsEachStartAndStopOnce)
{
    UIChatItemData row(nullptr);
    row.SetChatItemData(Item("blink", E_CHATITEM_CHAT));
    QSignalSpy reports(&row, &UIChatItemData::S_MsgNumberChanged);
    row.SetTwinkle(false);
    row.SetTwinkle(true);
    row.SetTwinkle(true);
    row.SetTwinkle(false);
    // Four calls give two reports: the first stop finds nothing blinking and the second start
    // finds the row blinking already.
    ASSERT_EQ(reports.count(), 2);
    EXPECT_EQ(reports.at(0).at(0).toInt(), 1);
    EXPECT_EQ(reports.at(1).at(0).toInt(), -1);

    const QString colleague = QStringLiteral("image: url(:/Resources/Image/a_colleague_busy_state.png)");
    row.SetPictureStyle(colleague);
    row.SetTwinkle(true);
    // Runs one step of the blink by hand, so that the stop comes in the middle of it and still has
    // to leave the row's own picture style in place.
    row.R_OnTimer();
    row.SetTwinkle(false);
    EXPECT_EQ(row.GetPictureStyle(), colleague);
}

// Compares pixels against a row that does not blink, and checks that one shared clock drives the
// rows and stops when none is left.
TEST_F(FurnitureChatList, BlinkingRowsShareOneClockAndLookAsTheyDid)
{
    // How a row looks lit and dark: dark was the picture without its style.
    // The rows stand in a parent with their list's rules, as in the list.
    QWidget list;
    // The parent is declared before the rows, so it is destroyed after them; destroyed first, it
    // would delete children that it does not own on the heap.
    list.setStyleSheet(UIChatItemData::ListStyle());
    UIChatItemData reference(&list);
    reference.SetChatItemData(Item("look", E_CHATITEM_CHAT));
    reference.resize(200, 30);
    const QImage lit = reference.grab().toImage();
    auto* referencePicture = reference.findChild<UIChatRowPicture*>(QStringLiteral("m_lpicture"));
    referencePicture->SetPicture(QString());
    const QImage dark = reference.grab().toImage();
    // If both looked alike, the comparisons below would pass without any blinking.
    ASSERT_NE(lit, dark);

    UIChatBlinkClock* clock = UIChatBlinkClock::GetInstance();
    // The clock is shared by the process, so a row still registered from elsewhere would spoil the
    // counts.
    ASSERT_EQ(clock->Rows(), 0);
    std::vector<std::unique_ptr<UIChatItemData>> rows;
    for (int i = 0; i < 3; ++i) {
        rows.push_back(std::make_unique<UIChatItemData>(&list));
        rows.back()->SetChatItemData(Item("look", E_CHATITEM_CHAT));
        rows.back()->resize(200, 30);
        rows.back()->SetTwinkle(true);
    }
    EXPECT_EQ(clock->Rows(), 3);
    EXPECT_TRUE(clock->IsRunning());

    QSignalSpy ticks(clock, &UIChatBlinkClock::S_Tick);
    // A blink starts with the dark half. All three rows are compared after each single tick, so
    // they have to change together.
    for (const QImage* expected : {&dark, &lit, &dark}) {
        ASSERT_TRUE(ticks.wait(TvTestTime::Scaled(5000)));
        for (const auto& row : rows) {
            // Not restyled: the picture keeps its sheet, none, and its picture through the blink.
            const auto* picture = row->findChild<UIChatRowPicture*>(QStringLiteral("m_lpicture"));
            EXPECT_TRUE(picture->styleSheet().isEmpty());
            EXPECT_EQ(picture->Picture(), QStringLiteral("c_visitor_online"));
            EXPECT_EQ(row->grab().toImage(), *expected);
        }
    }

    // The third tick left the rows dark, so a stop has to bring the picture back at once and not
    // at the next tick.
    rows.at(0)->SetTwinkle(false);
    EXPECT_EQ(rows.at(0)->grab().toImage(), lit);
    rows.pop_back(); // a blinking row that goes leaves the clock too
    // Of three rows, one was stopped and one destroyed, which leaves one.
    EXPECT_EQ(clock->Rows(), 1);
    rows.at(1)->SetTwinkle(false);
    EXPECT_EQ(clock->Rows(), 0);
    EXPECT_FALSE(clock->IsRunning());
}

// While the pointer rests on the list, rows must not shift beneath it: arrivals wait and rows that
// ended stay as empty places until the pointer leaves.
TEST_F(FurnitureChatList, RowsStayPutUnderARestingPointer)
{
    // A hold longer than the test: only the pointer leaving ends it.
    m_holdTimes.pauseMs = TvTestTime::Scaled(60000);
    // The size keeps all rows visible, so the points taken from their rectangles lie inside the
    // viewport.
    Panel().resize(240, 400);
    Panel().show();
    for (const char* userId : {"a", "b", "c"})
        Panel().AddChatItem(Item(QString::fromLatin1(userId), E_CHATITEM_CHAT), true);
    ASSERT_EQ(Panel().RowOrder(), (QStringList{"a", "b", "c"}));
    QWidget* viewport = Panel().viewport();
    // The event is sent by hand, so the hold begins without moving the real pointer.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(viewport, &enter);
    const QPoint aim = Panel().visualItemRect(Panel().item(1)).center();
    // The item is kept as a pointer, so the check below notices any other row at that point, even
    // one at the same row number.
    QListWidgetItem* aimed = Panel().itemAt(aim);

    // A visitor who goes on top and a chat above that ends: nothing moves,
    // but the blink and its count tell at once.
    MChatItemData* arrives = Item("arrives", E_CHATITEM_VISITOR);
    Panel().AddChatItem(arrives, true);
    Panel().RemoveChatItem(QStringLiteral("a"));
    EXPECT_EQ(Panel().itemAt(aim), aimed);
    // RowOrder leaves out both the emptied row of "a" and the visitor still waiting for a place.
    EXPECT_EQ(Panel().RowOrder(), (QStringList{"b", "c"}));
    Panel().UpdateObject(QStringLiteral("TWINKLE_CHATITEM"), arrives);
    // The new visitor has no place yet, but the agent must still learn of the message.
    EXPECT_EQ(Panel().BlinkingTotal(), 1);

    QSignalSpy opened(&Panel(), &UIChatTreePanel::S_OnChatItemSelectChanged);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, aim);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(Panel().CurrentUserId(), QStringLiteral("b"));
    // The ended chat's row stays empty and opens nothing.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, Panel().visualItemRect(Panel().item(0)).center());
    // Row 0 is the emptied row of "a", so the click adds no report and "b" stays open.
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(Panel().CurrentUserId(), QStringLiteral("b"));

    // Once the pointer leaves, the rows take their order.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    // Leaving drops the emptied row and puts the visitor on top.
    EXPECT_EQ(Panel().RowOrder(), (QStringList{"arrives", "b", "c"}));
    EXPECT_EQ(Panel().BlinkingTotal(), 1);
    // "b" was opened at row 1, behind the emptied row, and is at row 1 again behind the new
    // visitor; the mark has to be on it.
    EXPECT_EQ(Panel().currentItem(), Panel().item(1));
}

// Under a resting pointer the rows take their order once it has stood still
// for a while, also in a hold after one the pointer ended by leaving.
TEST_F(FurnitureChatList, RowsTakeTheirOrderOnceTheRestingPointerStoodStill)
{
    // Short enough for the pause to run out within the test, unlike the hold that only leaving can
    // end.
    m_holdTimes.pauseMs = TvTestTime::Scaled(50);
    Panel().resize(240, 400);
    Panel().show();
    for (const char* userId : {"b", "c"})
        Panel().AddChatItem(Item(QString::fromLatin1(userId), E_CHATITEM_CHAT), true);
    QWidget* viewport = Panel().viewport();
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &enter);
    Panel().AddChatItem(Item("arrives", E_CHATITEM_VISITOR), true);
    // Ends the first hold by leaving, before its pause matters. What is left of it must not stop
    // the second hold from ending by itself.
    QApplication::sendEvent(viewport, &leave);
    ASSERT_EQ(Panel().RowOrder(), (QStringList{"arrives", "b", "c"}));

    QApplication::sendEvent(viewport, &enter);
    // Only one visitor without a chat is kept, so "d" replaces "arrives" even during the hold.
    Panel().AddChatItem(Item("d", E_CHATITEM_VISITOR), true);
    // The visitor it replaces leaves his row empty; the new one waits.
    EXPECT_EQ(Panel().RowOrder(), (QStringList{"b", "c"}));
    // Two more than RowOrder lists: "b" and "c", the row emptied by "arrives", and the one for "d"
    // that still waits.
    EXPECT_EQ(Panel().count(), 4);
    // No leave event has been sent, so only the pause can end this hold. The check waits for it,
    // with a generous limit for slow machines.
    TV_TRY_ASSERT_EQ(Panel().RowOrder(), (QStringList{"d", "b", "c"}), TvTestTime::Scaled(5000));
    QApplication::sendEvent(viewport, &leave);
}

// Rows take their look from the list's one style sheet. It must draw the same pixels as a row
// whose parts each have a sheet, and leave the parts without any.
TEST_F(FurnitureChatList, RowsTakeTheListsRulesAndLookAsTheyDid)
{
    // A row styled as its form once styled each one, sheets of its own.
    UIChatItemData reference(nullptr);
    reference.SetChatItemData(Item("look", E_CHATITEM_CHAT));
    reference.setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 0);"));
    auto* referenceName = reference.findChild<QLabel*>(QStringLiteral("m_lName"));
    referenceName->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 0);"));
    auto* referenceClose = reference.findChild<QToolButton*>(QStringLiteral("m_closeBtn"));
    referenceClose->setStyleSheet(QStringLiteral(
        "QToolButton{border: none; border-image: url(:/Resources/Image/d_close_normal.png);}"
        "QToolButton:hover{border-image: url(:/Resources/Image/d_close_over.png);}"
        "QToolButton:pressed{border-image: url(:/Resources/Image/d_close_over.png);}"));
    reference.resize(200, 30);
    reference.grab(); // lays the row out

    Panel().AddChatItem(Item("look", E_CHATITEM_CHAT), false);
    UIChatItemData* row = Panel().RowWidget(QStringLiteral("look"));
    ASSERT_TRUE(row);
    // The same size as the reference, and then a grab to lay the row out, so the parts can be
    // compared pixel by pixel.
    row->resize(200, 30);
    row->grab();
    auto* name = row->findChild<QLabel*>(QStringLiteral("m_lName"));
    auto* close = row->findChild<QToolButton*>(QStringLiteral("m_closeBtn"));
    // No part of the row has a sheet of its own, the picture neither.
    for (QWidget* widget : row->findChildren<QWidget*>())
        EXPECT_TRUE(widget->styleSheet().isEmpty()) << widget->objectName().toStdString();
    EXPECT_TRUE(row->styleSheet().isEmpty());

    // An ASSERT, because images of different sizes can never be equal and the next check would
    // only repeat the failure.
    ASSERT_EQ(close->size(), referenceClose->size());
    EXPECT_EQ(close->grab().toImage(), referenceClose->grab().toImage());
    // The list lays its rows out a pixel apart from a row alone.
    referenceName->resize(name->size());
    EXPECT_EQ(name->grab().toImage(), referenceName->grab().toImage());

    const QImage unmarked = name->grab().toImage();
    row->SetHighlight(true);
    EXPECT_NE(name->grab().toImage(), unmarked);
    row->SetHighlight(false);
    // The mark must go without leaving a sheet on the label, or the row would no longer follow the
    // list's rules.
    EXPECT_TRUE(name->styleSheet().isEmpty());
    EXPECT_EQ(name->grab().toImage(), unmarked);
}

// For each state and type, the picture drawn by the list's rules must match the one drawn from the
// style that the row reports, both when made and after a change in place.
TEST_F(FurnitureChatList, PicturesOfEveryStateAreDrawnAsTheirOwnSheetsDrewThem)
{
    // Engines a chat's source names.
    QTemporaryDir programDir;
    // Without these entries the ids "1", "4" and "5" below would name no engine and the rows would
    // have no source picture to compare.
    ASSERT_TRUE(TestSupport::WriteAll(programDir.path() + "/engines.conf",
                                      R"([{"id":"1","name":"baidu"},{"id":"4","name":"bing"},{"id":"5","name":"google"}])"));
    DbUiSystemConfigService* system = DbUiService::GetInstance()->SystemConfigService();
    system->LoadEngineData(programDir.path());
    Panel().resize(240, 600);
    Panel().show();
    // The picture, and the picture as a sheet of the label's own drew it in its place.
    const auto look = [](UIChatRowPicture* picture, const QString& sheet) {
        const QImage shown = picture->grab().toImage();
        const QString drawn = picture->Picture();
        // The picture is cleared before the sheet is set, so the second image shows the sheet
        // alone. Afterwards the sheet goes first and then the picture returns, which leaves the
        // label as it was.
        picture->SetPicture(QString());
        picture->setStyleSheet(sheet);
        const QImage own = picture->grab().toImage();
        picture->setStyleSheet(QString());
        picture->SetPicture(drawn);
        return std::make_pair(shown, own);
    };
    const auto expectLook = [&](const QString& userId, const char* when) {
        SCOPED_TRACE(userId.toStdString() + " " + when);
        UIChatItemData* row = Panel().RowWidget(userId);
        // Inside a lambda an ASSERT leaves only the lambda: a missing row is reported and the
        // remaining rows are still checked.
        ASSERT_TRUE(row);
        for (QWidget* widget : row->findChildren<QWidget*>())
            EXPECT_TRUE(widget->styleSheet().isEmpty()) << widget->objectName().toStdString();
        // The helper leaves the label with an empty sheet, so it suits only labels that had none
        // to begin with, as the loop above has checked.
        const auto picture = look(row->findChild<UIChatRowPicture*>(QStringLiteral("m_lpicture")), row->GetPictureStyle());
        EXPECT_EQ(picture.first, picture.second);
        const auto source = look(row->findChild<UIChatRowPicture*>(QStringLiteral("m_searchIcon")), row->GetSourceStyle());
        EXPECT_EQ(source.first, source.second);
    };
    const struct
    {
        const char* userId;
        ECHATITEMSTATE state;
        int itemType;
        const char* engineId;
    } cases[] = {
        {"waiting", E_CHATITEM_VISITOR, 2, ""},      {"chat", E_CHATITEM_CHAT, 2, ""},
        {"from-baidu", E_CHATITEM_CHAT, 2, "1"},     {"from-bing", E_CHATITEM_CHAT, 2, "4"},
        {"invited", E_CHATITEM_INVITE, 2, ""},       {"ended", E_CHATITEM_CLOSED, 2, "5"},
        {"colleague", E_CHATITEM_CHAT, 1, ""},       {"setup", E_CHATITEM_CHAT, 3, ""},
        {"watched", E_CHATITEM_MONITOR, 4, ""},      {"watch-ended", E_CHATITEM_MONITOR_CLOSED, 4, ""},
        {"group", E_CHATITEM_CHAT, 5, ""},           {"other", E_CHATITEM_CHAT, 6, ""},
    };
    // Keeps the items by user id, so that a later change goes to the very object the panel was
    // given.
    QMap<QString, MChatItemData*> items;
    for (const auto& c : cases) {
        MChatItemData* item = Item(QString::fromLatin1(c.userId), c.state, c.itemType);
        items.insert(item->GetUserId(), item);
        // Set before the row is added, so the row finds its source when it is built.
        item->SetValueByKey(QStringLiteral("SearchEngineId"), QString::fromLatin1(c.engineId));
        Panel().AddChatItem(item, false);
    }
    QCoreApplication::processEvents();
    for (const auto& c : cases)
        expectLook(QString::fromLatin1(c.userId), "made");
    // Guards the comparison: if no engine were known, both source images would be blank and would
    // match anyway.
    EXPECT_FALSE(Panel().RowWidget(QStringLiteral("from-baidu"))->GetSourceStyle().isEmpty());

    // Rows renewed in place, shown already: their pictures change with the state.
    const auto change = [&](const char* userId, ECHATITEMSTATE state) {
        MChatItemData* item = items.value(QString::fromLatin1(userId));
        item->SetChatState(state);
        item->SetValueByKey(QStringLiteral("UICHATTREEMODEL_CMD"), QStringLiteral("VisitorChatStateChange"));
        Panel().UpdateObject(QStringLiteral("MODIFY_CHATITEM"), item);
        return item;
    };
    // A QPointer turns null when its object is destroyed, so a row that was rebuilt cannot pass
    // for the old one.
    const QPointer<UIChatItemData> waiting = Panel().RowWidget(QStringLiteral("waiting"));
    change("waiting", E_CHATITEM_CHAT);
    ASSERT_EQ(Panel().RowWidget(QStringLiteral("waiting")), waiting.data());
    expectLook(QStringLiteral("waiting"), "chat begun");
    change("from-baidu", E_CHATITEM_CLOSED);
    expectLook(QStringLiteral("from-baidu"), "ended");
    // Goes back to an open chat first, so that ending it again is a real change. The engine id is
    // cleared in between, and the second end has to drop the source picture.
    MChatItemData* ended = change("ended", E_CHATITEM_CHAT);
    ended->SetValueByKey(QStringLiteral("SearchEngineId"), QString());
    change("ended", E_CHATITEM_CLOSED);
    expectLook(QStringLiteral("ended"), "ended again, no source");
    EXPECT_TRUE(Panel().RowWidget(QStringLiteral("ended"))->GetSourceStyle().isEmpty());

    // A colleague's state is a sheet of the picture's own, without the list's picture below it.
    MChatItemData* colleague = Item("colleague", E_CHATITEM_CHAT, 1);
    // The new item has the same user id as the row already shown, so the old row goes first.
    Panel().RemoveChatItem(QStringLiteral("colleague"));
    Panel().AddChatItem(colleague, false);
    colleague->SetValueByKey(QStringLiteral("UICHATTREEMODEL_CMD"), QStringLiteral("ColleagueStateChange"));
    colleague->SetValueByKey(QStringLiteral("oldState"), QStringLiteral("1"));
    colleague->SetValueByKey(QStringLiteral("newState"), QStringLiteral("2"));
    Panel().UpdateObject(QStringLiteral("MODIFY_CHATITEM"), colleague);
    UIChatItemData* colleagueRow = Panel().RowWidget(QStringLiteral("colleague"));
    auto* colleaguePicture = colleagueRow->findChild<UIChatRowPicture*>(QStringLiteral("m_lpicture"));
    // This state has no picture in the list's rules, so here the label does carry a sheet. Its
    // picture must then be empty, or both would be drawn.
    EXPECT_EQ(colleaguePicture->styleSheet(), colleagueRow->GetPictureStyle());
    EXPECT_TRUE(colleaguePicture->Picture().isEmpty());
    // Its chat's end shows the list's picture again.
    colleague->SetChatState(E_CHATITEM_CLOSED);
    colleague->SetValueByKey(QStringLiteral("UICHATTREEMODEL_CMD"), QStringLiteral("VisitorChatStateChange"));
    Panel().UpdateObject(QStringLiteral("MODIFY_CHATITEM"), colleague);
    // The helper also checks that no sheet is left on the row's parts, so the busy state's sheet
    // must have been taken off.
    expectLook(QStringLiteral("colleague"), "ended after a state sheet");
    // The other tests find no engines, as before.
    system->LoadEngineData(m_home.Path());
}

} // namespace
