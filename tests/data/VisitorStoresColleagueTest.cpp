/*
 * Exercises the colleague service: sorting by presence and name, presence defaults and counting,
 * friends kept beside colleagues, department membership, and the contact filter saved to disk.
 * Each test builds its own service, feeds it through the public calls and reads the result back.
 * The filter tests also redirect the home folder, and they call Init before saving or loading
 * because the agent id is part of the file's path.
 */
#include "DbUiColleagueService.h"
#include "StoresTestSupport.h"
#include "TestSupport.h"
#include "UIContactGroupInfo.h"
#include "UIContactInfo.h"

#include <QFile>
#include <QMap>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace StoresTest;

namespace {

// The caller owns the result. Where a test passes get() of such a temporary, the object dies at
// the end of that statement, so whatever the service hands out later cannot be this object.
std::unique_ptr<UIContactInfo> Colleague(const QString& userId, const QString& name,
                                         const QString& department = QStringLiteral("d1"))
{
    auto colleague = std::make_unique<UIContactInfo>();
    colleague->UserId(userId);
    colleague->Name(name);
    colleague->DepartmentId(department);
    return colleague;
}

QString ColleagueFilterPath(const TestSupport::ScopedHome& home, const QString& userId)
{
    return home.Path() + QStringLiteral("/appdata/TOVIRAIM/") + userId + QStringLiteral("/contactfilter.conf");
}

TEST(VisitorStoresColleague, SortsByPresenceThenByName)
{
    DbUiColleagueService facade(nullptr);
    auto zhao = Colleague("u1", "赵");
    auto qian = Colleague("u2", "钱");
    auto sun = Colleague("u3", "Sun");
    auto li = Colleague("u4", "Li");
    // With its empty name taken literally this one would come before "Away"; ending up behind
    // "Sun" shows that "a-id" is compared instead, lower-case "a" (97) after "S" (83).
    auto unnamed = Colleague("a-id", "");
    auto away = Colleague("u5", "Away");
    facade.SetPresenceStatus("u1", "buzy");
    facade.SetPresenceStatus("u2", "online");
    facade.CustomerPresenceChanged("u3", "1", "3"); // leave
    facade.CustomerPresenceChanged("u5", "1", "3"); // leave
    facade.SetPresenceStatus("a-id", "leave");
    // u4 has no presence: offline

    std::vector<UIContactInfo*> order{li.get(), sun.get(), zhao.get(), qian.get(), unnamed.get(), away.get()};
    // The starting order has the offline colleague first and the online one fourth, so the
    // expected result cannot come from leaving the list as it was.
    std::stable_sort(order.begin(), order.end(),
                     [&](UIContactInfo* a, UIContactInfo* b) { return facade.IsCompareMember(a, b); });
    QStringList ids;
    for (const UIContactInfo* c : order)
        ids << c->UserId();
    // Leave: "Away" < "Sun" < "a-id" (an empty name sorts by the user id).
    EXPECT_EQ(ids, (QStringList{"u2", "u1", "u5", "u3", "a-id", "u4"}));
    // std::stable_sort needs a strict ordering, in which an element never comes before itself.
    EXPECT_FALSE(facade.IsCompareMember(li.get(), li.get()));
    EXPECT_FALSE(facade.IsCompareMember(nullptr, li.get()));

    // A presence the sort does not know puts nothing first.
    auto odd = Colleague("u6", "Odd");
    facade.SetPresenceStatus("u6", E_PRESENCE_NONE);
    EXPECT_FALSE(facade.IsCompareMember(odd.get(), qian.get()));
    EXPECT_TRUE(facade.IsCompareMember(sun.get(), odd.get()));
}

TEST(VisitorStoresColleague, PresenceDefaultsToOfflineAndCountsTheOnlineOnes)
{
    DbUiColleagueService facade(nullptr);
    EXPECT_EQ(facade.GetPresenceStatusByID("nobody"), E_PRESENCE_OFFLINE);
    facade.SetPresenceStatus("u1", E_PRESENCE_ONLINE);
    facade.CustomerPresenceChanged("u2", "1", "2");
    EXPECT_EQ(facade.GetPresenceStatusByID("u2"), E_PRESENCE_BUSY);
    // A first value of "0" means offline whatever the second one says.
    facade.CustomerPresenceChanged("u3", "0", "1");
    EXPECT_EQ(facade.GetPresenceStatusByID("u3"), E_PRESENCE_OFFLINE);
    facade.SetPresenceStatus("u4", "leave");
    // Counts everyone who is not offline: u1 online, u2 busy and u4 on leave make 3, while u3 is
    // left out. The answer is text, not a number.
    EXPECT_EQ(facade.GetOnlineColleagueCount(), "3");
}

TEST(VisitorStoresColleague, PresenceValueReachesTheStoredColleagueButTheTextFormDoesNot)
{
    DbUiColleagueService facade(nullptr);
    facade.AddColleagueMember(Colleague("u1", "赵").get());
    facade.CustomerPresenceChanged("u1", "1", "1");
    // Without a factory the lookup gives the service's own object, which is why the same pointer
    // shows the changed status further down. The cast is unchecked, so its type has to fit the
    // type name passed in.
    auto* stored = static_cast<UIContactInfo*>(facade.GetColleagueMemberByID("u1", "UICONTACTINFO", nullptr));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Status(), E_PRESENCE_OFFLINE);
    facade.CustomerPresenceChanged("u1", E_PRESENCE_BUSY);
    EXPECT_EQ(stored->Status(), E_PRESENCE_BUSY);

