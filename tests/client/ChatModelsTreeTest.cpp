// The open-chat list model: which chats become items, their states, the
// held-back first chats, closing and clearing, and the deferred twinkle.

#include "AgentSessionSupport.h"
#include "ChatModelsFixture.h"

#include "ChatCloseWatch.h"
#include "ChatListRefresh.h"
#include "MChatItemData.h"
#include "CommonSignalController.h"
#include "UIBaseChatTreeModel.h"
#include "UICardInfo.h"
#include "UICommonDataModel.h"
#include "TestSupport.h"
#include "TvTestClock.h"
#include "TvTestTime.h"
#include "TvprotoTesting.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using namespace ChatModels;

namespace {

const QString kTwinkle = QStringLiteral("TWINKLE_CHATITEM");

class ChatListModel : public UIBaseChatTreeModel
{
public:
    using UIBaseChatTreeModel::RemoveChatItem;
    using UIBaseChatTreeModel::SelectChatItem;
};

ChatSeed OwnChat(const QString& chatId, const QString& vid)
{
    ChatSeed seed;
    seed.chatId = chatId;
    seed.vid = vid;
    seed.visitorMsgCount = QStringLiteral("2"); // has history: never held back
    return seed;
}

class ChatModelsTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.IsValid());
        LogInAgent();
        SetOtherSettings({});
        DbUiService::GetInstance()->PersonalConfigService()->SummarizeStatus(ESUMMARIZEONCLOSE(0));
        m_model.Init();
        m_model.SetUserId(kAgent);
        m_model.Attach(&m_observer);
        // The test plays the service's answers to the requests for its list.
        ASSERT_TRUE(TvprotoTesting::LoadScenario(R"({"answers": {"GetCurrentChat": {"code": "500"}}})"));
        ChatListRefresh::ForgetAsked();
    }
    void TearDown() override
    {
        ChatCloseWatch::GetInstance()->Reset();
        m_model.Detach(&m_observer);
        ForgetChats(m_chatIds);
    }

    // The deferred twinkles sent so far, surplus ones included: deferred
    // notifications arrive in order, so once a marker sent behind them is
    // heard, all of them have come.
    int SettledTwinkles()
    {
        const QString marker = QStringLiteral("TEST_DEFERRED_MARKER");
        const int markers = m_observer.OfType(marker).size();
        m_model.AsyncNotifyObjectChange(marker, QString(), nullptr);
        EXPECT_TRUE(TvTestTime::WaitFor([&] { return m_observer.OfType(marker).size() > markers; }, 30000));
        return m_observer.OfType(kTwinkle).size();
    }

    void AddChat(const ChatSeed& seed)
    {
        StoreChat(seed);
        m_chatIds.append(seed.chatId);
        QScopedPointer<UIChatInfo> chat(MakeChat(seed));
        CommonSignalController::GetInstance()->S_AddChat(*chat);
    }

    // The agent's ✕ on the chat's row, and the close the conversation
    // controller sends for a running chat.
    void CloseRow(const ChatSeed& seed, bool running = true)
    {
        CommonSignalController::GetInstance()->S_OnChatItemCloseClicked(seed.vid, seed.chatId);
        if (running)
            ChatCloseWatch::GetInstance()->CloseSent(seed.chatId);
    }

    void Listed(const ChatSeed& seed)
    {
        QScopedPointer<UIChatInfo> listed(MakeChat(seed));
        CommonSignalController::GetInstance()->S_UpdateChat(*listed);
    }

    // The chats the service holds, as its last list gave them.
    static void ServiceLists(const QList<ChatSeed>& seeds)
    {
        QList<UIChatInfo*> list;
        for (const ChatSeed& seed : seeds)
            list.append(MakeChat(seed));
        DbUiService::GetInstance()->ConversationService()->TempCacheChatList(list);
        qDeleteAll(list);
    }

    // The service's answer to a request for its list.
    static void ListAnswered() { emit CommonSignalController::GetInstance()->S_GetCurrentChatEnd(); }
    static int ListsAsked() { return CommandsNamed(QStringLiteral("GetCurrentChat")).size(); }

    // The agent's chat c1, which the service lists, closed while the answer
    // to his refresh is still on its way.
    ChatSeed CloseWhileARefreshIsOnItsWay()
    {
        const ChatSeed seed = OwnChat(QStringLiteral("c1"), QStringLiteral("v1"));
        AddChat(seed);
        ServiceLists({seed});
        ChatListRefresh::Ask();
        CloseRow(seed);
        return seed;
    }

    TestSupport::ScopedHome m_home;
    ChatListModel m_model;
    QStringList m_chatIds;
    RecordingObserver m_observer;
    TvTestClock m_clock;
};

