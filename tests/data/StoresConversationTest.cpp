/*
 * Drives the store of current chats behind DbUiConversationService. A lookup by chat id tries the
 * current chats, then the all-chats cache, then the temporary copies kept on removal, and the
 * tests give each copy its own message count to see which one answered. The fixture supplies "me"
 * as the agent, since removal depends on whose chat it is. Records the store lets go of are
 * deleted through the event loop, so the tests call FlushDeferredDeletes to make that happen at a
 * known point.
 */
#include "DbUiConversationService.h"
#include "DbUiConversationServiceImpl.h"
#include "StoresTestSupport.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace StoresTest;

namespace {

class StoresConversation : public ::testing::Test
{
protected:
    // The lookups tell the store who the current agent is. Without an agent, no chat counts as the
    // agent's own, and removal leaves the chats in place.
    void SetUp() override
    {
        auto lookups = std::make_unique<FakeLookups>();
        lookups->agent = std::make_shared<UIUserInfo>();
        lookups->agent->UserId("me");
        facade.StoreImpl()->SetLookups(std::move(lookups));
    }
    // Runs while facade still exists, so deletions put off during the test are carried out here
    // and do not reach into the next one.
    void TearDown() override { FlushDeferredDeletes(); }

    // Without a factory the lookup gives the store's own record as a void pointer, to be cast to
    // exactly this type and not to be freed.
    UIChatInfo* Find(const QString& chatId)
    {
        return static_cast<UIChatInfo*>(facade.GetChatByChatId(chatId, "UICHATINFO", nullptr));
    }
    // Returns "none" for a missing chat, which keeps it apart from a chat whose count is "0".
    QString CountsOf(const QString& chatId)
    {
        UIChatInfo* chat = Find(chatId);
        return chat ? chat->VisitorMsgCount() : QStringLiteral("none");
    }

