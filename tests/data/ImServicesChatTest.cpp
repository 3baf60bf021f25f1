/*
 * Checks the chat group, conversation and history services, each reached through a FreshService
 * made from a DbImService accessor. The helpers build small value objects from attributes, the
 * tests pass them in as temporaries, and the services keep copies of their own. Lookups then hand
 * out pointers to those stored copies, by chat id or by visitor id. Most of what is tested is what
 * happens when one id turns up again, or when several kinds of chat exist for one visitor.
 */
#include "ImChatGroupService.h"
#include "ImConversationService.h"
#include "ImHistoryService.h"
#include "ImServicesSupport.h"
#include "TestSupport.h"

#include <QMap>
#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

using ImServicesSupport::FreshService;
using ImServicesSupport::Map;

namespace {

CChatGroupInfo Group(const QString& id, const QString& name)
{
    CChatGroupInfo group;
    group.SetAttrInfo(Map({{"id", id}, {"name", name}}));
    return group;
}

ContactInfo ChatParticipant(const QString& userId, const QString& userType)
{
    ContactInfo user;
    user.SetAttrInfo(Map({{"userId", userId}, {"userType", userType}}));
    return user;
}

// An open chat of an agent with a visitor.
ChatInfo Chat(const QString& chatId, const QString& viewId, const QString& agentId)
{
    ChatInfo chat;
    chat.SetAttrInfo(Map({{"chatId", chatId}}));
    // The visitor joins with user type 0 and the agent with type 1. The visitor's id is the one
    // GetViewIdByChatId later returns for the chat.
    chat.AddUserInfo(ChatParticipant(viewId, "0"));
    chat.AddUserInfo(ChatParticipant(agentId, "1"));
    return chat;
}

// An entry with flag false is the first choice for its visitor and counts as a chat of the agent;
// with flag true it is neither. Lookups of temporary chats take the flag too and find only entries
// that match it.
ConversationInfo Temp(const QString& chatId, const QString& viewId, bool flag)
{
    ConversationInfo temp;
    temp.SetAttrInfo(Map({{"chatId", chatId}, {"viewId", viewId}}));
    temp.SetFlag(flag);
    return temp;
}

ConversationTransData Transfer(const QString& chatId, const QString& viewId)
{
    ConversationTransData trans;
    // The visitor's id goes under userId here, while a temporary chat keeps it under viewId.
    trans.SetAttrInfo(Map({{"chatId", chatId}, {"userId", viewId}}));
    return trans;
}

HisotryMessage HistoryMessage(const QString& chatId, const QString& vid, const QString& text)
{
    HisotryMessage message;
    message.chatId = chatId;
    message.vid = vid;
    message.text = text;
    // A fixed value other than zero, so a test can see that this field is copied along with the
    // text.
    message.value = 7;
    return message;
}

// Keeps the order of the list, so one comparison checks both content and order.
QStringList GroupNames(const QList<CChatGroupInfo*>& groups)
{
    QStringList names;
    for (const CChatGroupInfo* group : groups)
        names << group->GetChatGroupName();
    return names;
}

} // namespace

TEST(ImServicesChatGroup, SameIdReplacesAndMovesToTheEnd)
{
    FreshService<ImChatGroupService> service(&DbImService::ChatGroupService);
    service->AddChatGroup(Group("g1", "first"));
    service->AddChatGroup(Group("g2", "second"));
    service->AddChatGroup(Group("g1", "again"));
    // The argument refers to the entry being replaced, so the service must copy it before it frees
    // the old one.
    service->AddChatGroup(*service->GetChatGroupById("g1")); // the stored group itself

    // g1 was added again after g2, so it left its first place and now comes last.
    EXPECT_EQ(GroupNames(service->GetChatGroupList()), QStringList({"second", "again"}));
    ASSERT_TRUE(service->FindChatGroupById("g1"));
    EXPECT_EQ(service->GetChatGroupById("g1")->GetChatGroupName(), "again");

    service->RemoveChatGroupById("g2");
    service->RemoveChatGroupById("unknown");
    EXPECT_EQ(GroupNames(service->GetChatGroupList()), QStringList({"again"}));
    EXPECT_EQ(service->GetChatGroupById("g2"), nullptr);

    service->Clear();
    EXPECT_TRUE(service->GetChatGroupList().isEmpty());
}

TEST(ImServicesConversation, AddChatReplacesOtherKindsOnlyWhenAChatHeldTheId)
{
    FreshService<ImConversationService> service(&DbImService::ConversationService);
    service->Init("agent");

    // Only the temporary map holds the id: both entries remain.
    service->CreateTempChat(Temp("c1", "v1", false));
    // No open chat has the id c1 yet, so the temporary chat is left alone.
    service->AddChat(Chat("c1", "v1", "agent"));
    EXPECT_NE(service->GetTempChatByChatId("c1", false), nullptr);
    EXPECT_NE(service->GetChatByChatId("c1"), nullptr);

    // A chat held the id: the new chat replaces it and the temporary chat goes too.
    service->AddChat(Chat("c1", "v1-new", "agent"));
    // As with groups, the argument is the stored entry itself and must survive its own
    // replacement.
    service->AddChat(*service->GetChatByChatId("c1")); // the stored chat itself
    EXPECT_EQ(service->GetTempChatByChatId("c1", false), nullptr);
    EXPECT_EQ(service->GetViewIdByChatId("c1"), "v1-new");
    EXPECT_EQ(service->GetChatList().size(), 1);
}