TEST_F(ChatModelsTreeTest, AddsOwnAndWatchedChatsButNotOtherAgents)
{
    AgentSession::Grant({QStringLiteral("MonitorVisitorChat")});
    AddChat(OwnChat(QStringLiteral("c1"), QStringLiteral("v1")));
    ChatSeed watched = OwnChat(QStringLiteral("c2"), QStringLiteral("v2"));
    watched.customerId = QStringLiteral("agent2");
    watched.watcher = kAgent;
    AddChat(watched);
    ChatSeed foreign = OwnChat(QStringLiteral("c3"), QStringLiteral("v3"));
    foreign.customerId = QStringLiteral("agent2");
    AddChat(foreign);

    const QList<Heard> adds = m_observer.OfType(QStringLiteral("ADD_CHATITEM"));
    ASSERT_EQ(adds.size(), 2);
    EXPECT_EQ(adds[0].userId, QStringLiteral("v1"));
    EXPECT_EQ(adds[0].chatState, E_CHATITEM_CHAT);
    EXPECT_EQ(adds[1].userId, QStringLiteral("v2"));
    EXPECT_EQ(adds[1].chatState, E_CHATITEM_MONITOR);
    EXPECT_EQ(m_model.GetChatItemByUserId(QStringLiteral("v2"))->GetItemType(), 4);
    EXPECT_EQ(m_model.GetChatItemByUserId(QStringLiteral("v3")), nullptr);
}

// A colleague's chat reaches the list only as a watched one, and never
// without the right to watch, whichever way it comes (listed or pushed).
TEST_F(ChatModelsTreeTest, AColleaguesChatNeverBecomesAnItemWithoutTheRightToWatch)
{
    AgentSession::Grant({QStringLiteral("AcceptChat"), QStringLiteral("TransChat")});
    ChatSeed watched = OwnChat(QStringLiteral("c2"), QStringLiteral("v2"));
    watched.customerId = QStringLiteral("agent2");
    watched.watcher = kAgent;
    AddChat(watched);
    ChatSeed pushed = OwnChat(QStringLiteral("c3"), QStringLiteral("v3"));
    pushed.customerId = QStringLiteral("agent2");
    StoreChat(pushed);
    m_chatIds.append(pushed.chatId);
    QScopedPointer<UIChatInfo> chat(MakeChat(pushed));
    emit CommonSignalController::GetInstance()->S_CreateTempChat(chat.data());
    EXPECT_TRUE(m_observer.OfType(QStringLiteral("ADD_CHATITEM")).isEmpty());
    EXPECT_EQ(m_model.GetChatItemByUserId(QStringLiteral("v2")), nullptr);
    EXPECT_EQ(m_model.GetChatItemByUserId(QStringLiteral("v3")), nullptr);

    // With it, the pushed colleague's chat is a watched one.
    AgentSession::Grant({QStringLiteral("MonitorVisitorChat")});
    emit CommonSignalController::GetInstance()->S_CreateTempChat(chat.data());
    ASSERT_NE(m_model.GetChatItemByUserId(QStringLiteral("v3")), nullptr);
    EXPECT_EQ(m_model.GetChatItemByUserId(QStringLiteral("v3"))->GetChatState(), E_CHATITEM_MONITOR);
}

