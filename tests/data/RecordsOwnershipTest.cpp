/*
 * Checks that records held by pointer are freed exactly once, even where a container holds the
 * same pointer several times. The parameterised cases build containers from a shared pool of
 * counted records, hand them to RecordOwnership and report how many distinct records should be
 * gone and how many stay; the test body compares that with the destructor count. The later tests
 * repeat the idea on real records, counting QObject's destroyed signal where there is one.
 */
#include "ChatInfo.h"
#include "CommInfo.h"
#include "ConstructionData.h"
#include "ContactInfo.h"
#include "RecordOwnership.h"
#include "TrackPage.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"
#include "UICommonWordInfo.h"
#include "UIVisitorCol.h"
#include "UIVisitorInfo.h"

#include <gtest/gtest.h>

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Counts destructor runs, so a record freed twice shows in any build.
struct Counted
{
    explicit Counted(int* runs)
        : m_runs(runs)
    {
    }
    ~Counted() { ++*m_runs; }
    // Belongs to the caller and must outlive the record, since the destructor writes through it.
    int* m_runs;
};

struct FreeCase
{
    // Also becomes the suffix of the test's name, so it must be unique and hold letters, digits or
    // underscores.
    const char* name;
    // Fills a container from the records (some held twice) and frees it by
    // the rule; returns how many distinct records it held and how many stay.
    std::function<void(const std::vector<Counted*>& records, int* distinct, int* kept)> run;
};

