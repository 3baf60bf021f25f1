/*
 * Drives the visitor store through its facade and compares what it announces with what it holds. A
 * batch runs from ClearNew through AddVisitorInfo to AddVisitorInfoEnd; new and changed visitors
 * are announced as they are added, and those missing from it at its end. SendBatch plays such a
 * batch from small seeds, and VisitorAnnouncements records the signals in order. Further tests
 * cover changes outside a batch, ids set aside, cards, ownership of copies, and calls from
 * receivers or another thread.
 */
#include "DbUiVisitorService.h"
#include "DbUiVisitorServiceImpl.h"
#include "StoresTestSupport.h"
#include "UICardInfo.h"
#include "UIVisitorInfo.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace StoresTest;

namespace {

// The defaults let a test name just the fields that matter to it; two seeds with the same vid and
// no other change describe an unchanged visitor.
struct VisitorSeed
{
    QString vid;
    QString name = QStringLiteral("访客");
    QString os = QStringLiteral("Linux");
    EVISITORSTATUS status = E_VISITOR_STATUS_BROWSE;
};

VisitorSeed V(const QString& vid)
{
    VisitorSeed seed;
    seed.vid = vid;
    return seed;
}

VisitorSeed Named(const QString& vid, const QString& name)
{
    VisitorSeed seed = V(vid);
    seed.name = name;
    return seed;
}

// A visitor as the server describes it: its static id differs from its view id.
std::unique_ptr<UIVisitorInfo> MakeVisitor(const VisitorSeed& seed)
{
    auto visitor = std::make_unique<UIVisitorInfo>();
    visitor->Vid(seed.vid);
    visitor->StaticId(QStringLiteral("static-") + seed.vid);
    visitor->ChatUrl(QStringLiteral("https://www.example.com/%1").arg(seed.vid));
    visitor->VisitorName(seed.name);
    visitor->Os(seed.os);
    visitor->VisitorStatus(seed.status);
    visitor->Ip(QStringLiteral("10.0.0.1"));
    return visitor;
}

// Plays one whole batch. ClearNew has to come first and AddVisitorInfoEnd last, since the end is
// where visitors absent from the batch leave. Each visitor built here dies with its statement, so
// the store has to keep a copy of its own.
void SendBatch(DbUiVisitorService& facade, const QList<VisitorSeed>& seeds)
{
    facade.ClearNew();
    for (const VisitorSeed& seed : seeds)
        facade.AddVisitorInfo(*MakeVisitor(seed));
    facade.AddVisitorInfoEnd();
}

// What the facade announced, as "add:v1", "update:v1", "del:v1".
class VisitorAnnouncements
{
public:
    // The connections hang on m_context and end with it, which matters because the lambdas capture
    // this. When the facade emits on the thread that built this object, the slots run at once, so
    // the list is complete as soon as the facade call returns.
    explicit VisitorAnnouncements(DbUiVisitorService& facade)
    {
        DbUiVisitorSignal* signal = facade.Signal();
        QObject::connect(signal, &DbUiVisitorSignal::S_AddVisitor, &m_context,
                         [this](UIVisitorInfo info) { m_seen << QStringLiteral("add:") + info.Vid(); });
        QObject::connect(signal, &DbUiVisitorSignal::S_UpdateVisitor, &m_context,
                         [this](UIVisitorInfo info) { m_seen << QStringLiteral("update:") + info.Vid(); });
        QObject::connect(signal, &DbUiVisitorSignal::S_DelVisitor, &m_context,
                         [this](QString vid) { m_seen << QStringLiteral("del:") + vid; });
    }
    // Empties the list as it answers, so each check sees just what was announced since the last
    // call.
    QStringList Take()
    {
        QStringList seen = m_seen;
        m_seen.clear();
        return seen;
    }

private:
    QObject m_context;
    QStringList m_seen;
};

struct VisitorBatchCase
{
    // Becomes part of the test's name, so it may hold letters and digits but no spaces, and must
    // be unique in the table.
    const char* name;
    QList<VisitorSeed> previous; // empty: the first batch after start-up
    QList<VisitorSeed> batch;
    // Compared as a list, so the order of the announcements counts as well.
    QStringList expected;
};

// GoogleTest finds this by argument type and prints the case's name in its messages, in place of
// the raw bytes of the struct.
void PrintTo(const VisitorBatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class VisitorStoresBatch : public ::testing::TestWithParam<VisitorBatchCase>
{
};

TEST_P(VisitorStoresBatch, AnnouncesOnlyRealChanges)
{
    const VisitorBatchCase& c = GetParam();
    DbUiVisitorService facade(nullptr);
    if (!c.previous.isEmpty())
        SendBatch(facade, c.previous);
    // Attached after the earlier batch, so the additions of that batch are not among the recorded
    // announcements.
    VisitorAnnouncements seen(facade);
    SendBatch(facade, c.batch);
    EXPECT_EQ(seen.Take(), c.expected);

    QMap<QString, UIVisitorInfo*> stored;
    facade.GetCurrentVisitorInfo(QStringLiteral("UIVISITORINFO"), nullptr, &stored);
    // The store holds as many visitors as the last batch: those who left are gone and those who
    // stayed are not doubled.
    EXPECT_EQ(stored.size(), c.batch.size());
    FlushDeferredDeletes();
}

// Each row gives the earlier batch, the new batch and the expected announcements. In
// ArrivalAndDeparture v1 is followed by v2: v2 is announced while the batch is being added, v1
// when it ends, hence "add:v2" before "del:v1".
INSTANTIATE_TEST_SUITE_P(
    Table, VisitorStoresBatch,
    ::testing::Values(
        VisitorBatchCase{"FirstBatchAddsEveryVisitor", {}, {V("v1"), V("v2")}, {"add:v1", "add:v2"}},
        VisitorBatchCase{"UnchangedBatchEmitsNothing", {V("v1"), V("v2")}, {V("v1"), V("v2")}, {}},
        VisitorBatchCase{"OtherFieldsAndStatusAreNoChange",
                  {V("v1")},
                  {[] {
                      // Operating system and status do not count as a change, so this batch stays
                      // silent although both differ.
                      VisitorSeed s = V("v1");
                      s.os = "Windows";
                      s.status = E_VISITOR_STATUS_CHAT;
                      return s;
                  }()},
                  {}},
        VisitorBatchCase{"ChangedNameUpdates", {V("v1"), V("v2")}, {Named("v1", "王先生"), V("v2")}, {"update:v1"}},
        VisitorBatchCase{"DepartedVisitorIsRemoved", {V("v1"), V("v2")}, {V("v1")}, {"del:v2"}},
        VisitorBatchCase{"ArrivalAndDeparture", {V("v1")}, {V("v2")}, {"add:v2", "del:v1"}},
        VisitorBatchCase{"EmptyBatchRemovesEveryone", {V("v1"), V("v2")}, {}, {"del:v1", "del:v2"}}),
    [](const ::testing::TestParamInfo<VisitorBatchCase>& info) { return std::string(info.param.name); });

TEST(VisitorStoresVisitor, DepartedVisitorIsRemovedOnce)
{
    DbUiVisitorService facade(nullptr);
    VisitorAnnouncements seen(facade);
    SendBatch(facade, {V("v1"), V("v2")});
    seen.Take();
    SendBatch(facade, {V("v1")});
    EXPECT_EQ(seen.Take(), QStringList{"del:v2"});
    // The same batch again: v2 is missing from it too, but has already been announced as gone, so
    // nothing may follow.
    SendBatch(facade, {V("v1")});
    EXPECT_EQ(seen.Take(), QStringList{});
}

// Over a shift visitors come and go by the thousand: the store keeps
// nothing of one who left, its status included; those present keep theirs.
TEST(VisitorStoresVisitor, DepartedVisitorsLeaveNothingBehind)
{
    DbUiVisitorService facade(nullptr);
    for (int n = 0; n < 50; ++n) {
        const QString vid = QStringLiteral("p%1").arg(n);
        facade.AddVisitorInfo(*MakeVisitor(V(vid)));
        facade.SetVMStatus(vid, E_VISITOR_STATUS_CHAT);
    }
    // The even numbers leave, which is 25 of 50. The loop below then expects no status and no
    // record for them, and the chat status and a record for the odd ones.
    for (int n = 0; n < 50; n += 2)
        facade.RemoveVisitorInfoByVid(QStringLiteral("p%1").arg(n));
    EXPECT_EQ(facade.GetVisitorInfoCount(), 25);
    for (int n = 0; n < 50; ++n) {
        const QString vid = QStringLiteral("p%1").arg(n);
        const bool left = n % 2 == 0;
        EXPECT_EQ(facade.GetVMStatus(vid), left ? E_VISITOR_STATUS_NONE : E_VISITOR_STATUS_CHAT) << qPrintable(vid);
        // Without a factory the lookup answers the store's own record.
        EXPECT_EQ(facade.GetVisitorInfoById(vid, "UIVISITORINFO", nullptr) == nullptr, left) << qPrintable(vid);
    }
    FlushDeferredDeletes();
}

TEST(VisitorStoresVisitor, BatchKeepsTheRecordOfAnUnchangedVisitorAndRefreshesTheOthers)
{
    DbUiVisitorService facade(nullptr);
    SendBatch(facade, {V("v1"), V("v2")});
    // Kept to compare addresses: an unchanged visitor must keep its very object over the next
    // batch, so pointers to it stay valid.
    auto* v1 = static_cast<UIVisitorInfo*>(facade.GetVisitorInfoById(QStringLiteral("v1"), QString(), nullptr));
    VisitorSeed moved = V("v2");
    moved.os = QStringLiteral("Windows");
    moved.status = E_VISITOR_STATUS_CHAT;
    SendBatch(facade, {V("v1"), moved});
    EXPECT_EQ(facade.GetVisitorInfoById(QStringLiteral("v1"), QString(), nullptr), v1);
    auto* v2 = static_cast<UIVisitorInfo*>(facade.GetVisitorInfoById(QStringLiteral("v2"), QString(), nullptr));
    ASSERT_NE(v2, nullptr);
    // Neither field would be announced, yet the stored record has to show the new values; silence
    // does not mean that the data was skipped.
    EXPECT_EQ(v2->Os(), QStringLiteral("Windows"));
    EXPECT_EQ(v2->VisitorStatus(), E_VISITOR_STATUS_CHAT);
    FlushDeferredDeletes();
}

TEST(VisitorStoresVisitor, VisitorWhoLeftAndCameBackOutsideABatchIsAnnouncedAsNew)
{
    DbUiVisitorService facade(nullptr);
    SendBatch(facade, {V("v1")});
    // The second, equal batch makes v1 a visitor already known from an earlier batch. If the
    // removal left a trace of that, the identical data added below could pass for unchanged and
    // "add:v1" would be missing.
    SendBatch(facade, {V("v1")});
    VisitorAnnouncements seen(facade);
    facade.RemoveVisitorInfoByVid(QStringLiteral("v1"));
    facade.AddVisitorInfo(*MakeVisitor(V("v1")));
    EXPECT_EQ(seen.Take(), (QStringList{"del:v1", "add:v1"}));
    FlushDeferredDeletes();
}

TEST(VisitorStoresVisitor, VisitorRemovedDuringABatchIsNotAnnouncedAgainAtItsEnd)
{
    DbUiVisitorService facade(nullptr);
    VisitorAnnouncements seen(facade);
    SendBatch(facade, {V("v1"), V("v2")});
    seen.Take();
    facade.ClearNew();
    facade.AddVisitorInfo(*MakeVisitor(V("v1")));
    const auto v3 = MakeVisitor(V("v3"));
    facade.MergerVisitorInfoList(QList<UIVisitorInfo*>{v3.get()}); // v1 leaves here
    facade.AddVisitorInfoEnd();
    // v1 was in the open batch and is announced once, when the merged list lacks it. The end of
    // the batch must not repeat that; the last announcement is for v2, which the batch did not
    // hold.
    EXPECT_EQ(seen.Take(), (QStringList{"del:v1", "add:v3", "del:v2"}));
    FlushDeferredDeletes();
}

// The server may start a batch again before ending one: visitors of the
// unfinished batch keep their records, and those neither batch holds leave.
TEST(VisitorStoresVisitor, BatchStartedAgainBeforeItsEndKeepsRecordsAndAnnouncesDepartures)
{
    DbUiVisitorService facade(nullptr);
    VisitorAnnouncements seen(facade);
    SendBatch(facade, {V("v1"), V("v2"), V("v3")});
    seen.Take();
    auto* v1 = static_cast<UIVisitorInfo*>(facade.GetVisitorInfoById(QStringLiteral("v1"), QString(), nullptr));
    facade.ClearNew();
    facade.AddVisitorInfo(*MakeVisitor(V("v1")));
    facade.AddVisitorInfo(*MakeVisitor(Named("v2", QStringLiteral("王先生"))));
    EXPECT_EQ(seen.Take(), QStringList{"update:v2"});
    // Opens a second batch while the first is unfinished. v2 was in the first one, but the batch
    // that ends holds v1 alone, so v2 leaves together with v3.
    facade.ClearNew();
    facade.AddVisitorInfo(*MakeVisitor(V("v1")));
    facade.AddVisitorInfoEnd();
    EXPECT_EQ(seen.Take(), (QStringList{"del:v2", "del:v3"}));
    EXPECT_EQ(facade.GetVisitorInfoById(QStringLiteral("v1"), QString(), nullptr), v1);
    EXPECT_EQ(facade.GetVisitorInfoCount(), 1);
    FlushDeferredDeletes();
}

TEST(VisitorStoresVisitor, UpdateOfAStoredVisitorEmitsOneUpdate)
{
    DbUiVisitorService facade(nullptr);
    SendBatch(facade, {V("v1")});
    VisitorAnnouncements seen(facade);
    // A single update, outside a batch: the changed name gives one announcement, and the stored
    // record carries the new name.
    facade.UpdateVisitorInfo(*MakeVisitor(Named("v1", "李女士")));
    EXPECT_EQ(seen.Take(), QStringList{"update:v1"});
    auto* stored = static_cast<UIVisitorInfo*>(facade.GetVisitorInfoById("v1", "UIVISITORINFO", nullptr));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->VisitorName(), "李女士");
    FlushDeferredDeletes();
}

TEST(VisitorStoresVisitor, MergeRemovesMissingAndAddsNewLeavingStoredOnesAlone)
{
    DbUiVisitorService facade(nullptr);
    SendBatch(facade, {V("v1"), V("v2")});
    VisitorAnnouncements seen(facade);
    const auto v1Changed = MakeVisitor(Named("v1", "changed"));
    const auto v3 = MakeVisitor(V("v3"));
    // The list stays the caller's, whose unique_ptrs free the visitors, so the store may not keep
    // these pointers. Null is skipped. v1 is already stored and keeps its old name; unlike
    // UpdateVisitorInfo, the merge does not refresh it.
    facade.MergerVisitorInfoList(QList<UIVisitorInfo*>{v1Changed.get(), nullptr, v3.get()});
    EXPECT_EQ(seen.Take(), (QStringList{"del:v2", "add:v3"}));
    auto* v1 = static_cast<UIVisitorInfo*>(facade.GetVisitorInfoById("v1", "UIVISITORINFO", nullptr));
    ASSERT_NE(v1, nullptr);
    EXPECT_EQ(v1->VisitorName(), "访客");
    FlushDeferredDeletes();
}

TEST(VisitorStoresVisitor, TemporaryAndDeletedVisitors)
{
    DbUiVisitorService facade(nullptr);
    SendBatch(facade, {V("v1"), V("v2"), V("v3")});
    EXPECT_EQ(facade.GetVMStatus("never-seen"), E_VISITOR_STATUS_NONE);

    VisitorAnnouncements seen(facade);
    // The repeated id is kept once. Of three visitors v1 is now set aside and v2 deleted, which
    // leaves a count of 1 for v3.
    facade.AddTempIdList({"v1", "v1"});
    facade.AddDeleteIdList({"v2"});
    EXPECT_EQ(seen.Take(), QStringList{}); // deletion by list is silent
    EXPECT_EQ(facade.GetVisitorInfoCount(), 1);
    EXPECT_EQ(facade.TempIdList(), QStringList{"v1"});
    EXPECT_EQ(facade.DeleteIdList(), QStringList{"v2"});
    EXPECT_EQ(facade.GetVMStatus("v1"), E_VISITOR_STATUS_OTHER4);
    EXPECT_EQ(facade.GetVisitorInfoById("v2", "UIVISITORINFO", nullptr), nullptr);

    // Releasing v1 makes it count again: v1 and v3 give 2.
    facade.RemoveLeaveVisitorByID("v1");
    EXPECT_TRUE(facade.TempIdList().isEmpty());
    EXPECT_EQ(facade.GetVisitorInfoCount(), 2);
    FlushDeferredDeletes();
}

// The count is kept as visitors come and go; each step checks it against
// the visitors the store holds minus those set aside.
TEST(VisitorStoresVisitor, CountFollowsArrivalsDeparturesReturnsAndResets)
{
    DbUiVisitorService facade(nullptr);
    auto expectCount = [&facade](int expected, const char* step) {
        // Adds the step's name to a failure message, since all steps share the same two checks.
        SCOPED_TRACE(step);
        QMap<QString, UIVisitorInfo*> current;
        facade.GetCurrentVisitorInfo("UIVISITORINFO-VISITORMAP", nullptr, &current);
        int shown = 0;
        // Counts afresh from the store's map: a visitor on either id list adds 0, and one on both
        // lists is still left out just once.
        for (const QString& vid : current.keys())
            shown += facade.TempIdList().contains(vid) || facade.DeleteIdList().contains(vid) ? 0 : 1;
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(facade.GetVisitorInfoCount(), expected);
    };
    SendBatch(facade, {V("v1"), V("v2"), V("v3")});
    expectCount(3, "arrivals");
    SendBatch(facade, {V("v1"), V("v3"), V("v4")});
    expectCount(3, "one left, one came");
    // v9 is not stored, so it must not lower the count: 3 becomes 2, not 1.
    facade.AddTempIdList({"v1", "v9"});
    expectCount(2, "set aside, one of them unknown");
    // v1 was set aside before and must not be subtracted twice. With v3 gone as well, v4 alone is
    // counted.
    facade.AddDeleteIdList({"v1", "v3"});
    expectCount(1, "deleted, one of them already set aside");
    // The ids outlive the batch: v1, v3 and v9 arrive but are still on the lists, so the count
    // stays at v4.
    SendBatch(facade, {V("v1"), V("v3"), V("v4"), V("v9")});
    expectCount(1, "set-aside visitors come back in a batch");
    // v3 is in the store again since the last batch, so releasing its id makes it count at once,
    // next to v4.
    facade.RemoveLeaveVisitorByID("v3");
    expectCount(2, "a deleted id released");
    facade.RemoveVisitorInfoByVid("v4");
    expectCount(1, "departure");
    // An update for a visitor who is not stored adds it, so v4 is back beside v3.
    facade.UpdateVisitorInfo(*MakeVisitor(V("v4")));
    expectCount(2, "return by update");
    // v3 and v4 are missing from the list and leave, v1 is still set aside, and v5 is new: the
    // count is 1. The temporary visitors live until the end of this statement, long enough for the
    // call.
    facade.MergerVisitorInfoList(QList<UIVisitorInfo*>{MakeVisitor(V("v1")).get(), MakeVisitor(V("v5")).get()});
    expectCount(1, "merged list");
    facade.Clear();
    expectCount(0, "reset");
    // Both ids are released so that the last batch is counted in full, whatever the reset did with
    // the lists.
    facade.RemoveLeaveVisitorByID("v1");
    facade.RemoveLeaveVisitorByID("v9");
    SendBatch(facade, {V("v1"), V("v9")});
    expectCount(2, "after the reset, ids released");
    FlushDeferredDeletes();
}

TEST(VisitorStoresVisitor, CardsAreAttachedAsCopiesThatFollowTheStoredCard)
{
    DbUiVisitorService facade(nullptr);
    SendBatch(facade, {V("v1")});
    auto* stored = static_cast<UIVisitorInfo*>(facade.GetVisitorInfoById("v1", "UIVISITORINFO", nullptr));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->CardInfo(), nullptr);

