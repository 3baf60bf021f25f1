/*
 * Checks how UIBaseFactory turns data library records into view items chosen by a text key, files
 * them into lists and maps, and destroys them again. Create hands back an untyped pointer, so the
 * caller must cast it to the type that belongs to the key. The tests then either own the item in a
 * unique_ptr or pass it to AddItem and empty the container with Destroy. Keys may carry an ending
 * such as -LIST or -CHATMAP that names the container. The cached-chat tests also depend on who is
 * logged in, so their fixture sets an agent first.
 */
#include "ViewModelsTestSupport.h"

#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "MCardColData.h"
#include "MChatItemData.h"
#include "MCommonWordData.h"
#include "MContactItemData.h"
#include "UIBaseFactory.h"
#include "UICommonWordInfo.h"
#include "UIContactGroupInfo.h"
#include "UIContactInfo.h"
#include "UIUserInfo.h"
#include "UIVisitorCol.h"
#include "UIVisitorInfo.h"
#include "UIWaitVisitorInfo.h"

#include <gtest/gtest.h>

#include <QList>
#include <QMap>

#include <memory>

using ViewModelsTest::MakeChat;

namespace {

// One key together with the state, item type and naming it must lead to. monitorRoomName says
// whether the item's name takes the monitoring room form.
struct ChatKeyCase
{
    const char* typeKey;
    ECHATITEMSTATE state;
    int itemType;
    bool monitorRoomName;
};

// GoogleTest finds this function through the argument's type and prints the key for a failed case.
// Without it the struct would be shown as raw bytes.
void PrintTo(const ChatKeyCase& c, std::ostream* os)
{
    *os << c.typeKey;
}

class ViewModelsFactoryChatKeys : public ::testing::TestWithParam<ChatKeyCase>
{
};

// A long key holds shorter ones: E_CHATITEM_MONITOR_CHAT_CLOSE-LIST also contains
// E_CHATITEM_MONITOR_CHAT, yet it must give the closed state with item type 4, and its -LIST
// ending must not disturb that.
TEST_P(ViewModelsFactoryChatKeys, KeyPicksStateItemTypeAndName)
{
    const ChatKeyCase c = GetParam();
    // Values checked below that are not passed here, such as the static id vf-1-s, the search
    // engine and the create time, come from MakeChat. A change to that helper therefore changes
    // what this test has to expect.
    std::unique_ptr<UIChatInfo> chat(MakeChat(QStringLiteral("chat-000012345"), QStringLiteral("agent7"),
                                              QStringLiteral("vf-1")));
    UIBaseFactory factory;
    std::unique_ptr<MChatItemData> item(
        static_cast<MChatItemData*>(factory.Create(QLatin1String(c.typeKey), chat.get())));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetChatState(), c.state);
    EXPECT_EQ(item->GetItemType(), c.itemType);
    EXPECT_EQ(item->GetUserId(), QStringLiteral("vf-1"));
    EXPECT_EQ(item->GetStaticId(), QStringLiteral("vf-1-s"));
    EXPECT_EQ(item->GetChatId(), QStringLiteral("chat-000012345"));
    EXPECT_TRUE(item->IsNewChat());
    // A monitored chat is named by the prefix, the agent's name and the last four characters of
    // the chat id: agent7-name and chat-000012345 end in agent7-name2345. Other chats must not
    // carry the prefix.
    if (c.monitorRoomName)
        EXPECT_EQ(item->GetName(), QStringLiteral("监控室agent7-name2345"));
    else
        EXPECT_FALSE(item->GetName().startsWith(QStringLiteral("监控室")));
    // Value keys are matched in any letter case: createtime here and CreateTime in the cached-chat
    // tests ask for the same value.
    EXPECT_EQ(item->GetValueByKey(QStringLiteral("customerid")), QStringLiteral("agent7"));
    EXPECT_EQ(item->GetValueByKey(QStringLiteral("SEARCHENGINEID")), QStringLiteral("baidu"));
    EXPECT_EQ(item->GetValueByKey(QStringLiteral("xst")), QStringLiteral("x1"));
    EXPECT_EQ(item->GetValueByKey(QStringLiteral("createtime")), QStringLiteral("1700000000000"));
}