// Three chats of different kinds share the visitor v1. The test takes away the preferred one step
// by step, so the answer goes from c-temp to c-trans to c-open.
TEST(ImServicesConversation, ChatIdOfAVisitorPrefersTemporaryThenTransferThenOpenChat)
{
    FreshService<ImConversationService> service(&DbImService::ConversationService);
    service->Init("agent");
    service->AddChat(Chat("c-open", "v1", "agent"));
    service->CreateTransferChat(Transfer("c-trans", "v1"));
    service->CreateTempChat(Temp("c-temp", "v1", false));
    EXPECT_EQ(service->GetChatIdByViewId("v1"), "c-temp");

    service->CreateTempChat(Temp("c-temp", "v1", true)); // flagged: no longer first choice
    EXPECT_EQ(service->GetChatIdByViewId("v1"), "c-trans");
    // The flagged entry is still stored: it is found by visitor and by chat id when the flag is
    // asked for.
    EXPECT_EQ(service->GetTempChatById("v1", true), service->GetTempChatByChatId("c-temp", true));
    EXPECT_EQ(service->GetTempChatByChatId("c-temp", false), nullptr);

    // Removal by chat id reaches transfers too, which leaves only the open chat.
    service->RemoveChatByChatId("c-trans");
    EXPECT_EQ(service->GetChatIdByViewId("v1"), "c-open");
    EXPECT_EQ(service->GetChatIdByViewId("nobody"), QString());
    EXPECT_EQ(service->GetChatById("v1"), service->GetChatByChatId("c-open"));
}

TEST(ImServicesConversation, ChatCountOfTheAgentIncludesTransfersAndUnflaggedTemporaryChats)
{
    FreshService<ImConversationService> service(&DbImService::ConversationService);
    service->Init("agent");
    service->AddChat(Chat("c1", "v1", "agent"));
    service->AddChat(Chat("c2", "v2", "colleague"));
    service->CreateTransferChat(Transfer("t1", "v3"));
    service->CreateTempChat(Temp("p1", "v4", false));
    service->CreateTempChat(Temp("p2", "v5", true));

    // The three are the open chat c1, the transfer t1 and the unflagged p1. The flagged p2 and the
    // colleague's c2 do not count.
    EXPECT_EQ(service->GetChatCountById("agent"), 3);
    // Transfers and temporary chats are added for the agent given to Init only, so the colleague
    // has just c2.
    EXPECT_EQ(service->GetChatCountById("colleague"), 1);
    EXPECT_EQ(service->GetChatListByCustomId("colleague").size(), 1);
}

TEST(ImServicesConversation, ViewIdsChatIdsAndRefusedTransfers)
{
    FreshService<ImConversationService> service(&DbImService::ConversationService);
    service->Init("agent");
    service->AddChat(Chat("c1", "v1", "agent"));
    service->AddChat(Chat("c0", "v1", "colleague")); // not the agent's own
    service->CreateTempChat(Temp("p1", "v1", true));
    service->CreateTransferChat(Transfer("t1", "v1"));
    service->CreateTransferChat(Transfer("t1", "v1")); // replaces (and frees) the earlier one

    // One chat of each kind is reported. The flagged p1 is included, unlike in the chat count, and
    // c0 is left out because it belongs to the colleague.
    EXPECT_EQ(service->RemoveAllChatByVisitorViewId("v1"), QStringList({"c1", "p1", "t1"}));
    // Only a report: nothing is removed.
    EXPECT_EQ(service->GetChatList().size(), 2);

    EXPECT_EQ(service->GetViewIdByChatId("t1"), "v1");
    EXPECT_EQ(service->GetViewIdByChatId("p1"), "v1");
    EXPECT_EQ(service->GetViewIdByChatId("unknown"), QString());
    EXPECT_EQ(service->GetTransDataByViewId("v1"), service->GetTransDataByChatId("t1"));

    service->CreateTransferChat(ConversationTransData()); // no attributes: refused with a log line
    EXPECT_EQ(service->GetTransDataByChatId(QString()), nullptr);

    // Empties all three kinds: open chats, transfers and temporary chats.
    service->Clear();
    EXPECT_TRUE(service->GetChatList().isEmpty());
    EXPECT_EQ(service->GetTransDataByChatId("t1"), nullptr);
    EXPECT_EQ(service->GetTempChatByChatId("p1", true), nullptr);
    // The agent id is kept.
    service->AddChat(Chat("c9", "v9", "agent"));
    EXPECT_EQ(service->GetChatCountById("agent"), 1);
}