// GoogleTest finds this by argument-dependent lookup and prints the name rather than the bytes of
// the struct.
void PrintTo(const FreeCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecordsOwnershipFree : public ::testing::TestWithParam<FreeCase>
{
};

// A case must use the pool from the front, with kept records before freed ones, because the
// clean-up below goes by index. With kept = 2 and distinct = 2, records 0 and 1 are deleted here,
// 2 and 3 are already gone, and 4 to 39 are deleted last.
TEST_P(RecordsOwnershipFree, FreesEachDistinctRecordOnceAndEmptiesTheContainer)
{
    int runs = 0;
    std::vector<Counted*> records;
    for (int i = 0; i < 40; ++i)
        records.push_back(new Counted(&runs));
    int distinct = 0;
    // Stays 0 for cases that leave it alone: their container frees all it held.
    int kept = 0;
    GetParam().run(records, &distinct, &kept);
    // Compared before the kept records are deleted, as their destructors raise the same counter.
    EXPECT_EQ(runs, distinct);
    // What stayed is still whole and freed here once.
    for (int i = 0; i < kept; ++i)
        delete records[std::size_t(i)];
    EXPECT_EQ(runs, distinct + kept);
    for (std::size_t i = std::size_t(distinct + kept); i < records.size(); ++i)
        delete records[i];
}

INSTANTIATE_TEST_SUITE_P(
    Containers, RecordsOwnershipFree,
    ::testing::Values(
        FreeCase{"SmallListHoldingOneTwiceAndANull",
                 [](const std::vector<Counted*>& r, int* distinct, int*) {
                     // Five entries, but r[0] is there twice and null is no record, which leaves
                     // three destructor runs.
                     QList<Counted*> list{r[0], r[1], nullptr, r[0], r[2]};
                     RecordOwnership::DeleteAll(list);
                     EXPECT_TRUE(list.isEmpty());
                     *distinct = 3;
                 }},
        FreeCase{"LargeListHoldingEachTwice",
                 [](const std::vector<Counted*>& r, int* distinct, int*) {
                     QList<Counted*> list;
                     // The two copies of a record end up 30 places apart, so comparing neighbours
                     // alone would miss the repeat.
                     for (int round = 0; round < 2; ++round) {
                         for (int i = 0; i < 30; ++i)
                             list.append(r[std::size_t(i)]);
                     }
                     RecordOwnership::DeleteAll(list);
                     EXPECT_TRUE(list.isEmpty());
                     *distinct = 30;
                 }},
        FreeCase{"MapHoldingOneUnderTwoKeys",
                 [](const std::vector<Counted*>& r, int* distinct, int*) {
                     QMap<QString, Counted*> map{{"a", r[0]}, {"b", r[1]}, {"c", r[0]}, {"d", nullptr}};
                     RecordOwnership::DeleteAll(map);
                     EXPECT_TRUE(map.isEmpty());
                     *distinct = 2;
                 }},
        FreeCase{"Set",
                 [](const std::vector<Counted*>& r, int* distinct, int*) {
                     QSet<Counted*> set{r[0], r[1], r[2], r[3]};
                     RecordOwnership::DeleteAll(set);
                     EXPECT_TRUE(set.isEmpty());
                     *distinct = 4;
                 }},
        FreeCase{"StandardVectorHoldingOneThrice",
                 [](const std::vector<Counted*>& r, int* distinct, int*) {
                     std::vector<Counted*> vector{r[0], r[0], r[1], r[0]};
                     RecordOwnership::DeleteAll(vector);
                     EXPECT_TRUE(vector.empty());
                     *distinct = 2;
                 }},
        FreeCase{"ReplacedListKeepsWhatTheNewOneHolds",
                 // records 0 and 1 move to the new list, 2 and 3 go (3 held twice)
                 [](const std::vector<Counted*>& r, int* distinct, int* kept) {
                     // Order and number of copies differ between the two lists, so membership
                     // alone decides what stays.
                     QList<Counted*> former{r[0], r[2], r[1], r[3], r[3]};
                     const QList<Counted*> now{r[1], r[0], r[0]};
                     RecordOwnership::DeleteAllBut(former, now);
                     EXPECT_TRUE(former.isEmpty());
                     *kept = 2; // records 0 and 1; the first `kept` of the records

                     *distinct = 2;
                 }}),
    [](const ::testing::TestParamInfo<FreeCase>& info) { return std::string(info.param.name); });

// Records that own lists of records: one held twice is freed once. A second
// free would run the destructor twice (counted through QObject's destroyed
// signal) or abort in the allocator.
int Destructions(const QList<QObject*>& objects, const std::function<void()>& freeThem)
{
    int runs = 0;
    std::vector<QMetaObject::Connection> links;
    // Name each object once in the list: a repeated one would get two connections and count two
    // for a single destruction.
    for (QObject* object : objects)
        links.push_back(QObject::connect(object, &QObject::destroyed, [&runs] { ++runs; }));
    // The signal is delivered directly from the destructor, so the count is final on return. The
    // objects must all be gone by then, as the connections write to a local variable.
    freeThem();
    return runs;
}

TEST(RecordsOwnership, AChatHoldingAParticipantTwiceFreesItOnce)
{
    auto* chat = new UIChatInfo;
    auto* user = new UIChatUserInfo;
    user->UserId("v1");
    chat->AddChatUser(user);
    chat->AddChatUser(user);
    // The chat owns its participants, so user is not deleted here and its pointer is dead
    // afterwards.
    EXPECT_EQ(Destructions({user}, [chat] { delete chat; }), 1);
}

TEST(RecordsOwnership, APhraseGroupHoldingAChildTwiceFreesItOnce)
{
    auto* group = new UICommonWordInfo;
    auto* child = new UICommonWordInfo;
    group->ChildList({child, nullptr, child});
    EXPECT_EQ(Destructions({child}, [group] { delete group; }), 1);
}

TEST(RecordsOwnership, TheFactoryFreesAMapHoldingOneVisitorUnderTwoKeysOnce)
{
    ConstructionData factory;
    auto* visitor = new UIVisitorInfo;
    auto* other = new UIVisitorInfo;
    QMap<QString, UIVisitorInfo*> map{{"v1", visitor}, {"v2", other}, {"v3", visitor}};
    // The result is checked inside the lambda because Destructions takes a function that returns
    // nothing.
    EXPECT_EQ(Destructions({visitor, other},
                           [&] { EXPECT_EQ(factory.Destroy("UIVISITORINFO-VISITORMAP", &map), ConstructionData::kOk); }),
              2);
    // The map is a local variable, so Destroy has to empty it and leave the map object itself
    // alone.
    EXPECT_TRUE(map.isEmpty());
}

// Records whose maps are plain values: the allocator (and the sanitizer
// build) sees a second free.
TEST(RecordsOwnership, AVisitPageHeldTwiceIsFreedOnce)
{
    auto* page = new CommInfo;
    page->SetValueByKey("url", "https://www.example.com/");
    auto track = std::make_unique<TrackPage>();
    track->PageList = {page, page, new CommInfo};
    track.reset();
    // Getting this far is the result, as these records offer no count to compare.
    SUCCEED();
}

TEST(RecordsOwnership, AColumnGivenItsOwnItemsBackTwiceKeepsThem)
{
    UIVisitorCol column;
    column.AddItem(CommInfo());
    // This is the column's own record, so the setter below receives an item it already holds.
    CommInfo* held = column.ItemList().at(0);
    held->SetValueByKey("k", "v");
    column.ItemList({held, held, new CommInfo});
    // Both entries of held stay in the list; repeats matter only when freeing.
    ASSERT_EQ(column.ItemList().size(), 3);
    EXPECT_EQ(column.ItemList().at(0)->GetValueByKey("k"), "v");
    // The destructor frees held once.
}

TEST(RecordsOwnership, AChatCopiesOneParticipantPerIdAndFreesEachOnce)
{
    ChatInfo source;
    // Participants are keyed by id, so the second "u1" replaces the first and three additions
    // leave two.
    for (const char* id : {"u1", "u2", "u1"}) {
        CommInfo attributes;
        attributes.SetValueByKey("userId", id);
        attributes.SetValueByKey("userType", "1");
        ContactInfo user;
        user.SetAttrInfo(attributes);
        source.AddUserInfo(user);
    }
    ChatInfo copy(source);
    EXPECT_EQ(copy.GetUserList().size(), 2);
    // The target already holds two participants here, which the assignment has to replace rather
    // than add to.
    copy = source;
    EXPECT_EQ(copy.GetUserList().size(), 2);
    // Different addresses show a deep copy; with a shared pointer both destructors would free the
    // same participant.
    EXPECT_NE(copy.GetUserList().value("u1"), source.GetUserList().value("u1"));
}

} // namespace