// Longer literals are tested before those they contain, in any letter case.
INSTANTIATE_TEST_SUITE_P(
    Keys, ViewModelsFactoryChatKeys,
    ::testing::Values(ChatKeyCase{"E_CHATITEM_CHAT", E_CHATITEM_CHAT, 2, false},
                      ChatKeyCase{"e_chatitem_chat_close", E_CHATITEM_CLOSED, 2, false},
                      ChatKeyCase{"E_CHATITEM_INVITE", E_CHATITEM_INVITE, 2, false},
                      ChatKeyCase{"E_CHATITEM_MONITOR_CHAT", E_CHATITEM_MONITOR, 4, true},
                      ChatKeyCase{"E_CHATITEM_MONITOR_CHAT_CLOSE-LIST", E_CHATITEM_MONITOR_CLOSED, 4, true}));

TEST(ViewModelsFactory, MonitoredNameFallsBackToAgentIdWithoutAgentName)
{
    std::unique_ptr<UIChatInfo> chat(MakeChat(QStringLiteral("abcdef"), QStringLiteral("ag"), QStringLiteral("v")));
    // With the agent's name empty the agent id takes its place: "ag" and the last four characters
    // of "abcdef" give agcdef. The state is passed directly this time, so no key is involved.
    chat->CustomerName(QString());
    UIBaseFactory factory;
    std::unique_ptr<MChatItemData> item(factory.CreateChatItem(chat.get(), E_CHATITEM_MONITOR));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetName(), QStringLiteral("监控室agcdef"));
}

TEST(ViewModelsFactory, ChatWithoutVisitorGivesNoEntry)
{
    // The third argument is the visitor id. View maps file chats under that id, so a chat without
    // one gives null for these keys and not an entry with an empty id.
    std::unique_ptr<UIChatInfo> chat(MakeChat(QStringLiteral("c"), QStringLiteral("a"), QString()));
    UIBaseFactory factory;
    EXPECT_EQ(factory.Create(QStringLiteral("E_CHATITEM_CHAT"), chat.get()), nullptr);
    EXPECT_EQ(factory.Create(QStringLiteral("E_CHATITEM_ALL_CACHE_CHAT"), chat.get()), nullptr);
    EXPECT_EQ(factory.Create(QStringLiteral("E_UI_MODEL_MONITOR_CHAT_VISITOR"), chat.get()), nullptr);
}

TEST(ViewModelsFactory, DataLibraryKeysAreServedByTheBase)
{
    std::unique_ptr<UIChatInfo> chat(MakeChat(QStringLiteral("c-base"), QStringLiteral("a"), QStringLiteral("v")));
    UIBaseFactory factory;
    QList<UIChatInfo*> list;
    // This key names a data library type and not a view item. The result is a copy, so the list
    // can own it while the unique_ptr keeps owning the original.
    void* copy = factory.Create(QStringLiteral("UICHATINFO-LIST"), chat.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(factory.AddItem(QStringLiteral("UICHATINFO-LIST"), copy, &list), 200);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first()->ChatId(), QStringLiteral("c-base"));
    // Destroy takes over the release of the listed entries and empties the list, which is why the
    // test does not delete the copy itself.
    EXPECT_EQ(factory.Destroy(QStringLiteral("UICHATINFO-LIST"), &list), 200);
    EXPECT_TRUE(list.isEmpty());
}

TEST(ViewModelsFactory, UnknownKeyGivesNullAndMinusOne)
{
    UIBaseFactory factory;
    UIContactInfo colleague;
    QList<void*> list;
    // An unknown key is reported through the return values: null from Create and -1 from AddItem,
    // where a known key gives 200.
    EXPECT_EQ(factory.Create(QStringLiteral("E_SOMETHING_ELSE"), &colleague), nullptr);
    EXPECT_EQ(factory.AddItem(QStringLiteral("E_SOMETHING_ELSE"), &colleague, &list), -1);
}