TEST_F(ChatModelsTreeTest, UpdateOfRunningChatRefreshesSilentlyAndInvitationBecomesChat)
{
    ChatSeed invite = OwnChat(QStringLiteral("c1"), QStringLiteral("v1"));
    invite.temp = true;
    invite.visitorMsgCount = QStringLiteral("0"); // an invitation is never held back
    AddChat(invite);
    ASSERT_EQ(m_observer.OfType(QStringLiteral("ADD_CHATITEM")).size(), 1);
    EXPECT_EQ(m_model.GetChatItemByUserId(QStringLiteral("v1"))->GetChatState(), E_CHATITEM_INVITE);

    m_observer.Clear();
    ChatSeed running = OwnChat(QStringLiteral("c1"), QStringLiteral("v1"));
    CommonSignalController::GetInstance()->S_UpdateChat(*QScopedPointer<UIChatInfo>(MakeChat(running)));
    ASSERT_EQ(m_observer.Types(), QStringList{QStringLiteral("MODIFY_CHATITEM")});
    const Heard& modify = m_observer.heard.first();
    EXPECT_EQ(modify.Val(QStringLiteral("UICHATTREEMODEL_CMD")), QStringLiteral("VisitorChatStateChange"));
    EXPECT_EQ(modify.Val(QStringLiteral("oldState")), QStringLiteral("3"));
    EXPECT_EQ(modify.Val(QStringLiteral("newState")), QStringLiteral("2"));

    m_observer.Clear();
    running.chatId = QStringLiteral("c1b");
    CommonSignalController::GetInstance()->S_UpdateChat(*QScopedPointer<UIChatInfo>(MakeChat(running)));
    EXPECT_TRUE(m_observer.heard.isEmpty());
    MChatItemData* item = m_model.GetChatItemByUserId(QStringLiteral("v1"));
    EXPECT_EQ(item->GetChatId(), QStringLiteral("c1b"));
    EXPECT_EQ(item->GetValueByKey(QStringLiteral("CustomerID")), kAgent);
    EXPECT_EQ(SettledTwinkles(), 0);
}

TEST_F(ChatModelsTreeTest, HeldBackChatAppearsWithItsFirstMessageOnce)
{
    ChatSeed fresh = OwnChat(QStringLiteral("c1"), QStringLiteral("v1"));
    fresh.visitorMsgCount = QStringLiteral("0");
    AddChat(fresh);
    EXPECT_TRUE(m_observer.heard.isEmpty());
    EXPECT_EQ(m_model.GetHeldBackChatIds(), QStringList{QStringLiteral("c1")});

    CommonSignalController::GetInstance()->S_ReceiveMessage(
        VisitorMessage(QStringLiteral("c1"), QStringLiteral("v1"), E_MSG_MESSAGE, QStringLiteral("hi")));
    EXPECT_EQ(m_observer.Types(),
              (QStringList{QStringLiteral("ADD_CHATITEM"), QStringLiteral("RECEIVEMESSAGE_CHATITEM")}));
    EXPECT_EQ(SettledTwinkles(), 2);
}

TEST_F(ChatModelsTreeTest, HeldBackMessageJoinsTheVisitorsExistingItem)
{
    // The visitor got an item through another chat while the first was held back.
    ChatSeed fresh = OwnChat(QStringLiteral("c1"), QStringLiteral("v1"));
    fresh.visitorMsgCount = QStringLiteral("0");
    AddChat(fresh);
    AddChat(OwnChat(QStringLiteral("c2"), QStringLiteral("v1")));
    ASSERT_EQ(m_model.GetChatItemList().size(), 1);

    m_observer.Clear();
    CommonSignalController::GetInstance()->S_ReceiveMessage(
        VisitorMessage(QStringLiteral("c1"), QStringLiteral("v1"), E_MSG_MESSAGE, QStringLiteral("hi")));
    EXPECT_EQ(m_model.GetChatItemList().size(), 1);
    EXPECT_TRUE(m_observer.OfType(QStringLiteral("ADD_CHATITEM")).isEmpty());
    EXPECT_EQ(m_model.GetChatItemByUserId(QStringLiteral("v1"))->GetChatId(), QStringLiteral("c1"));
    EXPECT_EQ(m_observer.OfType(QStringLiteral("RECEIVEMESSAGE_CHATITEM")).size(), 1);
}