TEST(ImServicesHistory, MessagesAreKeptTwiceAsSeparateCopies)
{
    FreshService<ImHistoryService> service(&DbImService::HistoryService);
    service->AddHistoryMessage(HistoryMessage("c1", "v1", "hello"));
    service->AddHistoryMessage(HistoryMessage("c1", "v2", "other visitor"));
    service->AddHistoryMessage(HistoryMessage("c2", "v1", "later chat"));

    const QList<HisotryMessage*> byChat = service->GetHistoryListByChatId("c1");
    ASSERT_EQ(byChat.size(), 2);
    EXPECT_EQ(byChat.first()->text, "hello");
    EXPECT_EQ(byChat.first()->value, 7);
    // Writes through the returned pointer into the copy kept by chat. The copy kept by visitor
    // must still say hello below.
    byChat.first()->text = "changed";

    const QList<HisotryMessage*> byVisitor = service->GetHistoryListByVid("v1");
    ASSERT_EQ(byVisitor.size(), 2);
    EXPECT_EQ(byVisitor.first()->text, "hello");
    EXPECT_EQ(byVisitor.last()->chatId, "c2");
}

// A shift of chats: lines of visitors in several chats each; chats end in a
// seeded order. What an ended chat held goes from both indexes, and every
// other line stays where it was, in its order.
TEST(ImServicesHistory, AnEndedChatsMessagesGoFromBothIndexes)
{
    const unsigned seed = TestSupport::RandomSeed();
    // Shown with any failure, so that the same run can be repeated.
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);
    FreshService<ImHistoryService> service(&DbImService::HistoryService);
    QMap<QString, QStringList> byChat;  // what each index should hold
    QMap<QString, QStringList> byVisitor;
    QStringList chats;
    // With 400 lines over 30 chats and 12 visitors, a chat has about 13 lines and a visitor about
    // 33, so ending one chat takes lines out of several visitors' lists.
    for (int i = 0; i < 400; ++i) {
        const QString chat = QStringLiteral("c%1").arg(random.bounded(30));
        const QString vid = QStringLiteral("v%1").arg(random.bounded(12));
        // The number makes every text unique, so removing a text from the expected lists removes
        // exactly one line.
        const QString text = QStringLiteral("line %1").arg(i);
        service->AddHistoryMessage(HistoryMessage(chat, vid, text));
        byChat[chat] << text;
        byVisitor[vid] << text;
        if (!chats.contains(chat))
            chats << chat;
    }
    // Compares both indexes with the expected lists, order included. value() is used because it
    // does not insert, so a missing entry stays missing and reads as an empty list.
    const auto holds = [&] {
        for (const QString& chat : chats) {
            QStringList texts;
            for (const HisotryMessage* message : service->GetHistoryListByChatId(chat))
                texts << message->text;
            EXPECT_EQ(texts, byChat.value(chat)) << qPrintable(chat);
        }
        for (int v = 0; v < 12; ++v) {
            const QString vid = QStringLiteral("v%1").arg(v);
            QStringList texts;
            for (const HisotryMessage* message : service->GetHistoryListByVid(vid))
                texts << message->text;
            EXPECT_EQ(texts, byVisitor.value(vid)) << qPrintable(vid);
            EXPECT_EQ(service->HasRecordHistoryByVid(vid), byVisitor.contains(vid)) << qPrintable(vid);
        }
    };
    while (!chats.isEmpty()) {
        const QString ended = chats.at(random.bounded(chats.size()));
        // take() removes the chat from the expected lists and returns its lines, which are then
        // removed from the visitors' lists as well.
        for (const QString& text : byChat.take(ended)) {
            for (auto it = byVisitor.begin(); it != byVisitor.end();) {
                it->removeAll(text);
                // A visitor whose last line went is dropped, since holds() treats an entry in
                // byVisitor as meaning that the visitor has history.
                it = it->isEmpty() ? byVisitor.erase(it) : std::next(it);
            }
        }
        service->RemoveHistoryByChatId(ended);
        // An id without messages changes nothing.
        service->RemoveHistoryByChatId(QStringLiteral("c-none"));
        // The ended chat is still in chats at this point, so its list is checked too and must now
        // be empty.
        holds();
        // One wrong removal would make the later rounds fail as well, so the test stops at the
        // first.
        if (HasFailure())
            return;
        chats.removeAll(ended);
    }
}

TEST(ImServicesHistory, LookupsNeverInsert)
{
    FreshService<ImHistoryService> service(&DbImService::HistoryService);
    service->AddHistoryMessage(HistoryMessage("c1", "v1", "hello"));

    // The list lookups come first, so an entry they created by accident could show up in the
    // checks that follow.
    EXPECT_TRUE(service->GetHistoryListByVid("v-none").isEmpty());
    EXPECT_TRUE(service->GetHistoryListByChatId("c-none").isEmpty());
    EXPECT_FALSE(service->HasRecordHistoryByVid("v-none"));
    EXPECT_TRUE(service->HasRecordHistoryByVid("v1"));

    EXPECT_TRUE(service->HasRecordHistoryByChatId("c1", "v1"));
    // Both ids must match the same message: c1 exists, but its only line is from v1.
    EXPECT_FALSE(service->HasRecordHistoryByChatId("c1", "v2"));
    // The visitor has messages, but not in this chat.
    EXPECT_FALSE(service->HasRecordHistoryByChatId("c-none", "v1"));
}