TEST(ViewModelsFactory, CardColumnsFillAListAndNeedTheHiddenFlag)
{
    UIBaseFactory factory;
    UIVisitorCol shown;
    // The flag works against its name here: the column with Hidden(true) gets a card entry, and
    // the one left at its defaults gets none.
    shown.Hidden(true);
    shown.ColName(QStringLiteral("mobile"));
    shown.SortIndex(3);
    CommInfo choice;
    choice.SetValueByKey(QStringLiteral("text"), QStringLiteral("男"));
    shown.AddItem(choice);
    UIVisitorCol notShown;

    QList<MCardColData*> columns;
    for (UIVisitorCol* column : {&shown, &notShown}) {
        // Both rounds must answer 200 although one column ends up in the list, so 200 alone does
        // not mean that something was added.
        void* record = factory.Create(QStringLiteral("E_UI_MCARDCOLDATA_LIST"), column);
        EXPECT_EQ(factory.AddItem(QStringLiteral("E_UI_MCARDCOLDATA_LIST"), record, &columns), 200);
    }
    ASSERT_EQ(columns.size(), 1);
    EXPECT_EQ(columns.first()->GetColName(), QStringLiteral("mobile"));
    EXPECT_EQ(columns.first()->GetSortIndex(), 3);
    ASSERT_EQ(columns.first()->GetItemList().size(), 1);
    // The choices are copied, not shared, so the entry and the library's column hold different
    // pointers. That is what lets Destroy release the entry while shown keeps its own choice, as
    // the last two checks confirm.
    EXPECT_NE(columns.first()->GetItemList().first(), shown.ItemList().first());
    EXPECT_EQ(factory.Destroy(QStringLiteral("E_UI_MCARDCOLDATA_LIST"), &columns), 200);
    EXPECT_TRUE(columns.isEmpty());
    ASSERT_EQ(shown.ItemList().size(), 1); // the library's choices are untouched
    EXPECT_EQ(shown.ItemList().first()->GetValueByKey(QStringLiteral("text")), QStringLiteral("男"));
}

TEST(ViewModelsFactory, ViewMapsFileByKeyAndSkipNullItems)
{
    UIBaseFactory factory;
    QMap<QString, MChatItemData*> chats;
    // A null item is accepted with 200 and leaves the map as it was, so a caller may pass on the
    // result of Create without testing it.
    EXPECT_EQ(factory.AddItem(QStringLiteral("E_CHATITEM_ALL_CACHE_CHAT-CHATMAP"), nullptr, &chats), 200);
    EXPECT_TRUE(chats.isEmpty());

    // Both items carry the user id u1, which is the map's key, so the second replaces the first
    // and the size stays at 1.
    auto* first = new MChatItemData;
    first->SetUserId(QStringLiteral("u1"));
    auto* second = new MChatItemData;
    second->SetUserId(QStringLiteral("u1"));
    EXPECT_EQ(factory.AddItem(QStringLiteral("E_CHATITEM_ALL_CACHE_CHAT-CHATMAP"), first, &chats), 200);
    EXPECT_EQ(factory.AddItem(QStringLiteral("E_CHATITEM_ALL_CACHE_CHAT-CHATMAP"), second, &chats), 200);
    ASSERT_EQ(chats.size(), 1);
    EXPECT_EQ(chats.value(QStringLiteral("u1")), second);
    delete first; // a replaced entry stays the caller's

    UIContactGroupInfo group;
    group.DepartmentId(QStringLiteral("d1"));
    group.DepartmentName(QStringLiteral("售前"));
    QMap<QString, MContactItemData*> groups;
    // The group node is filed under its department id, so d1 finds it again, and it takes its name
    // from the department.
    void* node = factory.Create(QStringLiteral("E_UI_MODEL_COLLEAGUE_GROUP-GROUPMAP"), &group);
    EXPECT_EQ(factory.AddItem(QStringLiteral("E_UI_MODEL_COLLEAGUE_GROUP-GROUPMAP"), node, &groups), 200);
    ASSERT_TRUE(groups.contains(QStringLiteral("d1")));
    EXPECT_EQ(groups.value(QStringLiteral("d1"))->GetNodeType(), E_UI_MODEL_COLLEAGUE_GROUP);
    EXPECT_EQ(groups.value(QStringLiteral("d1"))->GetName(), QStringLiteral("售前"));

    // Only what is still in the maps is released here, the second chat and the group node. The
    // first chat left its map when it was replaced and has been deleted above.
    factory.Destroy(QStringLiteral("E_CHATITEM_ALL_CACHE_CHAT-CHATMAP"), &chats);
    factory.Destroy(QStringLiteral("E_UI_MODEL_COLLEAGUE_GROUP-GROUPMAP"), &groups);
    EXPECT_TRUE(chats.isEmpty());
    EXPECT_TRUE(groups.isEmpty());
}