TEST_F(ChatModelsTreeTest, NoShowVisitorSettingReleasesAndHoldsBack)
{
    ChatSeed fresh = OwnChat(QStringLiteral("c1"), QStringLiteral("v1"));
    fresh.visitorMsgCount = QStringLiteral("0");
    AddChat(fresh);

    SetOtherSettings({{QStringLiteral("noShowVisitor"), QStringLiteral("1")}});
    CommonSignalController::GetInstance()->S_OtherSettingChanged();
    EXPECT_EQ(m_observer.Types(), QStringList{QStringLiteral("ADD_CHATITEM")});
    EXPECT_TRUE(m_model.GetHeldBackChatIds().isEmpty());

    m_observer.Clear();
    QSignalSpy removed(CommonSignalController::GetInstance(), &CommonSignalController::S_RemoveChatItem);
    SetOtherSettings({{QStringLiteral("noShowVisitor"), QStringLiteral("0")}});
    CommonSignalController::GetInstance()->S_OtherSettingChanged();
    EXPECT_EQ(m_observer.Types(), QStringList{QStringLiteral("REMOVE_CHATITEM")});
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.first().first().toString(), QStringLiteral("v1"));
    EXPECT_EQ(m_model.GetHeldBackChatIds(), QStringList{QStringLiteral("c1")});
}

TEST_F(ChatModelsTreeTest, MessageOnClosedChatReopensTheModelsOwnItemAndCurrentChatDoesNotTwinkle)
{
    AddChat(OwnChat(QStringLiteral("c1"), QStringLiteral("v1")));
    MChatItemData* item = m_model.GetChatItemByUserId(QStringLiteral("v1"));
    CommonSignalController::GetInstance()->S_CloseChat(item);
    EXPECT_EQ(item->GetChatState(), E_CHATITEM_CLOSED);
    CommonSignalController::GetInstance()->S_OnChatItemSelectChanged(nullptr, item);
    SettledTwinkles();

    m_observer.Clear();
    CommonSignalController::GetInstance()->S_ReceiveMessage(
        VisitorMessage(QStringLiteral("c1"), QStringLiteral("v1"), E_MSG_MESSAGE, QStringLiteral("back")));
    ASSERT_EQ(m_observer.Types(),
              (QStringList{QStringLiteral("MODIFY_CHATITEM"), QStringLiteral("RECEIVEMESSAGE_CHATITEM")}));
    // The panels may keep what they are told of: never a passing copy.
    EXPECT_EQ(m_observer.heard[0].object, item);
    EXPECT_EQ(m_observer.heard[0].Val(QStringLiteral("oldState")), QStringLiteral("5"));
    EXPECT_EQ(m_observer.heard[0].Val(QStringLiteral("newState")), QStringLiteral("2"));
    EXPECT_EQ(m_observer.heard[1].object, item);
    EXPECT_EQ(item->GetChatState(), E_CHATITEM_CHAT);
    EXPECT_EQ(SettledTwinkles(), 0);
}

struct ClearCase
{
    int summarizeStatus;
    QStringList remaining;
};

void PrintTo(const ClearCase& c, std::ostream* os)
{
    *os << "summarize status " << c.summarizeStatus;
}

class ChatModelsTreeClearTest : public ChatModelsTreeTest, public ::testing::WithParamInterface<ClearCase>
{
};

TEST_P(ChatModelsTreeClearTest, ClearClosedChatItemsFollowsSummaryStatus)
{
    DbUiService::GetInstance()->PersonalConfigService()->SummarizeStatus(ESUMMARIZEONCLOSE(GetParam().summarizeStatus));
    AddChat(OwnChat(QStringLiteral("c1"), QStringLiteral("running")));
    AddChat(OwnChat(QStringLiteral("c2"), QStringLiteral("closed")));
    ChatSeed invite = OwnChat(QStringLiteral("c3"), QStringLiteral("invite"));
    invite.temp = true;
    AddChat(invite);
    ChatSeed watched = OwnChat(QStringLiteral("c4"), QStringLiteral("watched"));
    watched.customerId = QStringLiteral("agent2");
    watched.watcher = kAgent;
    AddChat(watched);
    CommonSignalController::GetInstance()->S_CloseChat(m_model.GetChatItemByUserId(QStringLiteral("closed")));
    CommonSignalController::GetInstance()->S_CloseChat(m_model.GetChatItemByUserId(QStringLiteral("watched")));
    m_model.SelectChatItem(m_model.GetChatItemByUserId(QStringLiteral("invite")));

    m_observer.Clear();
    m_model.ClearClosedChatItems();
    QStringList remaining;
    for (MChatItemData* item : m_model.GetChatItemList())
        remaining.append(item->GetUserId());
    EXPECT_EQ(remaining, GetParam().remaining);
    ASSERT_FALSE(m_observer.heard.isEmpty());
    EXPECT_EQ(m_observer.heard.last().type, QStringLiteral("SELECT_CHATITEM"));
    EXPECT_EQ(m_observer.heard.last().userId, QStringLiteral("running"));
}

