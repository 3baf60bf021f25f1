/*
 * Runs the colleague service through its presence values, group and member lists, sort order and
 * contact filter, with a fresh service wherever a test needs one. Small builders turn plain
 * strings into the node and presence records that the service takes in. Presence is set and read
 * by user id, apart from the member lists, and the sort brings the two together. The filter tests
 * open a ScopedHome first; choices then go from SetFilter through SaveContactFilter into a file
 * whose path depends on the user given to Init, and come back through LoadContactFilter.
 */
#include "ContactFilterFile.h"
#include "ImColleagueService.h"
#include "ImServicesSupport.h"
#include "LogHelper.h"
#include "TestSupport.h"
#include "UtilsHelper.h"

#include <QFile>
#include <QSignalSpy>

#include <algorithm>

#include <gtest/gtest.h>

using ImServicesSupport::FreshService;
using ImServicesSupport::Map;

namespace {

// Fills only the node data. The service finds a member by the "id" entry and groups it by
// "parentId", so a call without groupId puts the member into d1, the department used below.
Colleague Member(const QString& userId, const QString& name, const QString& groupId = "d1")
{
    CTreeNode_Data node;
    node.AddCommInfo({{"id", userId}, {"text", name}, {"parentId", groupId}});
    Colleague colleague;
    colleague.SetTreeNodeData(node);
    return colleague;
}

ColleagueGroup Department(const QString& id)
{
    CTreeNode_Data node;
    node.AddCommInfo({{"id", id}});
    ColleagueGroup group;
    group.SetTreeNodeData(node);
    return group;
}

// Takes status and running state as raw text, so a test can also send values the service does not
// know, such as "9" or an empty text.
Im_UserPresence Presence(const QString& from, const QString& status, const QString& running)
{
    Im_UserPresence presence;
    presence.AddCommInfo({{"from", from}, {"status", status}, {"runningStatus", running}});
    return presence;
}

// Spelled out here instead of asking ContactFilterFile::FilePath, so a changed folder or file name
// there makes the tests that read this path fail.
QString FilterPath(const QString& userId)
{
    return UtilsHelper::GetUserDataDir(userId) + "/contactfilter.conf";
}

struct PresenceCase
{
    const char* status;
    const char* running;
    EPRESENCESTATUS expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PresenceCase. Without it a failing case would be printed as raw bytes instead of its two texts.
void PrintTo(const PresenceCase& c, std::ostream* os)
{
    *os << "status=" << c.status << " running=" << c.running;
}

class ImServicesColleaguePresence : public testing::TestWithParam<PresenceCase>
{
};

} // namespace

// The pair goes in as a presence message and comes out through the lookup by id, which checks both
// the mapping and the storing under "from".
TEST_P(ImServicesColleaguePresence, StatusPairGivesThePresence)
{
    FreshService<ImColleagueService> service(&DbImService::ColleagueService);
    const PresenceCase c = GetParam();
    service->CustomerPresenceChanged(Presence("u1", c.status, c.running));
    EXPECT_EQ(service->GetPresenceStatusByID("u1"), c.expected);
}

// With status "1" the running value chooses between online, busy and leave, and an unknown one
// such as "9" gives offline. With status "0" the running value no longer matters: "0" with "1" is
// offline, although "1" with "1" is online.
INSTANTIATE_TEST_SUITE_P(Pairs, ImServicesColleaguePresence,
                         testing::Values(PresenceCase{"1", "1", E_PRESENCE_ONLINE},
                                         PresenceCase{"1", "2", E_PRESENCE_BUSY},
                                         PresenceCase{"1", "3", E_PRESENCE_LEAVE},
                                         PresenceCase{"1", "9", E_PRESENCE_OFFLINE},
                                         PresenceCase{"0", "1", E_PRESENCE_OFFLINE},
                                         PresenceCase{"", "", E_PRESENCE_OFFLINE}));

// Adding never merges: four adds give four members, two of them with the id u1, and the lookup by
// id stops at the one added earlier.
TEST(ImServicesColleague, TreeListsKeepDuplicatesAndFindTheFirst)
{
    FreshService<ImColleagueService> service(&DbImService::ColleagueService);
    service->AddColleagueGroup(Department("d1"));
    service->AddColleagueMember(Member("u1", "first"));
    service->AddColleagueMember(Member("u2", "other", "d2"));
    service->AddColleagueMember(Member("u1", "second"));
    service->AddColleagueMember(Colleague()); // no node data: never found by id

    EXPECT_EQ(service->GetColleagueGroupList().size(), 1);
    EXPECT_EQ(service->GetColleagueMemberList().size(), 4);
    // Only the two u1 entries count here: u2 belongs to d2, and the member without node data
    // belongs to no group.
    EXPECT_EQ(service->GetColleagueMemberListByGroupID("d1").size(), 2);
    // An ASSERT, because the next check dereferences the result.
    ASSERT_NE(service->GetColleagueMemberByID("u1"), nullptr);
    EXPECT_EQ(service->GetColleagueMemberByID("u1")->GetDisplayName(), "first");
    // The member without node data is still in the list at this point, so an empty id must not be
    // taken as a match for it.
    EXPECT_EQ(service->GetColleagueMemberByID(""), nullptr);

    service->Clear();
    EXPECT_TRUE(service->GetColleagueMemberList().isEmpty());
    EXPECT_TRUE(service->GetColleagueGroupList().isEmpty());
}

// Online, busy and leave all count as online, so a, b and c give "3", while d and e are stored as
// offline and add nothing. The count is returned as text.
TEST(ImServicesColleague, OnlineCountAndPresenceTexts)
{
    FreshService<ImColleagueService> service(&DbImService::ColleagueService);
    service->SetPresenceStatus("a", QString("online"));
    // Keep this spelling: it is the text that the service reads as busy, as the check on b shows.
    service->SetPresenceStatus("b", QString("buzy"));
    service->SetPresenceStatus("c", QString("leave"));
    service->SetPresenceStatus("d", QString("busy")); // not the server's word: offline
    service->SetPresenceStatus("e", E_PRESENCE_OFFLINE);

    EXPECT_EQ(service->GetOnlineColleagueCount(), "3");
    EXPECT_EQ(service->GetPresenceStatusByID("b"), E_PRESENCE_BUSY);
    EXPECT_EQ(service->GetPresenceStatusByID("d"), E_PRESENCE_OFFLINE);
    // An id that was never set reads as offline, not as E_PRESENCE_NONE.
    EXPECT_EQ(service->GetPresenceStatusByID("unknown"), E_PRESENCE_OFFLINE);
}

// Presence decides before the name: "a-offline" would be first by name yet ends last. Only on1 and
// on2 share a presence, so there the name decides and "m-online" comes before "z-online", against
// the order in which they were added.
TEST(ImServicesColleague, SortsOnlineBusyLeaveOfflineThenByName)
{
    FreshService<ImColleagueService> service(&DbImService::ColleagueService);
    QList<Colleague*> members;
    const auto add = [&](const QString& id, const QString& name, EPRESENCESTATUS presence) {
        service->AddColleagueMember(Member(id, name));
        service->SetPresenceStatus(id, presence);
    };
    add("off", "a-offline", E_PRESENCE_OFFLINE);
    add("leave", "b-leave", E_PRESENCE_LEAVE);
    add("on2", "z-online", E_PRESENCE_ONLINE);
    add("busy", "c-busy", E_PRESENCE_BUSY);
    add("on1", "m-online", E_PRESENCE_ONLINE);
    // A local list of pointers: sorting it leaves the order inside the service as it was.
    members = service->GetColleagueMemberList();

    // std::sort needs a strict weak ordering, so IsCompareMember has to answer false for two
    // members that rank the same.
    std::sort(members.begin(), members.end(),
              [&](Colleague* a, Colleague* b) { return service->IsCompareMember(a, b); });
    QStringList order;
    for (const Colleague* member : members)
        order << member->GetUserId();
    EXPECT_EQ(order, QStringList({"on1", "on2", "busy", "leave", "off"}));
}

TEST(ImServicesColleague, PresenceOutsideTheKnownValuesIsLoggedAndNeverLess)
{
    FreshService<ImColleagueService> service(&DbImService::ColleagueService);
    service->AddColleagueMember(Member("x", "x"));
    service->AddColleagueMember(Member("y", "y"));
    service->SetPresenceStatus("x", E_PRESENCE_NONE);
    service->SetPresenceStatus("y", E_PRESENCE_OFFLINE);
    const QList<Colleague*> members = service->GetColleagueMemberList();

    // Created after the setup, so the count below covers the comparison alone.
    QSignalSpy log(LogHelper::GetInstance(), &LogHelper::S_MsgLogSend);
    EXPECT_FALSE(service->IsCompareMember(members.at(0), members.at(1)));
    ASSERT_EQ(log.count(), 1);
    EXPECT_TRUE(log.first().at(0).toString().contains(QString::fromUtf8("客服状态错误！")));
    // Leave sorts before a presence outside the known values.
    service->SetPresenceStatus("y", E_PRESENCE_LEAVE);
    // x still holds E_PRESENCE_NONE; only y has changed since the first comparison, and now y is
    // the left operand.
    EXPECT_TRUE(service->IsCompareMember(members.at(1), members.at(0)));
}

// Asking about a colleague enters nothing: the file holds the agent's own
// choices, as the views' colleague store writes it.
TEST(ImServicesColleagueFilter, NewIdIsShownWithoutBeingEntered)
{
    // Declared before the service and so destroyed after it.
    TestSupport::ScopedHome home;
    FreshService<ImColleagueService> service(&DbImService::ColleagueService);
    service->Init("agent1");
    // An unknown id is shown by default. The file compared below names u1 alone, which proves that
    // this question left no entry for u2.
    EXPECT_TRUE(service->IsFilterByUserId("u2"));
    service->SetFilter("u1", false);
    service->SaveContactFilter();

    // A false choice is written as the text "0". The comparison is byte for byte, so the
    // three-space indent and the final newline are part of what is checked.
    EXPECT_EQ(TestSupport::ReadAll(FilterPath("agent1")), QByteArray("{\n   \"u1\" : \"0\"\n}\n"));

    // Read back into a cleared service: the same choices.
    service->Clear();
    service->Init("agent1");
    service->SetFilter("u3", false); // entries the file does not name stay
    service->LoadContactFilter();
    // A cleared service would answer true for an id it does not know, as it does for u2, so false
    // can only have come from the file.
    EXPECT_FALSE(service->IsFilterByUserId("u1"));
    EXPECT_TRUE(service->IsFilterByUserId("u2"));
    EXPECT_FALSE(service->IsFilterByUserId("u3"));
}

// Saving without any choice still writes a file, holding the JSON value null, and loading that
// file leaves the map empty.
TEST(ImServicesColleagueFilter, EmptyMapWritesNullAndLoadsAsNothing)
{
    TestSupport::ScopedHome home;
    FreshService<ImColleagueService> service(&DbImService::ColleagueService);
    service->Init("agent1");
    service->SaveContactFilter();
    EXPECT_EQ(TestSupport::ReadAll(FilterPath("agent1")), QByteArray("null\n"));

    QMap<QString, bool> filter;
    ContactFilterFile::Load("agent1", filter);
    EXPECT_TRUE(filter.isEmpty());
}

// Ten members go in and seven entries come out. The number 1, true and "1" read as shown; "0",
// false, 2 and "shown" read as hidden; the list, the object and null make no entry.
TEST(ImServicesColleagueFilter, MemberValuesReadAsShownOnlyWhenTheyReadAsOne)
{
    TestSupport::ScopedHome home;
    ASSERT_TRUE(TestSupport::WriteAll(
        FilterPath("agent1"),
        R"({"num":1,"yes":true,"text":"1","zero":"0","no":false,"two":2,"word":"shown","list":[1],"obj":{},"nil":null})"));
    QMap<QString, bool> filter;
    ContactFilterFile::Load("agent1", filter);

    // Comparing whole maps also proves that "list", "obj" and "nil" are absent, which single
    // lookups could not tell from a stored false.
    const QMap<QString, bool> expected{{"num", true},  {"yes", true}, {"text", true}, {"zero", false},
                                       {"no", false},  {"two", false}, {"word", false}};
    EXPECT_EQ(filter, expected);
}

// The text breaks off after its first member, so it is not valid JSON and even the readable u1 is
// not taken from it. Saving then moves the old bytes to the ".bad" name and writes only what is in
// memory.
TEST(ImServicesColleagueFilter, BrokenFileChangesNothingAndIsKeptAsideBeforeItIsReplaced)
{
    TestSupport::ScopedHome home;
    const QString path = FilterPath("agent1");
    ASSERT_TRUE(TestSupport::WriteAll(path, "{\"u1\" : \"0\", "));

    FreshService<ImColleagueService> service(&DbImService::ColleagueService);
    service->Init("agent1");
    // The opposite of the "0" in the broken file, so a partial read would turn the answer below to
    // false.
    service->SetFilter("u1", true);
    service->LoadContactFilter();
    EXPECT_TRUE(service->IsFilterByUserId("u1"));
    EXPECT_EQ(TestSupport::ReadAll(path), QByteArray("{\"u1\" : \"0\", ")); // loading never writes

    service->SaveContactFilter();
    EXPECT_EQ(TestSupport::ReadAll(path + ".bad"), QByteArray("{\"u1\" : \"0\", "));
    EXPECT_EQ(TestSupport::ReadAll(path), QByteArray("{\n   \"u1\" : \"1\"\n}\n"));
}

// Init is not called, so the user is empty and the file lies directly in the application's data
// folder, with no user folder in between.
TEST(ImServicesColleagueFilter, WithoutUserTheFileLiesInTheDataFolder)
{
    TestSupport::ScopedHome home;
    FreshService<ImColleagueService> service(&DbImService::ColleagueService);
    service->SetFilter("u1", false);
    service->SaveContactFilter();
    EXPECT_EQ(ContactFilterFile::FilePath(QString()), UtilsHelper::GetAppDataDir() + "/contactfilter.conf");
    EXPECT_TRUE(QFile::exists(UtilsHelper::GetAppDataDir() + "/contactfilter.conf"));
}