TEST(ViewModelsFactory, NodeKeysPickNodeTypes)
{
    UIBaseFactory factory;
    UIContactInfo colleague;
    colleague.UserId(QStringLiteral("c9"));
    colleague.DepartmentId(QStringLiteral("d2"));
    colleague.Status(E_PRESENCE_BUSY);
    std::unique_ptr<MContactItemData> member(static_cast<MContactItemData*>(
        factory.Create(QStringLiteral("E_UI_MODEL_COLLEAGUE_CUSTOMER-LIST"), &colleague)));
    ASSERT_TRUE(member);
    EXPECT_EQ(member->GetNodeType(), E_UI_MODEL_COLLEAGUE_CUSTOMER);
    EXPECT_EQ(member->GetParentId(), QStringLiteral("d2"));
    // The presence state is stored as its number in text form, so E_PRESENCE_BUSY reads back as
    // "2".
    EXPECT_EQ(member->GetValueByKey(QStringLiteral("status")), QStringLiteral("2"));
    // The same colleague record now gives a different node type, so it is the key and not the
    // record that decides.
    std::unique_ptr<MContactItemData> watched(static_cast<MContactItemData*>(
        factory.Create(QStringLiteral("E_UI_MODEL_MONITOR_CHAT_COLLEAGUE"), &colleague)));
    ASSERT_TRUE(watched);
    EXPECT_EQ(watched->GetNodeType(), E_UI_MODEL_MONITOR_CHAT_COLLEAGUE);

    UIWaitVisitorInfo waiting;
    waiting.UserId(QStringLiteral("w1"));
    waiting.ViewVid(QStringLiteral("w1-view"));
    waiting.JoinQueueTime(QStringLiteral("123"));
    // A waiting visitor takes its key from UserId and its static id from ViewVid. The two differ
    // here so that a mix-up would show.
    std::unique_ptr<MContactItemData> queued(
        static_cast<MContactItemData*>(factory.Create(QStringLiteral("E_UI_MODEL_QUEUE_VISITOR-QUEUEMAP"), &waiting)));
    ASSERT_TRUE(queued);
    EXPECT_EQ(queued->GetNodeType(), E_UI_MODEL_QUEUE_VISITOR);
    EXPECT_EQ(queued->GetKey(), QStringLiteral("w1"));
    EXPECT_EQ(queued->GetStaticId(), QStringLiteral("w1-view"));
    EXPECT_EQ(queued->GetValueByKey(QStringLiteral("JoinQueueTime")), QStringLiteral("123"));

    UIVisitorInfo visitor;
    visitor.Vid(QStringLiteral("vv"));
    visitor.VisitorName(QStringLiteral("张三"));
    // An offline visitor comes from a third record type, UIVisitorInfo. The pointer's type is lost
    // in the call, so key and record have to match.
    std::unique_ptr<MContactItemData> offline(static_cast<MContactItemData*>(
        factory.Create(QStringLiteral("E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR"), &visitor)));
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->GetNodeType(), E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR);
    EXPECT_EQ(offline->GetValueByKey(QStringLiteral("visitor_Name")), QStringLiteral("张三"));
}