    // A presence for an unknown id must not create a colleague.
    facade.CustomerPresenceChanged("stranger", E_PRESENCE_ONLINE);
    EXPECT_FALSE(facade.FindColleagueMemberByID("stranger"));
    EXPECT_EQ(facade.GetColleagueCount(), 1);
}

TEST(VisitorStoresColleague, FriendsAreKeptApartFromColleagues)
{
    DbUiColleagueService facade(nullptr);
    facade.AddColleagueMember(Colleague("u1", "赵").get());
    // release() hands the object over to the service, which keeps this very pointer. The QPointer
    // only watches it and turns null once the object is deleted.
    QPointer<UIContactInfo> buddy = Colleague("f1", "朋友").release();
    facade.AddFrieldMember(buddy.data());
    facade.AddFrieldMember(nullptr);

    QMap<QString, UIContactInfo*> friends;
    facade.GetFrieldList("UICONTACTINFO-MEMBERMAP", nullptr, &friends);
    EXPECT_EQ(friends.keys(), QStringList{"f1"});
    EXPECT_EQ(friends.value("f1"), buddy.data());
    QMap<QString, UIContactInfo*> colleagues;
    facade.GetColleagueMemberList("UICONTACTINFO-MEMBERMAP", nullptr, &colleagues);
    EXPECT_EQ(colleagues.keys(), QStringList{"u1"});

    // Clears the colleagues only; the friend survives until ClearFrield, which deletes it at once,
    // with no flush of deferred deletes needed.
    facade.Clear();
    EXPECT_FALSE(facade.HasColleagueList());
    EXPECT_FALSE(buddy.isNull());
    facade.ClearFrield();
    EXPECT_TRUE(buddy.isNull());
}