    auto* card = new UICardInfo;
    // The card finds its visitor by static id, "static-v1", not by the view id "v1".
    card->VisitorStaticId("static-v1");
    card->Name("张三");
    facade.UpdateVisitorCard(card);
    // Read again after the card was stored. The visitor carries a copy of it, so the address
    // differs while the name agrees.
    stored = static_cast<UIVisitorInfo*>(facade.GetVisitorInfoById("v1", "UIVISITORINFO", nullptr));
    ASSERT_NE(stored->CardInfo(), nullptr);
    EXPECT_NE(stored->CardInfo(), card);
    EXPECT_EQ(stored->CardInfo()->Name(), "张三");

    auto* newer = new UICardInfo;
    newer->VisitorStaticId("static-v1");
    newer->Name("张三丰");
    facade.UpdateVisitorCard(newer);
    // The later card for the same static id takes the place of the first, and the store answers
    // with the very object it was given.
    EXPECT_EQ(facade.GetVisitorCardByUserId("static-v1", "UICARDINFO", nullptr), newer);

    CountingFactory factory;
    QList<UIVisitorInfo*> copies;
    // This lookup hands out copies, so without a factory it fails with -1 and leaves the list
    // empty.
    EXPECT_EQ(facade.GetVisitorInfoByUserId("static-v1", "UIVISITORINFO-LIST", nullptr, &copies), -1);
    EXPECT_TRUE(copies.isEmpty());
    EXPECT_EQ(facade.GetVisitorInfoByUserId("static-v1", "UIVISITORINFO-LIST", &factory, &copies), 0);
    ASSERT_EQ(copies.size(), 1);
    ASSERT_NE(copies.at(0)->CardInfo(), nullptr);
    // The name comes from the newer card, so the visitor's copy was renewed when the stored card
    // was replaced.
    EXPECT_EQ(copies.at(0)->CardInfo()->Name(), "张三丰");
    factory.Destroy("UIVISITORINFO-LIST", &copies);

