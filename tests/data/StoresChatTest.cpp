/*
 * Drives the chat store through its DbUiChatService facade and checks what it announces.
 * ClearNewInfo opens a batch, AddNewInfo hands it records and AddNewInfoEnd closes it; the store
 * then compares the batch with the one before and emits additions, updates and deletions.
 * Announcements records those signals as texts, and RunBatch runs one whole batch from seeds, so a
 * test mostly runs a first batch, attaches the recorder and runs a second. Further tests cover the
 * lists per agent, replacement through UpdateList, and records that are reused or filed again
 * between batches.
 */
#include "BaseLazyFree.h"
#include "DbUiChatService.h"
#include "DbUiChatServiceImpl.h"
#include "DbUiChatSignal.h"
#include "StoresTestSupport.h"
#include "UICardInfo.h"
#include "TestSupport.h"

#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

using namespace StoresTest;

namespace {

// Every announcement as one text: "add:<chat>:<flash>", "upd:<chat>:<flash>",
// "del:<chat>:<view id>".
class Announcements
{
public:
    // The tests read texts right after a facade call without running an event loop. That relies on
    // the signals being emitted in the thread that made m_context, where a default connection
    // calls the lambda directly.
    explicit Announcements(DbUiChatSignal* signal)
    {
        // The flash flag is written as a number: chat c1 announced as flashing gives "add:c1:1",
        // and "add:c1:0" otherwise.
        QObject::connect(signal, &DbUiChatSignal::S_AddChat, &m_context, [this](UIChatInfo info) {
            texts << QStringLiteral("add:%1:%2").arg(info.ChatId()).arg(info.Flash());
        });
        QObject::connect(signal, &DbUiChatSignal::S_UpdateChat, &m_context, [this](UIChatInfo info) {
            texts << QStringLiteral("upd:%1:%2").arg(info.ChatId()).arg(info.Flash());
        });
        // Both values go into one arg() call, so a percent sign in the chat id is not taken for
        // the second placeholder. An empty view id leaves the text ending in a colon, as in
        // "del:c2:".
        QObject::connect(signal, &DbUiChatSignal::S_DelChat, &m_context, [this](QString chatId, QString viewId) {
            texts << QStringLiteral("del:%1:%2").arg(chatId, viewId);
        });
    }
    QStringList texts;

private:
    // As receiver of the connections it ends them when it is destroyed. It is declared after texts
    // and so is destroyed first, which means no lambda can run on a list that is already gone.
    QObject m_context;
};

// Runs one complete batch. The records are handed over to the store and not freed here. An empty
// list still opens and closes a batch, which is how a test makes the store let go of what it has
// filed.
void RunBatch(DbUiChatService& facade, const QList<ChatSeed>& chats, bool flash = true)
{
    facade.ClearNewInfo();
    for (const ChatSeed& seed : chats) {
        UIChatInfo* chat = MakeChat(seed);
        // Set before the hand-over, because the flag a chat arrives with is one of the inputs:
        // some updates keep it and others override it.
        chat->Flash(flash);
        facade.AddNewInfo(chat);
    }
    facade.AddNewInfoEnd();
}

// Two calls with the same arguments give equal chats, so a case can change one value and know that
// the announcement comes from that value alone. The agent is fixed to "agent1"; AgentChat changes
// it.
ChatSeed ChatSeedOf(const char* id, const char* viewId, const char* createTime = "100", const char* count = "0",
              const char* city = "A")
{
    ChatSeed seed;
    seed.chatId = QLatin1String(id);
    seed.customerId = QStringLiteral("agent1");
    seed.viewId = QLatin1String(viewId);
    seed.createTime = QLatin1String(createTime);
    seed.visitorMsgCount = QLatin1String(count);
    seed.city = QLatin1String(city);
    return seed;
}

// Apart from the agent, the chat keeps the defaults of ChatSeedOf: create time "100", count "0"
// and city "A".
ChatSeed AgentChat(const char* agent, const char* id, const char* viewId)
{
    ChatSeed seed = ChatSeedOf(id, viewId);
    seed.customerId = QLatin1String(agent);
    return seed;
}

// One row of the batch table: what the store holds beforehand, what arrives next and the texts
// this must produce.
struct BatchCase
{
    const char* name;
    QList<ChatSeed> previous; // empty: the second batch is the first one
    QList<ChatSeed> next;
    // Applies to the second batch only; a previous batch is run with the default, flashing.
    bool nextArrivesFlashing;
    // Compared as an ordered list, so additions have to come before deletions where a row expects
    // both.
    QStringList expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const BatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoresChatBatch : public ::testing::TestWithParam<BatchCase>
{
};

TEST_P(StoresChatBatch, AnnouncesTheDifferences)
{
    const BatchCase& c = GetParam();
    DbUiChatService facade(nullptr);
    if (!c.previous.isEmpty())
        RunBatch(facade, c.previous);
    // Attached between the two batches, so the additions of the previous batch do not show up
    // among the expected texts.
    Announcements seen(facade.Signal());
    RunBatch(facade, c.next, c.nextArrivesFlashing);
    EXPECT_EQ(seen.texts, c.expected);
}

// The flag announced is not simply the one that arrived. Count 0 to 3 on a chat arriving flashing
// gives "upd:c1:0"; city A to B alone keeps the arriving 0; both changes together give 1 although
// 0 arrived. Of two chats of visitor v1, create time 200 beats 100, and at 100 each the later one
// stays. In the last row both batches have two entries, so comparing sizes would miss that c2 is
// gone. Row names become test names and must be unique, made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, StoresChatBatch,
    ::testing::Values(
        BatchCase{"FirstBatchAddsFlashing", {}, {ChatSeedOf("c1", "v1"), ChatSeedOf("c2", "v2")}, false,
                  {"add:c1:1", "add:c2:1"}},
        BatchCase{"IdenticalBatchIsSilent", {ChatSeedOf("c1", "v1")}, {ChatSeedOf("c1", "v1")}, true, {}},
        BatchCase{"CountsOnlyUpdateWithoutFlash", {ChatSeedOf("c1", "v1")}, {ChatSeedOf("c1", "v1", "100", "3")}, true,
                  {"upd:c1:0"}},
        BatchCase{"LocationOnlyKeepsArrivingFlash", {ChatSeedOf("c1", "v1")}, {ChatSeedOf("c1", "v1", "100", "0", "B")}, false,
                  {"upd:c1:0"}},
        BatchCase{"LocationAndCountsUpdateFlashing", {ChatSeedOf("c1", "v1")}, {ChatSeedOf("c1", "v1", "100", "5", "B")}, false,
                  {"upd:c1:1"}},
        BatchCase{"SameVisitorNewerChatStays", {}, {ChatSeedOf("c1", "v1", "200"), ChatSeedOf("c2", "v1", "100")}, true,
                  {"add:c1:1"}},
        BatchCase{"SameVisitorEqualTimeLaterStays", {}, {ChatSeedOf("c1", "v1", "100"), ChatSeedOf("c2", "v1", "100")}, true,
                  {"add:c2:1"}},
        BatchCase{"MissingChatDeletedWithViewId", {ChatSeedOf("c1", "v1")}, {ChatSeedOf("c3", "v3")}, true,
                  {"add:c3:1", "del:c1:v1"}},
        BatchCase{"ChatFiledTwiceHidesNoMissingOne", {ChatSeedOf("c1", "v1"), ChatSeedOf("c2", "v2")},
                  {ChatSeedOf("c1", "v1"), ChatSeedOf("c1", "v3")}, true, {"del:c2:v2"}}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

// The deletions come from a hash: compare them as a set.
TEST(StoresChat, MissingChatsAreDeletedOnce)
{
    // Chat c2 has an empty view id, and its deletion must still be told, with nothing after the
    // last colon. Chat c3 is in both batches unchanged and must stay silent.
    DbUiChatService facade(nullptr);
    RunBatch(facade, {ChatSeedOf("c1", "v1"), ChatSeedOf("c2", ""), ChatSeedOf("c3", "v3")});
    Announcements seen(facade.Signal());
    RunBatch(facade, {ChatSeedOf("c3", "v3")});
    seen.texts.sort();
    EXPECT_EQ(seen.texts, QStringList({"del:c1:v1", "del:c2:"}));
}

TEST(StoresChat, ListsChatsPerAgentAndSkipsTheEmptyAgentId)
{
    DbUiChatService facade(nullptr);
    // A chat without an agent is left out of the agent list, yet it stays reachable by asking for
    // the empty agent id and counts among all chats.
    ChatSeed unassigned = ChatSeedOf("c3", "v3");
    unassigned.customerId.clear();
    RunBatch(facade, {ChatSeedOf("c1", "v1"), AgentChat("agent2", "c2", "v2"), unassigned});

    EXPECT_EQ(facade.GetChatCustomerIdList(), QStringList({"agent1", "agent2"}));
    QList<UIChatInfo*> none;
    facade.GetCustomerNewChatListByCustomerId(QString(), QString(), nullptr, &none);
    // ASSERT stops the test here on a wrong size; going on would read at(0) of an empty list.
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none.at(0)->ChatId(), "c3");
    QList<UIChatInfo*> all;
    facade.GetChatListData(QString(), nullptr, &all);
    EXPECT_EQ(all.size(), 3);
}

// Agents are listed in the order their chats are filed, batch after batch;
// the agent of a chat that lost to a newer one of its visitor is not.
TEST(StoresChat, ListsOnlyTheAgentsOfFiledChatsInTheirOrder)
{
    DbUiChatService facade(nullptr);
    // The losing chat is handed over first and is the only one of agent3 in this batch, so agent3
    // would head the list if agents were noted on arrival instead of on filing. Its time "090" is
    // older than "100" both as text and as a number.
    ChatSeed lost = AgentChat("agent3", "c0", "v1");
    lost.createTime = QStringLiteral("090");
    RunBatch(facade, {lost, AgentChat("agent2", "c2", "v2"), ChatSeedOf("c1", "v1"), AgentChat("agent2", "c4", "v4")});
    // agent2 has two chats with one of agent1 between them: it appears once, at the place of its
    // first chat, while its own list keeps c2 before c4.
    EXPECT_EQ(facade.GetChatCustomerIdList(), QStringList({"agent2", "agent1"}));
    QList<UIChatInfo*> second;
    facade.GetCustomerNewChatListByCustomerId(QStringLiteral("agent2"), QString(), nullptr, &second);
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(second.at(0)->ChatId(), "c2");
    EXPECT_EQ(second.at(1)->ChatId(), "c4");

    // The order is built anew from this batch. agent2 has no chat left and disappears, and asking
    // for its chats gives an empty list.
    RunBatch(facade, {ChatSeedOf("c1", "v1"), AgentChat("agent3", "c5", "v5")});
    EXPECT_EQ(facade.GetChatCustomerIdList(), QStringList({"agent1", "agent3"}));
    QList<UIChatInfo*> none;
    facade.GetCustomerNewChatListByCustomerId(QStringLiteral("agent2"), QString(), nullptr, &none);
    EXPECT_TRUE(none.isEmpty());
    QList<UIChatInfo*> third;
    facade.GetCustomerNewChatListByCustomerId(QStringLiteral("agent3"), QString(), nullptr, &third);
    ASSERT_EQ(third.size(), 1);
    EXPECT_EQ(third.at(0)->ChatId(), "c5");
}

TEST(StoresChat, UpdateListReplacesTheRecordEverywhereAndFreesTheOldLater)
{
    // Covers the path outside a batch: UpdateList puts a new record in the place of the filed one,
    // both in the agent's list and in the list of all chats.
    DbUiChatService facade(nullptr);
    RunBatch(facade, {ChatSeedOf("c1", "v1")});
    QList<UIChatInfo*> before;
    facade.GetCustomerNewChatListByCustomerId("agent1", QString(), nullptr, &before);
    ASSERT_EQ(before.size(), 1);
    // A QPointer turns null when its object is destroyed, so the moment the old record is freed
    // can be observed without touching freed memory.
    QPointer<UIChatInfo> old = before.at(0);

    Announcements seen(facade.Signal());
    // The test keeps ownership of the source, so the store has to file a copy of it rather than
    // this object.
    std::unique_ptr<UIChatInfo> changed(MakeChat(ChatSeedOf("c1", "v1", "100", "9")));
    facade.UpdateList(changed.get());
    // The count went from 0 to 9, but UpdateList announces nothing for a chat that is already
    // filed.
    EXPECT_TRUE(seen.texts.isEmpty());

    QList<UIChatInfo*> perAgent;
    facade.GetCustomerNewChatListByCustomerId("agent1", QString(), nullptr, &perAgent);
    ASSERT_EQ(perAgent.size(), 1);
    EXPECT_EQ(perAgent.at(0)->VisitorMsgCount(), "9");
    QList<UIChatInfo*> all;
    facade.GetChatListData(QString(), nullptr, &all);
    // Compares pointers: both lists must hold the same record, not two records with equal
    // contents.
    EXPECT_EQ(all, perAgent);

    BaseLazyFree* queue = facade.StoreImpl()->LazyFreeQueue();
    // The replaced record outlives the first firing of the queue's timer and is freed by the
    // second. Code that still holds the old pointer thus has at least one full interval to let go
    // of it.
    ASSERT_EQ(TestSupport::FireTimers(queue), 1);
    EXPECT_FALSE(old.isNull());
    ASSERT_EQ(TestSupport::FireTimers(queue), 1);
    EXPECT_TRUE(old.isNull());
}

TEST(StoresChat, UpdateListOfANewChatAnnouncesItOnce)
{
    // A chat the store does not know is announced by UpdateList itself. Closing the batch must
    // neither announce c9 again nor delete it for not having come through AddNewInfo.
    DbUiChatService facade(nullptr);
    facade.ClearNewInfo();
    Announcements seen(facade.Signal());
    std::unique_ptr<UIChatInfo> chat(MakeChat(ChatSeedOf("c9", "v9")));
    facade.UpdateList(chat.get()); // during a batch
    facade.AddNewInfo(MakeChat(ChatSeedOf("c1", "v1")));
    facade.AddNewInfoEnd();
    EXPECT_EQ(seen.texts, QStringList({"add:c9:1", "add:c1:1"}));
    QList<UIChatInfo*> all;
    facade.GetChatListData(QString(), nullptr, &all);
    EXPECT_EQ(all.size(), 2);
    RunBatch(facade, {}); // frees both exactly once
}

TEST(StoresChat, NullChatsAreIgnored)
{
    // Null is passed to both entry points inside an open batch; closing it then behaves like
    // closing an empty batch on an empty store.
    DbUiChatService facade(nullptr);
    Announcements seen(facade.Signal());
    facade.ClearNewInfo();
    facade.AddNewInfo(nullptr);
    facade.UpdateList(nullptr);
    facade.AddNewInfoEnd();
    EXPECT_TRUE(seen.texts.isEmpty());
}

TEST(StoresChat, CardReachesTheVisitorOfEveryChat)
{
    DbUiChatService facade(nullptr);
    RunBatch(facade, {ChatSeedOf("c1", "v1")});
    UICardInfo card;
    // The card names "v1-s", not the view id "v1" given in the seed, and is still expected on that
    // chat's visitor. It lives on the stack, so the store cannot take it over.
    card.UserId("v1-s");
    card.Name("Zhang");
    facade.UpdateCardInfo(&card);
    QList<UIChatInfo*> all;
    facade.GetChatListData(QString(), nullptr, &all);
    ASSERT_EQ(all.size(), 1);
    ASSERT_NE(all.at(0)->GetVisitorInfo()->CardInfo(), nullptr);
    EXPECT_EQ(all.at(0)->GetVisitorInfo()->CardInfo()->Name(), "Zhang");
}

TEST(StoresChat, DirectReceiverMayCallBackIntoTheFacade)
{
    // The receiver runs inside the emit, while the batch is being closed. The chat must therefore
    // be filed before it is announced, and a lock held across the emit that cannot be taken again
    // would block these calls.
    DbUiChatService facade(nullptr);
    QStringList agentsSeen;
    // Starts at -1 so that a signal that never came can be told from a list that was empty.
    int listed = -1;
    QObject context;
    QObject::connect(
        facade.Signal(), &DbUiChatSignal::S_AddChat, &context,
        [&](UIChatInfo) {
            agentsSeen = facade.GetChatCustomerIdList();
            QList<UIChatInfo*> all;
            facade.GetChatListData(QString(), nullptr, &all);
            listed = all.size();
        },
        Qt::DirectConnection);
    RunBatch(facade, {ChatSeedOf("c1", "v1")});
    EXPECT_EQ(agentsSeen, QStringList({"agent1"}));
    EXPECT_EQ(listed, 1);
}

TEST(StoresChat, EnumVisitsEveryAgentAndEnumUpdateNone)
{
    DbUiChatService facade(nullptr);
    RunBatch(facade, {ChatSeedOf("c1", "v1"), AgentChat("agent2", "c2", "v2")});
    QStringList visited;
    // Captures nothing, so it converts to a plain function pointer; the result list travels
    // through the void pointer and must be cast back to exactly the type passed in.
    auto collect = [](void* context, const QString& agent, const QList<UIChatInfo*>& chats) {
        static_cast<QStringList*>(context)->append(QStringLiteral("%1=%2").arg(agent).arg(chats.size()));
    };
    facade.Enum(collect, &visited);
    // The order in which the agents are visited is not part of what is checked, so the texts are
    // sorted first.
    visited.sort();
    EXPECT_EQ(visited, QStringList({"agent1=1", "agent2=1"}));
    visited.clear();
    facade.EnumUpdate(collect, &visited);
    EXPECT_TRUE(visited.isEmpty());
}

// The records of a finished batch are refilled by the next hand-over: what a
// refilled record shows is only what the new chat brings.
TEST(StoresChat, RetiredRecordsComeBackAsFreshCopies)
{
    // Follows the records through their reuse. Two are filed and none is spare; ClearNewInfo turns
    // both into spares, and CreateInfo with a source takes one, leaving 1.
    DbUiChatService facade(nullptr);
    RunBatch(facade, {ChatSeedOf("c1", "v1"), AgentChat("agent2", "c2", "v2")});
    UICardInfo card;
    card.UserId("v1-s");
    card.Name("Zhang");
    // Puts a card on c1 before its record is retired, so that anything left over from the earlier
    // use would show in the refilled record.
    facade.UpdateCardInfo(&card);
    DbUiChatServiceImpl* store = facade.StoreImpl();
    EXPECT_EQ(store->SpareCount(), 0);

    Announcements seen(facade.Signal());
    facade.ClearNewInfo();
    EXPECT_EQ(store->SpareCount(), 2);
    std::unique_ptr<UIChatInfo> source(MakeChat(ChatSeedOf("c1", "v1")));
    // The earlier record was announced as flashing; the refilled one must show the flag of its
    // source instead.
    source->Flash(false);
    UIChatInfo* handed = facade.CreateInfo(source.get());
    EXPECT_EQ(store->SpareCount(), 1);
    EXPECT_EQ(handed->ChatId(), "c1");
    EXPECT_FALSE(handed->Flash());
    ASSERT_NE(handed->GetVisitorInfo(), nullptr);
    EXPECT_EQ(handed->GetVisitorInfo()->UserId(), "v1");
    EXPECT_EQ(handed->GetVisitorInfo()->CardInfo(), nullptr); // a fresh copy has no card
    facade.AddNewInfo(handed);
    facade.AddNewInfoEnd();
    // The refilled c1 equals the c1 of the previous batch and stays silent, even though its record
    // was emptied and reused in between.
    EXPECT_EQ(seen.texts, QStringList({"del:c2:v2"}));

    QList<UIChatInfo*> all;
    facade.GetChatListData(QString(), nullptr, &all);
    EXPECT_EQ(all, QList<UIChatInfo*>({handed}));
    EXPECT_EQ(facade.GetChatCustomerIdList(), QStringList({"agent1"}));

    // No more spares are kept than the last batch held.
    RunBatch(facade, {});
    // The batch retired here held one record, so one spare remains whatever was left over before.
    // The next call retires an empty batch, and the count falls to 0.
    EXPECT_EQ(store->SpareCount(), 1);
    RunBatch(facade, {});
    EXPECT_EQ(store->SpareCount(), 0);
    UIChatInfo* fresh = facade.CreateInfo(nullptr); // a default chat, never a spare
    EXPECT_TRUE(fresh->ChatId().isEmpty());
    EXPECT_TRUE(fresh->ChatUserList().isEmpty());
    // A record from CreateInfo that is never filed stays with the caller, who has to give it back
    // through FreeObj.
    facade.FreeObj(fresh);
}

// A record someone gave a parent is freed as before, never kept as a spare
// its parent could free later.
TEST(StoresChat, RecordWithAParentIsNotKeptAsASpare)
{
    DbUiChatService facade(nullptr);
    RunBatch(facade, {ChatSeedOf("c1", "v1"), ChatSeedOf("c2", "v2")});
    QList<UIChatInfo*> all;
    facade.GetChatListData(QString(), nullptr, &all);
    ASSERT_EQ(all.size(), 2);
    // Declared after facade and so destroyed before it. Had the store kept the adopted record,
    // this parent would delete it while the store still counted it as a spare.
    QObject parent;
    QPointer<UIChatInfo> adopted = all.at(0);
    adopted->setParent(&parent);
    facade.ClearNewInfo();
    // The record is gone as soon as ClearNewInfo returns, with no event loop run. Of the two filed
    // records, only the one without a parent becomes a spare.
    EXPECT_TRUE(adopted.isNull());
    EXPECT_EQ(facade.StoreImpl()->SpareCount(), 1);
    EXPECT_TRUE(parent.children().isEmpty());
}

} // namespace

namespace {

// A batch that hands unchanged chats back by their last source: the store
// files its own record again, with nothing announced for it.
void RunBatchUnchanged(DbUiChatService& facade, const QList<UIChatInfo*>& unchanged,
                       const QList<ChatSeed>& changed = {})
{
    // The unchanged chats are filed ahead of the changed ones, so they come first in the lists
    // read afterwards.
    facade.ClearNewInfo();
    for (const UIChatInfo* source : unchanged)
        facade.AddUnchangedInfo(source);
    for (const ChatSeed& seed : changed) {
        // The source is freed at the end of each round; the store receives the record CreateInfo
        // made from it. Its flag is false, so a flashing announcement must come from the store's
        // own rules.
        std::unique_ptr<UIChatInfo> source(MakeChat(seed));
        source->Flash(false);
        facade.AddNewInfo(facade.CreateInfo(source.get()));
    }
    facade.AddNewInfoEnd();
}

// Gives the store's own records, not copies. The caller must not free them, and the next batch may
// reuse or free them.
QList<UIChatInfo*> Filed(DbUiChatService& facade)
{
    QList<UIChatInfo*> all;
    facade.GetChatListData(QString(), nullptr, &all);
    return all;
}

TEST(StoresChat, AnUnchangedChatKeepsItsRecordAndAnnouncesNothing)
{
    DbUiChatService facade(nullptr);
    // The sources have to outlive the first batch, because AddUnchangedInfo is later given the
    // same objects to find the records by.
    std::unique_ptr<UIChatInfo> c1(MakeChat(ChatSeedOf("c1", "v1")));
    std::unique_ptr<UIChatInfo> c2(MakeChat(AgentChat("agent2", "c2", "v2")));
    c1->Flash(false);
    c2->Flash(false);
    facade.ClearNewInfo();
    facade.AddNewInfo(facade.CreateInfo(c1.get()));
    facade.AddNewInfo(facade.CreateInfo(c2.get()));
    facade.AddNewInfoEnd();
    const QList<UIChatInfo*> first = Filed(facade);
    ASSERT_EQ(first.size(), 2);
    EXPECT_TRUE(first.at(0)->Flash()); // flagged as announced

    Announcements seen(facade.Signal());
    // c2 ends: only its deletion is told, c1 keeps its very record, now as
    // a fresh copy of its source would be.
    RunBatchUnchanged(facade, {c1.get()});
    EXPECT_EQ(seen.texts, QStringList({"del:c2:v2"}));
    // Compares the pointer, which proves that the record was filed again rather than copied.
    EXPECT_EQ(Filed(facade), QList<UIChatInfo*>({first.at(0)}));
    EXPECT_FALSE(first.at(0)->Flash());
    EXPECT_EQ(facade.GetChatCustomerIdList(), QStringList({"agent1"}));

    // Once its counts changed through UpdateList, the record filed is the
    // new one and the batch tells the change, as a copy would.
    std::unique_ptr<UIChatInfo> counted(MakeChat(ChatSeedOf("c1", "v1", "100", "3")));
    counted->Flash(false);
    // UpdateList is silent for a filed chat, so the change from 0 to 3 is left for the next batch
    // to tell.
    facade.UpdateList(counted.get());
    seen.texts.clear();
    // The source handed back is now counted, the one the filed record was last copied from, and no
    // longer c1.
    RunBatchUnchanged(facade, {counted.get()});
    EXPECT_EQ(seen.texts, QStringList({"upd:c1:0"}));
    ASSERT_EQ(Filed(facade).size(), 1);
    EXPECT_EQ(Filed(facade).at(0)->VisitorMsgCount(), "3");
}

// A chat handed as unchanged that the store has no record of (a first
// batch, a record given a parent, one that lost to a newer chat of its
// visitor) is copied and announced as any new chat.
TEST(StoresChat, AnUnchangedChatWithoutARecordIsCopied)
{
    DbUiChatService facade(nullptr);
    std::unique_ptr<UIChatInfo> c1(MakeChat(ChatSeedOf("c1", "v1")));
    std::unique_ptr<UIChatInfo> c2(MakeChat(ChatSeedOf("c2", "v2")));
    Announcements seen(facade.Signal());
    RunBatchUnchanged(facade, {c1.get(), c2.get()});
    EXPECT_EQ(seen.texts, QStringList({"add:c1:1", "add:c2:1"}));
    QList<UIChatInfo*> filed = Filed(facade);
    ASSERT_EQ(filed.size(), 2);
    // The filed record must be a copy, as the test still owns and frees the source.
    EXPECT_NE(filed.at(0), c1.get());

    QObject parent;
    QPointer<UIChatInfo> adopted = filed.at(0);
    adopted->setParent(&parent);
    seen.texts.clear();
    RunBatchUnchanged(facade, {c1.get(), c2.get()});
    EXPECT_TRUE(adopted.isNull());
    // The adopted record could not be filed again, so c1 was copied anew. The contents equal those
    // of the previous batch, and therefore nothing is announced.
    EXPECT_TRUE(seen.texts.isEmpty());
    filed = Filed(facade);
    ASSERT_EQ(filed.size(), 2);
    EXPECT_EQ(filed.at(0)->ChatId(), "c1");
    EXPECT_EQ(filed.at(0)->parent(), nullptr);

    // A newer chat of v1 wins over the record handed back.
    std::unique_ptr<UIChatInfo> newer(MakeChat(ChatSeedOf("c3", "v1", "200")));
    seen.texts.clear();
    facade.ClearNewInfo();
    facade.AddUnchangedInfo(c1.get());
    facade.AddNewInfo(facade.CreateInfo(newer.get()));
    facade.AddUnchangedInfo(c2.get());
    facade.AddNewInfoEnd();
    EXPECT_EQ(seen.texts, QStringList({"add:c3:1", "del:c1:v1"}));
    filed = Filed(facade);
    ASSERT_EQ(filed.size(), 2);
    EXPECT_EQ(filed.at(0)->ChatId(), "c3");
    EXPECT_EQ(filed.at(1)->ChatId(), "c2");
}

} // namespace