TEST(VisitorStoresColleague, ColleagueSentAgainIsListedOnceAndFollowsItsDepartment)
{
    DbUiColleagueService facade(nullptr);
    UIContactGroupInfo sales;
    sales.DepartmentId("d1");
    sales.DepartmentName("销售");
    facade.AddColleagueGroup(&sales);
    facade.AddColleagueGroup(nullptr);
    facade.AddColleagueMember(Colleague("u1", "赵").get());
    facade.AddColleagueMember(Colleague("u2", "钱").get());
    // The second u1 replaces the data of the first but keeps its place: the list stays at two
    // members, with the new name at index 0.
    facade.AddColleagueMember(Colleague("u1", "赵老师").get());
    facade.AddColleagueMember(nullptr);

    QList<UIContactInfo*> members;
    facade.GetColleagueMemberListByGroupID("d1", "UICONTACTINFO-LIST", nullptr, &members);
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members.at(0)->Name(), "赵老师");
    EXPECT_EQ(members.at(1)->UserId(), "u2");

    // Sending u2 with another department takes it out of d1, leaving one member there, while the
    // total stays at 2.
    facade.AddColleagueMember(Colleague("u2", "钱", "d2").get());
    members.clear();
    facade.GetColleagueMemberListByGroupID("d1", "UICONTACTINFO-LIST", nullptr, &members);
    EXPECT_EQ(members.size(), 1);
    members.clear();
    facade.GetColleagueMemberListByGroupID("nowhere", "UICONTACTINFO-LIST", nullptr, &members);
    EXPECT_TRUE(members.isEmpty());
    EXPECT_EQ(facade.GetColleagueCount(), 2); // lookups of unknown ids added nothing

    CountingFactory factory;
    auto* group = static_cast<UIContactGroupInfo*>(facade.GetColleagueGroupByID("d1", "UICONTACTGROUPINFO", &factory));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->DepartmentName(), "销售");
    // An object obtained through a factory goes back to that factory under the same type name. The
    // unknown id below answers null, so there is nothing to give back.
    factory.Destroy("UICONTACTGROUPINFO", group);
    EXPECT_EQ(facade.GetColleagueGroupByID("nowhere", "UICONTACTGROUPINFO", &factory), nullptr);
    FlushDeferredDeletes();
}

TEST(VisitorStoresColleague, ContactFilterIsWrittenAndReadBack)
{
    TestSupport::ScopedHome home;
    ASSERT_TRUE(home.IsValid());
    {
        DbUiColleagueService facade(nullptr);
        facade.Init("agent-1");
        // An id without an entry answers true, and asking does not create one: u1 is absent from
        // the file compared below.
        EXPECT_TRUE(facade.IsFilterByUserId("u1"));
        facade.SetFilter("u2", false);
        facade.SetFilter("u3", true);
        facade.SaveContactFilter();
    }
    EXPECT_EQ(TestSupport::ReadAll(ColleagueFilterPath(home, "agent-1")), QByteArray("{\n   \"u2\" : \"0\",\n   \"u3\" : \"1\"\n}\n"));

    DbUiColleagueService facade(nullptr);
    facade.Init("agent-1");
    // Set before loading and absent from the file, so it shows whether loading merges or replaces.
    // Entries from the file are added, with "0" read as false and "1" as true.
    facade.SetFilter("u4", false);
    facade.LoadContactFilter();
    EXPECT_FALSE(facade.IsFilterByUserId("u2"));
    EXPECT_TRUE(facade.IsFilterByUserId("u3"));
    EXPECT_FALSE(facade.IsFilterByUserId("u4")); // kept: the file only adds
    EXPECT_TRUE(facade.IsFilterByUserId("u5"));
}

TEST(VisitorStoresColleague, UnreadableFilterFileChangesNothingAndIsKeptAside)
{
    TestSupport::ScopedHome home;
    ASSERT_TRUE(home.IsValid());
    DbUiColleagueService facade(nullptr);
    facade.Init("agent-1");
    facade.SetFilter("u1", false);
    const QString path = ColleagueFilterPath(home, "agent-1");
    facade.SaveContactFilter(); // makes the agent's folder
    ASSERT_TRUE(TestSupport::WriteAll(path, "{ not json"));
    facade.LoadContactFilter();
    EXPECT_FALSE(facade.IsFilterByUserId("u1"));

    // Saving writes the entries still in memory, here u1 as "0", to a fresh file. By then the
    // unreadable text has to be in the .bad file, byte for byte, instead of being overwritten.
    facade.SaveContactFilter();
    EXPECT_EQ(TestSupport::ReadAll(path + ".bad"), QByteArray("{ not json"));
    EXPECT_EQ(TestSupport::ReadAll(path), QByteArray("{\n   \"u1\" : \"0\"\n}\n"));
}

} // namespace