TEST(ViewModelsFactory, CommonWordRowCopiesThePhrase)
{
    UIBaseFactory factory;
    UICommonWordInfo word;
    word.Id(QStringLiteral("w"));
    word.Pid(QStringLiteral("p"));
    word.Title(QStringLiteral("问候"));
    word.Content(QStringLiteral("您好"));
    word.HotKey(QStringLiteral("F1"));
    // A phrase becomes a plain row: IsDir() is false and the tree type is empty, while content and
    // hot key are taken over from the record.
    std::unique_ptr<MCommonWordData> record(
        static_cast<MCommonWordData*>(factory.Create(QStringLiteral("E_UI_MCOMMONWORDDATA"), &word)));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetContent(), QStringLiteral("您好"));
    EXPECT_EQ(record->GetHotKey(), QStringLiteral("F1"));
    EXPECT_FALSE(record->IsDir());
    EXPECT_TRUE(record->GetTreeType().isEmpty());
}

// The cached-chat key maps a chat by who holds and who watches it.
class ViewModelsFactoryCacheChat : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The cached-chat key compares a chat's agent with the one logged in, so "me" has to be
        // set before Create is called. TearDown clears the service, so later tests do not find
        // this agent.
        auto* agent = new UIUserInfo;
        agent->UserId(QStringLiteral("me"));
        DbUiService::GetInstance()->UserInfoService()->UserInfo(agent);
    }
    void TearDown() override { DbUiService::GetInstance()->UserInfoService()->Clear(); }

    UIBaseFactory m_factory;
};

TEST_F(ViewModelsFactoryCacheChat, OwnChatIsAnOpenChat)
{
    // The chat's agent is the one logged in, so it comes out as an open chat of item type 2 and
    // keeps its create time.
    std::unique_ptr<UIChatInfo> chat(MakeChat(QStringLiteral("own-1"), QStringLiteral("me"), QStringLiteral("v")));
    std::unique_ptr<MChatItemData> item(
        static_cast<MChatItemData*>(m_factory.Create(QStringLiteral("E_CHATITEM_ALL_CACHE_CHAT"), chat.get())));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetChatState(), E_CHATITEM_CHAT);
    EXPECT_EQ(item->GetItemType(), 2);
    EXPECT_EQ(item->GetValueByKey(QStringLiteral("CreateTime")), QStringLiteral("1700000000000"));
}

TEST_F(ViewModelsFactoryCacheChat, WatchedChatIsMonitoredWithoutCreateTime)
{
    std::unique_ptr<UIChatInfo> chat(MakeChat(QStringLiteral("w-12345"), QStringLiteral("other"), QStringLiteral("v")));
    // The chat belongs to "other", and this participant is what makes it a watched one. The next
    // test leaves the line out and gets null for the same agent.
    chat->AddChatUser(ViewModelsTest::MakeParticipant(QStringLiteral("me"), E_USER_CUSTOMER, true));
    std::unique_ptr<MChatItemData> item(
        static_cast<MChatItemData*>(m_factory.Create(QStringLiteral("E_CHATITEM_ALL_CACHE_CHAT"), chat.get())));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetChatState(), E_CHATITEM_MONITOR);
    EXPECT_EQ(item->GetItemType(), 4);
    EXPECT_EQ(item->GetName(), QStringLiteral("监控室other-name2345"));
    // The create time is left out on this path, for a chat that is watched through the cached-chat
    // key. The key E_CHATITEM_MONITOR_CHAT, tested further up, fills it in for a monitored chat.
    EXPECT_TRUE(item->GetValueByKey(QStringLiteral("CreateTime")).isEmpty());
}

TEST_F(ViewModelsFactoryCacheChat, OtherAgentsUnwatchedChatGivesNull)
{
    // The chat does have a visitor, so the null here comes from "me" neither holding nor watching
    // it.
    std::unique_ptr<UIChatInfo> chat(MakeChat(QStringLiteral("x"), QStringLiteral("other"), QStringLiteral("v")));
    EXPECT_EQ(m_factory.Create(QStringLiteral("E_CHATITEM_ALL_CACHE_CHAT"), chat.get()), nullptr);
}

} // namespace