    facade.Clear();
    EXPECT_EQ(facade.GetVisitorCardByUserId("static-v1", "UICARDINFO", nullptr), nullptr);
    FlushDeferredDeletes();
}

TEST(VisitorStoresVisitor, CopiesBelongToTheCallerAndLookupsOfUnknownIdsAddNothing)
{
    DbUiVisitorService facade(nullptr);
    SendBatch(facade, {V("v1")});
    CountingFactory factory;
    EXPECT_EQ(facade.GetVisitorInfoById("nobody", "UIVISITORINFO", &factory), nullptr);
    // The factory was not asked for an object, so a failed lookup leaves nothing for the caller to
    // destroy.
    EXPECT_EQ(factory.creates, 0);

    auto* copy = static_cast<UIVisitorInfo*>(facade.GetVisitorInfoById("v1", "UIVISITORINFO", &factory));
    ASSERT_NE(copy, nullptr);
    // Changes the caller's copy; the stored record must keep its name.
    copy->VisitorName("the caller's own");
    auto* own = static_cast<UIVisitorInfo*>(facade.GetVisitorInfoById("v1", "UIVISITORINFO", nullptr));
    EXPECT_EQ(own->VisitorName(), "访客");
    factory.Destroy("UIVISITORINFO", copy);

    EXPECT_EQ(facade.GetVisitorType("nobody"), "");
    // Setting a type for an unknown visitor must not create one; the key list at the end of the
    // test holds just "v1".
    facade.SetVisitorType("nobody", "vip");
    facade.SetVisitorType("v1", "vip");
    EXPECT_EQ(facade.GetVisitorType("v1"), "vip");
    QMap<QString, UIVisitorInfo*> current;
    facade.GetCurrentVisitorInfo("UIVISITORINFO-VISITORMAP", nullptr, &current);
    EXPECT_EQ(current.keys(), QStringList{"v1"});
}

