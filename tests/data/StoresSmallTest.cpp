/*
 * Exercises three small stores with records made by hand: chat records kept one per id, chat
 * participants found by user id, and chat groups, of which several may share an id. Getters called
 * without a factory hand out the stored objects themselves; with a factory they give copies or,
 * for a kind it does not know, nothing.
 */
#include "DbUiChatGroupService.h"
#include "DbUiChatRecordService.h"
#include "DbUiChatUserService.h"
#include "StoresTestSupport.h"
#include "UIGroupInfo.h"

#include <QMap>
#include <QPointer>

#include <gtest/gtest.h>

using namespace StoresTest;

namespace {

TEST(StoresChatRecord, SecondRecordOfAnIdReplacesTheFirst)
{
    DbUiChatRecordService records(nullptr);
    // QPointer turns null once its object is destroyed, which lets the test see the freeing
    // without touching the old record.
    QPointer<UIChatInfo> first = MakeChat(SeedOf("c1", "a", "v1"));
    records.AddChatRecordInfo(first);
    EXPECT_EQ(records.AddChatRecordInfo(MakeChat(SeedOf("c1", "a", "v2"))), 0);
    EXPECT_EQ(records.AddChatRecordInfo(nullptr), 0);
    EXPECT_TRUE(first.isNull()); // replaced records are freed

    QMap<QString, UIChatInfo*> map;
    records.GetChatRecord(QString(), nullptr, &map);
    ASSERT_EQ(map.size(), 1);
    EXPECT_EQ(map.value("c1")->GetVisitorInfo()->UserId(), "v2");

    records.ClearChatRecordInfo();
    EXPECT_EQ(records.findChatRecordById("c1", QString(), nullptr), nullptr);
}

TEST(StoresChatUser, FindsAgentsAndVisitorsByUserIdOnly)
{
    DbUiChatUserService users(nullptr);
    UIChatUserInfo* agent = users.CreateInfo();
    agent->UserType(E_USER_CUSTOMER);
    agent->UserId("a1");
    UIChatUserInfo* visitor = users.CreateInfo();
    visitor->UserType(E_USER_VISITOR);
    visitor->UserId("v1");
    visitor->StaticId("s1");
    users.AddInfo(agent);
    users.AddInfo(visitor);

    EXPECT_EQ(users.findById("a1", QString(), nullptr), agent);
    EXPECT_EQ(users.findById("v1", QString(), nullptr), visitor);
    // A static id is no key in this store, even for a visitor that has one.
    EXPECT_EQ(users.findById("s1", QString(), nullptr), nullptr);

    // The factory knows no participant kind: copies are not to be had.
    CountingFactory factory;
    EXPECT_EQ(users.findById("v1", "UICHATUSERINFO", &factory), nullptr);
    QList<UIChatUserInfo*> copies;
    users.GetChatUser("UICHATUSERINFO-LIST", &factory, &copies);
    EXPECT_TRUE(copies.isEmpty());
    QList<UIChatUserInfo*> own;
    users.GetChatUser(QString(), nullptr, &own);
    // Compares pointers: the same two objects, in the order they were added.
    EXPECT_EQ(own, QList<UIChatUserInfo*>({agent, visitor}));
}

class StoresChatGroup : public ::testing::Test
{
protected:
    void Add(const char* id, const char* name)
    {
        UIGroupInfo* group = groups.CreateInfo(nullptr);
        group->GroupId(QLatin1String(id));
        group->GroupName(QLatin1String(name));
        groups.AddChatGroup(group);
    }
    QString NameOf(const char* id)
    {
        // This is the stored group and not a copy, so it must not be freed here.
        auto* group = static_cast<UIGroupInfo*>(groups.GetChatGroupById(QLatin1String(id), QString(), nullptr));
        return group ? group->GroupName() : QStringLiteral("none");
    }
    void TearDown() override
    {
        // Clear comes first; the flush then destroys groups it released for later deletion, before
        // the fixture's store goes.
        groups.Clear();
        FlushDeferredDeletes();
    }
    DbUiChatGroupService groups{nullptr};
};

// Of several groups with one id the search finds the one added first, and removing it uncovers the
// next. An unknown id removes nothing.
TEST_F(StoresChatGroup, RemovingAnIdTakesOnlyTheFirstGroup)
{
    Add("g1", "first");
    Add("g1", "second");
    groups.RemoveChatGroupById("unknown");
    EXPECT_EQ(NameOf("g1"), "first");
    groups.RemoveChatGroupById("g1");
    EXPECT_EQ(NameOf("g1"), "second");
    groups.RemoveChatGroupById("g1");
    EXPECT_FALSE(groups.FindChatGroupById("g1"));
}

TEST_F(StoresChatGroup, GroupByIdWithFactoryIsACopy)
{
    Add("g1", "first");
    CountingFactory factory;
    auto* copy = static_cast<UIGroupInfo*>(groups.GetChatGroupById("g1", "UIGROUPINFO", &factory));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, groups.GetChatGroupById("g1", "UIGROUPINFO", nullptr));
    EXPECT_EQ(copy->GroupName(), "first");
    // The copy is the caller's to free, through the factory and type key that made it.
    factory.Destroy("UIGROUPINFO", copy);
}

} // namespace