INSTANTIATE_TEST_SUITE_P(, ChatModelsTreeClearTest,
                         ::testing::Values(ClearCase{0, {QStringLiteral("running")}},
                                           ClearCase{1, {QStringLiteral("running"), QStringLiteral("closed")}}));

TEST_F(ChatModelsTreeTest, TwinkleOfAnItemDroppedOnItsWayIsNotPassedOn)
{
    ChatSeed flashing = OwnChat(QStringLiteral("c1"), QStringLiteral("v1"));
    flashing.flash = true;
    AddChat(flashing);
    MChatItemData* item = m_model.GetChatItemByUserId(QStringLiteral("v1"));
    // The panel closes the row before the deferred twinkle comes back.
    CommonSignalController::GetInstance()->S_OnChatItemCloseClicked(QStringLiteral("v1"), QStringLiteral("c1"));
    EXPECT_EQ(m_model.GetChatItemByUserId(QStringLiteral("v1")), nullptr);
    // Delivered while the dropped item still waits for its deletion.
    m_model.NotifyObjectChange(kTwinkle, QStringLiteral("v1"), item);
    EXPECT_TRUE(m_observer.OfType(kTwinkle).isEmpty());
    EXPECT_EQ(SettledTwinkles(), 0);
}

TEST_F(ChatModelsTreeTest, ClosingCurrentRowSelectsFirstAndRemoveOfUnknownStillAnnounces)
{
    AddChat(OwnChat(QStringLiteral("c1"), QStringLiteral("v1")));
    AddChat(OwnChat(QStringLiteral("c2"), QStringLiteral("v2")));
    m_model.SelectChatItem(m_model.GetChatItemByUserId(QStringLiteral("v2")));
    m_observer.Clear();
    CommonSignalController::GetInstance()->S_OnChatItemCloseClicked(QStringLiteral("v2"), QStringLiteral("c2"));
    ASSERT_EQ(m_observer.Types(), QStringList{QStringLiteral("SELECT_CHATITEM")});
    EXPECT_EQ(m_observer.heard.first().userId, QStringLiteral("v1"));

    m_observer.Clear();
    QSignalSpy removed(&m_model, &UIBaseChatTreeModel::S_RemoveChatItem);
    m_model.RemoveChatItem(QStringLiteral("nobody"));
    EXPECT_EQ(removed.size(), 1);
    ASSERT_EQ(m_observer.Types(), QStringList{QStringLiteral("REMOVE_CHATITEM")});
    EXPECT_EQ(m_observer.heard.first().value, QStringLiteral("nobody"));
}

// Lists the service wrote before it dealt with the agent's close still name
// the chat, however late they come: the closed chat does not come back. Once
// the service has told its end, the same chat listed again is a chat again.
TEST_F(ChatModelsTreeTest, AChatTheAgentClosedStaysClosedWhenAnOlderListNamesIt)
{
    const ChatSeed seed = OwnChat(QStringLiteral("c1"), QStringLiteral("v1"));
    AddChat(seed);
    CloseRow(seed);
    ASSERT_EQ(m_model.GetChatItemByUserId(QStringLiteral("v1")), nullptr);
    m_observer.Clear();

    for (const qint64 later : {0, 2999, 3000, 10000}) {
        m_clock.Advance(later);
        QScopedPointer<UIChatInfo> listed(MakeChat(seed));
        CommonSignalController::GetInstance()->S_UpdateChat(*listed);
        CommonSignalController::GetInstance()->S_AddChat(*listed);
        QCoreApplication::processEvents();
        EXPECT_EQ(m_model.GetChatItemByUserId(QStringLiteral("v1")), nullptr) << later;
        EXPECT_TRUE(m_observer.OfType(QStringLiteral("ADD_CHATITEM")).isEmpty()) << later;
    }

    CommonSignalController::GetInstance()->S_DelChat(QStringLiteral("c1"), QStringLiteral("v1"));
    EXPECT_FALSE(ChatCloseWatch::GetInstance()->IsWatching(QStringLiteral("c1")));
    QScopedPointer<UIChatInfo> again(MakeChat(seed));
    CommonSignalController::GetInstance()->S_AddChat(*again);
    ASSERT_NE(m_model.GetChatItemByUserId(QStringLiteral("v1")), nullptr);
    EXPECT_EQ(m_model.GetChatItemByUserId(QStringLiteral("v1"))->GetChatState(), E_CHATITEM_CHAT);
}