TEST(VisitorStoresVisitor, ReceiverMayCallBackIntoTheFacade)
{
    DbUiVisitorService facade(nullptr);
    // -1 cannot be a count, so it would show that the receiver was not called.
    int countSeen = -1;
    QObject context;
    // With a direct connection the receiver runs inside the emit. A non-recursive lock held by the
    // store at that moment would block this call for good. The count of 1 also shows that the
    // visitor is stored before it is announced.
    QObject::connect(
        facade.Signal(), &DbUiVisitorSignal::S_AddVisitor, &context,
        [&](UIVisitorInfo) { countSeen = facade.GetVisitorInfoCount(); }, Qt::DirectConnection);
    SendBatch(facade, {V("v1")});
    EXPECT_EQ(countSeen, 1);
}

// The protocol library stores from its own thread, which may end; the
// records still go when the store releases them.
TEST(VisitorStoresVisitor, RecordsStoredFromAnotherThreadAreFreedByTheStoresThread)
{
    DbUiVisitorService facade(nullptr);
    std::unique_ptr<QThread> worker(QThread::create([&] {
        SendBatch(facade, {V("v1")});
        auto* card = new UICardInfo;
        card->VisitorStaticId("static-v1");
        facade.UpdateVisitorCard(card);
    }));
    worker->start();
    worker->wait();
    // The thread object is gone before the records are examined, so nothing below can depend on
    // its event loop.
    worker.reset();

    QPointer<UIVisitorInfo> stored =
        static_cast<UIVisitorInfo*>(facade.GetVisitorInfoById("v1", "UIVISITORINFO", nullptr));
    ASSERT_FALSE(stored.isNull());
    // Deferred deletion runs in the thread a QObject belongs to. Records left with the finished
    // worker would not be freed by the flush below, so they must belong to this thread.
    EXPECT_EQ(stored->thread(), QThread::currentThread());
    // The card attached to the visitor and the one the store holds are separate objects, and both
    // must go on Clear.
    QPointer<UICardInfo> card = stored->CardInfo();
    ASSERT_FALSE(card.isNull());
    QPointer<UICardInfo> storedCard =
        static_cast<UICardInfo*>(facade.GetVisitorCardByUserId("static-v1", "UICARDINFO", nullptr));

    facade.Clear();
    FlushDeferredDeletes();
    EXPECT_TRUE(stored.isNull());
    EXPECT_TRUE(card.isNull());
    EXPECT_TRUE(storedCard.isNull());
}

// The key decides whether a batch announces an update. Operating system and status are outside it,
// which is why such changes stay silent in the table above; HasCard is inside. An MD5 digest is 16
// bytes, written as 32 hexadecimal characters.
TEST(VisitorStoresVisitor, ChangeKeyCoversTheNineListedFields)
{
    auto visitor = MakeVisitor(V("v1"));
    const QString key = DbUiVisitorServiceImpl::Md5(visitor.get());
    EXPECT_EQ(key.size(), 32);
    visitor->Os("Other");
    visitor->VisitorStatus(E_VISITOR_STATUS_INVITE);
    EXPECT_EQ(DbUiVisitorServiceImpl::Md5(visitor.get()), key);
    visitor->HasCard("1");
    EXPECT_NE(DbUiVisitorServiceImpl::Md5(visitor.get()), key);
}

} // namespace