    DbUiConversationService facade{nullptr};
};

// A chat of the agent the fixture supplies; tests use SeedOf with another agent when the chat must
// not be the agent's own.
ChatSeed Own(const char* id, const char* viewId, const char* count = "0")
{
    ChatSeed seed = SeedOf(QLatin1String(id), QStringLiteral("me"), QLatin1String(viewId));
    seed.visitorMsgCount = QLatin1String(count);
    return seed;
}

TEST_F(StoresConversation, LookupFallsBackToAllChatsThenTemporaryCache)
{
    // The current record has count 1 and the cached one 2. After removal the answer changes from 1
    // to 2, and once the cache is cleared it is 1 again, from the copy that passing true had kept.
    facade.AddChat(MakeChat(Own("c1", "v1", "1")));
    std::unique_ptr<UIChatInfo> cached(MakeChat(Own("c1", "v1", "2")));
    QList<UIChatInfo*> all{cached.get()};
    facade.TempCacheChatList(all);
    EXPECT_EQ(CountsOf("c1"), "1"); // the current chat first

    facade.RemoveChatInfoByChatId("c1", true);
    EXPECT_FALSE(facade.CheckChat("c1"));
    EXPECT_EQ(CountsOf("c1"), "2"); // then the all-chats cache

    facade.ClearAllCacheChatList();
    EXPECT_EQ(CountsOf("c1"), "1"); // then the copy kept on removal

    // Passing false drops the temporary copy as well, although c1 is no longer a current chat at
    // this point.
    facade.RemoveChatInfoByChatId("c1", false);
    EXPECT_EQ(Find("c1"), nullptr);
}

// Records a store lets go of may still be in a view's hands: they stay
// readable until the event loop runs again, then they are gone, whether one
// goes or a whole collection is replaced.
TEST_F(StoresConversation, LetGoRecordsLiveUntilTheEventLoopRunsAgain)
{
    // Owns the originals; the list beside it only borrows them, and the store copies what it
    // caches.
    std::vector<std::unique_ptr<UIChatInfo>> sources;
    QList<UIChatInfo*> all;
    for (const char* id : {"c1", "c2", "c3"}) {
        sources.emplace_back(MakeChat(Own(id, id)));
        all << sources.back().get();
        facade.AddChat(MakeChat(Own(id, id)));
    }
    facade.TempCacheChatList(all);
    QList<QPointer<UIChatInfo>> held;
    const auto hold = [&held](const QMap<QString, UIChatInfo*>& records) {
        for (UIChatInfo* record : records)
            held << record;
    };
    QMap<QString, UIChatInfo*> records;
    facade.GetAllCacheChatList("UICHATINFO", nullptr, &records);
    hold(records);
    records.clear();
    facade.GetChatList("UICHATINFO", nullptr, &records);
    hold(records);
    // Three records from the all-chats cache and three current ones. All six are the store's own,
    // so the checks below see their actual deletion.
    ASSERT_EQ(held.size(), 6);

    // Leaves out c1, so the new cache holds two chats. Removing c2 from the current chats
    // afterwards does not reduce that number.
    QList<UIChatInfo*> fewer = all.mid(1);
    facade.TempCacheChatList(fewer); // the whole cache replaced
    facade.RemoveChatInfoByChatId("c2", false); // one record
    facade.Clear(); // every current chat
    EXPECT_EQ(facade.GetALLCacheChatSize(), 2);
    EXPECT_EQ(facade.GetChatSize(), 0);
    for (const QPointer<UIChatInfo>& record : held) {
        ASSERT_FALSE(record.isNull());
        // Reading a field shows that the record is still intact and not merely still allocated.
        EXPECT_FALSE(record->ChatId().isEmpty());
    }

    FlushDeferredDeletes();
    for (const QPointer<UIChatInfo>& record : held)
        EXPECT_TRUE(record.isNull());
    EXPECT_EQ(CountsOf("c3"), "0"); // the new cache's copy
}

TEST_F(StoresConversation, RemovalKeepsTheOlderCachedCopy)
{
    // The first removal keeps a copy with count 1. The second finds that copy already there and
    // does not overwrite it with 2.
    facade.AddChat(MakeChat(Own("c1", "v1", "1")));
    facade.RemoveChatInfoByChatId("c1", true);
    facade.AddChat(MakeChat(Own("c1", "v1", "2")));
    facade.RemoveChatInfoByChatId("c1", true);
    EXPECT_EQ(CountsOf("c1"), "1");
}

TEST_F(StoresConversation, AnotherAgentsChatStaysButLeavesTheTemporaryCache)
{
    // The agent's own c1 leaves a copy with count 1, then another agent's c1 with count 5 takes
    // its place. Removal refuses to take that chat out but still drops the copy, which shows once
    // Clear has emptied the current chats.
    facade.AddChat(MakeChat(Own("c1", "v1", "1")));
    facade.RemoveChatInfoByChatId("c1", true);
    ChatSeed theirs = SeedOf("c1", "someone", "v1");
    theirs.visitorMsgCount = "5";
    facade.AddChat(MakeChat(theirs));

    facade.RemoveChatInfoByChatId("c1", false);
    EXPECT_TRUE(facade.CheckChat("c1"));
    facade.Clear();
    EXPECT_EQ(Find("c1"), nullptr); // the cached copy went with the call above
}

TEST_F(StoresConversation, UpdateChatListMovesLeaversToTheTemporaryCache)
{
    // An empty list means that every current chat has left. Both must still be found afterwards,
    // so the temporary cache takes in chats of other agents too.
    facade.AddChat(MakeChat(Own("c1", "v1", "1")));
    facade.AddChat(MakeChat(SeedOf("c2", "someone", "v2")));
    QList<UIChatInfo*> none;
    facade.UpdateChatList(none);
    EXPECT_EQ(facade.GetChatSize(), 0);
    EXPECT_NE(Find("c1"), nullptr);
    EXPECT_NE(Find("c2"), nullptr); // not only the agent's own

    std::unique_ptr<UIChatInfo> back(MakeChat(Own("c1", "v1", "7")));
    QList<UIChatInfo*> list{back.get()};
    facade.UpdateChatList(list);
    EXPECT_EQ(facade.GetChatSize(), 1);
    EXPECT_NE(Find("c1"), back.get()); // a copy
    // The returning chat answers with 7, as the current chats are asked before the copy with count
    // 1 kept when it left.
    EXPECT_EQ(CountsOf("c1"), "7");
}

TEST_F(StoresConversation, ChatIdByViewIdMatchesLastingIdAndSkipsTemporaryChats)
{
    // Both chats share view id v1, and c1 would come first by id. It is passed over because it is
    // temporary, so the answer is c2, for the view id and for the lasting id s1 alike.
    ChatSeed invited = Own("c1", "v1");
    invited.tempChat = true;
    facade.AddChat(MakeChat(invited));
    ChatSeed real = Own("c2", "v1");
    real.staticId = "s1";
    facade.AddChat(MakeChat(real));
    EXPECT_EQ(facade.GetChatIdByViewId("v1"), "c2");
    EXPECT_EQ(facade.GetChatIdByViewId("s1"), "c2");
    EXPECT_EQ(facade.GetChatIdByViewId("nobody"), "");
    EXPECT_EQ(facade.GetViewIdByChatId("c2"), "v1");
}

TEST_F(StoresConversation, AddChatReplacesTheCurrentRecordOnly)
{
    // Count 1 goes to the temporary cache, and 2 is then replaced by 3 among the current chats.
    // Clear drops the current chat without keeping a copy, so the lookup falls back to 1.
    facade.AddChat(MakeChat(Own("c1", "v1", "1")));
    facade.RemoveChatInfoByChatId("c1", true);
    facade.AddChat(MakeChat(Own("c1", "v1", "2")));
    facade.AddChat(MakeChat(Own("c1", "v1", "3")));
    EXPECT_EQ(facade.GetChatSize(), 1);
    EXPECT_EQ(CountsOf("c1"), "3");
    facade.Clear();
    EXPECT_EQ(CountsOf("c1"), "1");
}

TEST_F(StoresConversation, VisitorQueriesLeaveTheChatsInPlace)
{
    facade.AddChat(MakeChat(Own("c1", "v1")));
    facade.AddChat(MakeChat(Own("c2", "v1")));
    facade.AddChat(MakeChat(SeedOf("c3", "someone", "v1")));
    // Despite its name, the call removes nothing: it returns the ids of the agent's own chats with
    // that visitor, leaving out c3, and the size stays 3.
    EXPECT_EQ(facade.RemoveAllChatByVisitorVId("v1"), QStringList({"c1", "c2"}));
    EXPECT_EQ(facade.GetChatSize(), 3);

    auto* byVid = static_cast<UIChatInfo*>(facade.GetChatByVid("v1", "UICHATINFO", nullptr));
    ASSERT_NE(byVid, nullptr);
    EXPECT_EQ(byVid->ChatId(), "c1");
    QList<UIChatInfo*> byStatic;
    facade.GetChatByUserId("v1-s", QString(), nullptr, &byStatic);
    // The lookup by the visitor's lasting id covers chats of all agents, hence 3, while the one by
    // agent gives 2.
    EXPECT_EQ(byStatic.size(), 3);
    QList<UIChatInfo*> mine;
    facade.GetChatByCustomerId("me", QString(), nullptr, &mine);
    EXPECT_EQ(mine.size(), 2);
}

TEST_F(StoresConversation, ChatListWithoutFactoryIsKeyedByChatId)
{
    // Added in reverse, so the sorted keys come from the map. The return value is 0 even with two
    // chats filed and is therefore not a count.
    facade.AddChat(MakeChat(Own("c2", "v2")));
    facade.AddChat(MakeChat(Own("c1", "v1")));
    QMap<QString, UIChatInfo*> map;
    EXPECT_EQ(facade.GetChatList(QString(), nullptr, &map), 0);
    EXPECT_EQ(map.keys(), QStringList({"c1", "c2"}));
    EXPECT_EQ(map.value("c1"), Find("c1"));
}

TEST_F(StoresConversation, WithoutAgentNoChatIsOwn)
{
    // Replaces the fixture's lookups with ones that have no agent. The chat still names "me", yet
    // it is neither removed nor listed as the agent's own.
    facade.StoreImpl()->SetLookups(std::make_unique<FakeLookups>());
    facade.AddChat(MakeChat(Own("c1", "v1")));
    facade.RemoveChatInfoByChatId("c1", true);
    EXPECT_TRUE(facade.CheckChat("c1"));
    EXPECT_TRUE(facade.RemoveAllChatByVisitorVId("v1").isEmpty());
}

// One chat's cache entry put in place or dropped leaves the others as they
// were; the put entry is a copy of its own; every write changes the stamp.
TEST_F(StoresConversation, OneChatsCacheEntryIsPutOrDroppedAlone)
{
    std::vector<std::unique_ptr<UIChatInfo>> sources;
    QList<UIChatInfo*> all;
    for (const char* id : {"c1", "c2"}) {
        sources.emplace_back(MakeChat(Own(id, id, "1")));
        all << sources.back().get();
    }
    facade.TempCacheChatList(all);
    // Reads the cache as one text such as "c1=1 c2=1". The map is sorted by chat id, so the text
    // does not depend on the order of the writes.
    const auto cached = [this] {
        QMap<QString, UIChatInfo*> records;
        facade.GetAllCacheChatList("UICHATINFO", nullptr, &records);
        QStringList seen;
        for (UIChatInfo* record : records)
            seen << record->ChatId() + QLatin1Char('=') + record->VisitorMsgCount();
        return seen.join(QLatin1Char(' ')).toStdString();
    };
    // The steps run in order and build on each other: the whole list brings c2 back, drops c3 and
    // returns c1 from 4 to 1.
    const struct
    {
        const char* step;
        std::function<void()> write;
        const char* expected;
    } cases[] = {
        {"a new chat", [&] { std::unique_ptr<UIChatInfo> c(MakeChat(Own("c3", "v3", "0"))); facade.CacheChat(c.get()); },
         "c1=1 c2=1 c3=0"},
        {"a changed chat", [&] { std::unique_ptr<UIChatInfo> c(MakeChat(Own("c1", "c1", "4"))); facade.CacheChat(c.get()); },
         "c1=4 c2=1 c3=0"},
        {"null", [&] { facade.CacheChat(nullptr); }, "c1=4 c2=1 c3=0"},
        {"a chat dropped", [&] { facade.UncacheChat("c2"); }, "c1=4 c3=0"},
        {"a chat never cached", [&] { facade.UncacheChat("c9"); }, "c1=4 c3=0"},
        {"the whole list", [&] { facade.TempCacheChatList(all); }, "c1=1 c2=1"},
        {"cleared", [&] { facade.ClearAllCacheChatList(); }, ""},
    };
    for (const auto& c : cases) {
        const quint64 before = facade.AllCacheStamp();
        c.write();
        EXPECT_EQ(cached(), c.expected) << c.step;
        // Even dropping c9, which was never cached, must change the stamp. For null the stamp is
        // left unchecked.
        if (std::string(c.step) != "null") {
            EXPECT_NE(facade.AllCacheStamp(), before) << c.step;
        }
        FlushDeferredDeletes();
        // Checked again after the deferred deletions, which must free the replaced records and not
        // the entries now in the cache.
        EXPECT_EQ(cached(), c.expected) << c.step << ", the event loop run";
    }
}

} // namespace