// Each close asks the service for its list again; the list that answers it
// was written after the service dealt with the close: a chat it still names
// was not closed. That is told once, only for that chat, and only then,
// however long the answer took.
TEST_F(ChatModelsTreeTest, AChatTheAnsweringListStillNamesIsToldNotClosed)
{
    ChatCloseWatch* watch = ChatCloseWatch::GetInstance();
    QSignalSpy notTaken(watch, &ChatCloseWatch::S_CloseNotTaken);
    const ChatSeed kept = OwnChat(QStringLiteral("c1"), QStringLiteral("v1"));
    const ChatSeed ended = OwnChat(QStringLiteral("c2"), QStringLiteral("v2"));
    AddChat(kept);
    AddChat(ended);
    const int asked = ListsAsked();
    CloseRow(kept);
    CloseRow(ended);
    EXPECT_EQ(ListsAsked(), asked + 2);
    // The service took the close of c2: its lists name c1 alone.
    ServiceLists({kept});

    m_clock.Advance(10000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(notTaken.isEmpty());
    EXPECT_TRUE(watch->IsWatching(QStringLiteral("c1")));

    ListAnswered();
    ASSERT_EQ(notTaken.size(), 1);
    EXPECT_EQ(notTaken.first().first().toString(), QStringLiteral("c1"));
    EXPECT_TRUE(watch->IsWatching(QStringLiteral("c2")));
    ListAnswered();
    ListAnswered();
    EXPECT_EQ(notTaken.size(), 1);
    EXPECT_FALSE(watch->IsWatching(QStringLiteral("c2")));

    // A list of the kept chat after that shows it.
    Listed(kept);
    EXPECT_NE(m_model.GetChatItemByUserId(QStringLiteral("v1")), nullptr);
}

// A list asked for before the close (the agent's refresh) was written before
// the service dealt with it, and a list the service sends unasked answers no
// request: neither judges the close.
TEST_F(ChatModelsTreeTest, OnlyAListAskedAfterTheCloseJudgesIt)
{
    ChatCloseWatch* watch = ChatCloseWatch::GetInstance();
    QSignalSpy notTaken(watch, &ChatCloseWatch::S_CloseNotTaken);
    ListAnswered(); // unasked, as at login
    const ChatSeed seed = CloseWhileARefreshIsOnItsWay();

    ListAnswered(); // the refresh's
    Listed(seed);
    EXPECT_TRUE(notTaken.isEmpty());
    EXPECT_EQ(m_model.GetChatItemByUserId(QStringLiteral("v1")), nullptr);

    ListAnswered(); // the close's
    EXPECT_EQ(notTaken.size(), 1);
    EXPECT_FALSE(watch->IsWatching(QStringLiteral("c1")));
}

// Lists asked for before the connection was lost may never be answered: once
// it is back the closes still open are judged by a list asked for then.
TEST_F(ChatModelsTreeTest, AConnectionBackAsksTheListForTheClosesStillOpen)
{
    ChatCloseWatch* watch = ChatCloseWatch::GetInstance();
    QSignalSpy notTaken(watch, &ChatCloseWatch::S_CloseNotTaken);
    CloseWhileARefreshIsOnItsWay();
    const int asked = ListsAsked();

    watch->ConnectionBack();
    EXPECT_EQ(ListsAsked(), asked + 1);
    ListAnswered();
    EXPECT_EQ(notTaken.size(), 1);
    EXPECT_FALSE(watch->IsWatching(QStringLiteral("c1")));
    // With no close open nothing more is asked.
    watch->ConnectionBack();
    EXPECT_EQ(ListsAsked(), asked + 1);
}

// A chat the agent cleared after its end was not closed by him: the same chat
// opened again under the same id shows at once.
TEST_F(ChatModelsTreeTest, AClearedEndedChatThatOpensAgainShowsAtOnce)
{
    const ChatSeed seed = OwnChat(QStringLiteral("c1"), QStringLiteral("v1"));
    AddChat(seed);
    CommonSignalController::GetInstance()->S_ReceiveChatCloseMsg(QStringLiteral("c1"), QStringLiteral("v1"),
                                                                 QStringLiteral("1"));
    ASSERT_EQ(m_model.GetChatItemByUserId(QStringLiteral("v1"))->GetChatState(), E_CHATITEM_CLOSED);
    CloseRow(seed, false);
    ASSERT_EQ(m_model.GetChatItemByUserId(QStringLiteral("v1")), nullptr);

    QScopedPointer<UIChatInfo> again(MakeChat(seed));
    CommonSignalController::GetInstance()->S_AddChat(*again);
    ASSERT_NE(m_model.GetChatItemByUserId(QStringLiteral("v1")), nullptr);
    EXPECT_EQ(m_model.GetChatItemByUserId(QStringLiteral("v1"))->GetChatState(), E_CHATITEM_CHAT);
}

TEST_F(ChatModelsTreeTest, ColleaguePresenceAndVisitorNameChanges)
{
    AddChat(OwnChat(QStringLiteral("c1"), QStringLiteral("v1")));
    m_observer.Clear();
    UICardInfo card;
    const QString sameName = m_model.GetChatItemByUserId(QStringLiteral("v1"))->GetName().toUpper();
    card.Name(sameName);
    CommonSignalController::GetInstance()->S_GetVisitorInfoResult(QStringLiteral("S-V1"), &card);
    EXPECT_TRUE(m_observer.heard.isEmpty());
    card.Name(QStringLiteral("Alice"));
    CommonSignalController::GetInstance()->S_GetVisitorInfoResult(QStringLiteral("S-V1"), &card);
    ASSERT_EQ(m_observer.Types(), QStringList{QStringLiteral("MODIFY_CHATITEM")});
    EXPECT_EQ(m_observer.heard.first().Val(QStringLiteral("UICHATTREEMODEL_CMD")), QStringLiteral("VisitorNameChange"));

    m_observer.Clear();
    CommonSignalController::GetInstance()->S_CustomerPresenceChanged(QStringLiteral("v1"), EPRESENCESTATUS(1),
                                                                     EPRESENCESTATUS(1));
    EXPECT_TRUE(m_observer.heard.isEmpty());
}

// Through a seeded run of chats opened, opened again under another chat id,
// closed and removed, a chat is found by its id as a walk through the list
// in its order finds it.
TEST_F(ChatModelsTreeTest, AChatIsFoundByItsIdAsAWalkThroughTheListFindsIt)
{
    const unsigned seed = TestSupport::RandomSeed();
    QRandomGenerator random(seed);
    QStringList chatIds;
    for (int step = 0; step < 300; ++step) {
        const QString vid = QStringLiteral("v%1").arg(random.bounded(12));
        const int what = random.bounded(10);
        if (what < 6) {
            const QString chatId = QStringLiteral("c%1").arg(random.bounded(40));
            chatIds.append(chatId);
            AddChat(OwnChat(chatId, vid));
        } else if (what < 8) {
            if (MChatItemData* item = m_model.GetChatItemByUserId(vid))
                CloseRow(OwnChat(item->GetChatId(), vid));
        } else {
            m_model.RemoveChatItem(vid);
        }
        if (step % 25 == 0)
            QCoreApplication::processEvents();
        const QList<MChatItemData*> items = m_model.GetChatItemList();
        for (const QString& chatId : chatIds + QStringList{QStringLiteral("none"), QString()}) {
            MChatItemData* walked = nullptr;
            for (MChatItemData* item : items) {
                if (item->GetChatId() == chatId) {
                    walked = item;
                    break;
                }
            }
            ASSERT_EQ(m_model.GetChatItemByChatId(chatId), walked)
                << "seed " << seed << ", step " << step << ", chat id '" << chatId.toStdString() << "'";
        }
    }
}

} // namespace
