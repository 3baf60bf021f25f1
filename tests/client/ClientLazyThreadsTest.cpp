/*
 * Exercises two relays that put work off to the GUI thread: LazyProcessAgent, reached mostly
 * through a model's AsyncNotify calls, and ProcessUiLazyCall, which adds rows to a contact tree. A
 * request returns at once and its delivery needs the event loop, so the tests queue requests,
 * wait, and then compare a journal or the tree. Where a delivery must not come, a valid request is
 * sent last: order is kept, so its arrival shows that the earlier ones have been dealt with. Both
 * relays are shared by the whole process.
 */
#include "ClientModelTestSupport.h"

#include "LazyProcessAgent.h"
#include "ProcessUiLazyCall.h"
#include "MContactItemData.h"
#include "UIContactTreeItemData.h"
#include "UIContactTreePanel.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 5000;

TEST(ClientLazyThreads, ThreeDeferredNotificationsArriveInOrderOnTheGuiThread)
{
    QStringList journal;
    JournalModel model(&journal);
    JournalObserver panel("panel", &journal);
    model.Attach(&panel);

    // These have to live until the wait is over: a delivery for a deleted object is dropped, and
    // the six journal entries would never be complete.
    QObject a, b, c;

    // The first deferred notification makes the agent and starts its worker.
    model.AsyncNotifyObjectChange("ONE", "k1", &a);
    model.AsyncNotifyObjectChange("TWO", "k2", &b);
    model.AsyncNotifyObjectChange("THREE", "k3", &c);
    // Certain without any waiting, because the event loop of this thread has not run since the
    // requests.
    EXPECT_TRUE(journal.isEmpty()) << "the requester is never blocked";

    // Three requests with two entries each, one from the panel and one from the model's hook.
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return journal.size() == 6; }, kWaitMs)) << journal.join(' ').toStdString();
    EXPECT_EQ(journal, (QStringList{"panel:ONE", "hook:ONE:k1", "panel:TWO", "hook:TWO:k2", "panel:THREE",
                                    "hook:THREE:k3"}));
    // The worker paces its sends, but a busy GUI thread may take the queued
    // deliveries in one go: only order and thread are certain.
    EXPECT_TRUE(panel.AlwaysOnGuiThread());
}

TEST(ClientLazyThreads, ListNotificationEndsInTheListHook)
{
    QStringList journal;
    JournalModel model(&journal);
    JournalObserver panel("panel", &journal);
    model.Attach(&panel);
    QObject a, b;
    // The panel's entry comes first and the hook's second; the 2 at their ends is the length of
    // the list that arrived.
    model.AsyncNotifyObjectListChange("ROWS", "g1", {&a, &b});
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return journal.size() == 2; }, kWaitMs));
    EXPECT_EQ(journal, (QStringList{"panel:ROWS:2", "hook-list:ROWS:g1:2"}));
}

TEST(ClientLazyThreads, NullModelIsDroppedOnReturn)
{
    QStringList journal;
    JournalModel model(&journal);
    LazyProcessAgent* agent = UISingleton<LazyProcessAgent>::GetInstance();
    agent->AsyncNotifyObjectChange(nullptr, "LOST", "k", nullptr);
    // A null record is a valid request and is delivered; only the null model above is dropped. Had
    // LOST been delivered to this model, it would stand before AFTER in the journal.
    model.AsyncNotifyObjectChange("AFTER", "k", nullptr);
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return !journal.isEmpty(); }, kWaitMs));
    EXPECT_EQ(journal, QStringList{"hook:AFTER:k"});
}

TEST(ClientLazyThreads, DeliveryForADeletedObjectOrModelIsDropped)
{
    QStringList journal;
    JournalModel model(&journal);
    JournalObserver panel("panel", &journal);
    model.Attach(&panel);

    auto* doomed = new QObject;
    // The delivery cannot overtake the delete on the next line, since it waits for this thread's
    // event loop.
    model.AsyncNotifyObjectChange("FREED", "k1", doomed);
    delete doomed;

    // It shares the journal and the panel with the surviving model, so a stray delivery would show
    // up as a MODEL_GONE entry.
    auto* shortLived = new JournalModel(&journal);
    shortLived->Attach(&panel);
    shortLived->AsyncNotifyObjectChange("MODEL_GONE", "k2", nullptr);
    delete shortLived;

    QObject kept;
    auto* gone = new QObject;
    // A list loses only its deleted members: two objects are requested, one is left at delivery,
    // and both entries end in 1.
    model.AsyncNotifyObjectListChange("SOME_LEFT", "k3", {&kept, gone});
    delete gone;
    model.AsyncNotifyObjectChange("LAST", "k4", nullptr);

    // Waits for the last request and not for a number of entries, since the dropped ones leave
    // none to count.
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return journal.contains("hook:LAST:k4"); }, kWaitMs));
    EXPECT_EQ(journal, (QStringList{"panel:SOME_LEFT:1", "hook-list:SOME_LEFT:k3:1", "panel:LAST", "hook:LAST:k4"}));
}

TEST(ClientLazyThreads, ABacklogIsDeliveredManyATurnInOrder)
{
    // A zero timer fires once a pass of the event loop: two deliveries
    // between the same two firings came in one turn.
    int passes = 0;
    QTimer pass;
    pass.setInterval(0);
    QObject::connect(&pass, &QTimer::timeout, [&] { ++passes; });
    pass.start();
    QStringList journal;
    JournalModel model(&journal);
    // Holds the value of passes at each delivery, in delivery order.
    QList<int> deliveredIn;
    model.SetHook([&] { deliveredIn.append(passes); });

    constexpr int kCrowd = 100;
    // The whole crowd is requested before the event loop gets a turn, which is what makes the
    // backlog.
    for (int i = 0; i < kCrowd; ++i)
        model.AsyncNotifyObjectChange("N", QString::number(i), nullptr);
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return journal.size() == kCrowd; }, kWaitMs)) << journal.size();
    QStringList expected;
    for (int i = 0; i < kCrowd; ++i)
        expected << QStringLiteral("hook:N:%1").arg(i);
    EXPECT_EQ(journal, expected);
    // Counts the deliveries that came in the same pass as the one before: passes 3, 3, 3, 4, 4
    // give 1 + 1 + 0 + 1 = 3.
    int together = 0;
    for (int i = 1; i < deliveredIn.size(); ++i)
        together += deliveredIn.at(i) == deliveredIn.at(i - 1) ? 1 : 0;
    // One a turn would take 100 turns of 6 ms; behind, a turn takes many.
    EXPECT_GE(together, kCrowd / 2);
    // Nothing may be left over, or the single requests below would queue behind it and share a
    // turn.
    EXPECT_EQ(UISingleton<LazyProcessAgent>::GetInstance()->Waiting(), 0);

    // Caught up, single requests keep their own turns again.
    deliveredIn.clear();
    // TWO is not requested until ONE has arrived, so there is never more than one waiting and the
    // two must fall into different passes.
    model.AsyncNotifyObjectChange("ONE", "a", nullptr);
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return deliveredIn.size() == 1; }, kWaitMs));
    model.AsyncNotifyObjectChange("TWO", "b", nullptr);
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return deliveredIn.size() == 2; }, kWaitMs));
    EXPECT_NE(deliveredIn.at(0), deliveredIn.at(1));
}

// Gives each test a panel with one group to put rows under. The contact records are made and owned
// by the fixture: the panel and the relay only get pointers to them, and they have to stay valid
// until TearDown.
class ClientContactRows : public ::testing::Test
{
protected:
    void SetUp() override { m_group = AddGroup(&m_panel, QStringLiteral("ADD_E_UI_MODEL_COLLEAGUE"), 6); }
    void TearDown() override { qDeleteAll(m_records); }

    // A group of the panel, as the model adds it.
    QTreeWidgetItem* AddGroup(UIContactTreePanel* panel, const QString& command, int type)
    {
        // A group's key is its type written as text, so type 6 is found again as ("6", 6).
        panel->UpdateObject(command, Node(QString::number(type), type));
        return panel->FindContactTreeItem(QString::number(type), type);
    }
    MContactItemData* Node(const QString& key, int type)
    {
        auto* node = new MContactItemData;
        node->SetKey(key);
        node->SetNodeType(type);
        node->SetName(key);
        // Filed as type and key, for instance "8/20", so equal keys of different types do not
        // clash. Inserting a pair again would replace the pointer and the earlier record would no
        // longer be deleted, so call this once for each pair.
        m_records.insert(QStringLiteral("%1/%2").arg(type).arg(key), node);
        return node;
    }
    // A colleague record whose key is the number written in hex.
    MContactItemData* Record(quintptr n)
    {
        // 0x20 gives the key "20", filed as "8/20". Asking again returns the same record, which
        // lets the tests compare rows by pointer.
        const QString key = QString::number(n, 16);
        const QString filed = QStringLiteral("8/") + key;
        return m_records.contains(filed) ? m_records.value(filed) : Node(key, 8);
    }
    // Goes from the tree item to its row and from the row's key and type to the record the panel
    // holds. Null comes back when the item has no row or the panel does not know the record.
    static MContactItemData* RecordOf(UIContactTreePanel& panel, QTreeWidgetItem* item)
    {
        UIContactTreeItemData* row = panel.RowOf(item);
        return row ? panel.FindContactItemData(row->GetKey(), row->GetNodeType()) : nullptr;
    }

    UIContactTreePanel m_panel;
    QTreeWidgetItem* m_group = nullptr;
    QMap<QString, MContactItemData*> m_records;
};

// The relay is one per process and is never stopped: only a fresh process is
// sure to have it unstarted, so the case runs again in a child of its own.
const char kFreshRelayVariable[] = "TV_TEST_FRESH_RELAY";

TEST_F(ClientContactRows, RequestBeforeStartIsLost)
{
    // Without the variable this is the parent run: it starts the same test in a child with the
    // variable set, shows the child's log on failure and returns.
    if (!qEnvironmentVariableIsSet(kFreshRelayVariable)) {
        QString log;
        EXPECT_TRUE(TestSupport::RunChildTest(QStringLiteral("ClientContactRows.RequestBeforeStartIsLost"),
                                              QLatin1String(kFreshRelayVariable), QStringLiteral("1"), &log))
            << log.toStdString();
        return;
    }
    ProcessUiLazyCall* relay = ProcessUiLazyCall::GetInstance();
    // Comes before Start on purpose; the relay is running only for the requests after it.
    relay->ContactTree_AppendSubNode(&m_panel, m_group, Record(0x10));
    relay->Start();
    relay->ContactTree_AppendSubNode(&m_panel, m_group, Record(0x20));
    // Rows come in request order: once a later row in another group is there,
    // every earlier request that was going to come has come.
    QTreeWidgetItem* marker = AddGroup(&m_panel, QStringLiteral("ADD_E_UI_MODEL_QUEUE"), 1);
    relay->ContactTree_AppendSubNode(&m_panel, marker, Record(0x40));
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return marker->childCount() == 1; }, kWaitMs));
    // One row, not two: 0x10 was lost and 0x20 came. The ASSERT also protects child(0) below from
    // an empty group.
    ASSERT_EQ(m_group->childCount(), 1);
    EXPECT_EQ(RecordOf(m_panel, m_group->child(0)), Record(0x20));
}

TEST_F(ClientContactRows, RowsArriveInRequestOrderAtTheirPlaces)
{
    ProcessUiLazyCall* relay = ProcessUiLazyCall::GetInstance();
    // The relay may already be running from an earlier test, so Start has to accept being called
    // again.
    relay->Start();
    relay->ContactTree_AppendSubNode(&m_panel, m_group, Record(0x10));
    relay->ContactTree_AppendSubNode(&m_panel, m_group, Record(0x30));
    // The group is still empty at this moment. Index 1 is right only because the requests are
    // carried out in order: 10, then 10 30, then 10 20 30.
    relay->ContactTree_InsertSubNode(&m_panel, m_group, 1, Record(0x20));
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return m_group->childCount() == 3; }, kWaitMs));
    EXPECT_EQ(RecordOf(m_panel, m_group->child(0)), Record(0x10));
    EXPECT_EQ(RecordOf(m_panel, m_group->child(1)), Record(0x20));
    EXPECT_EQ(RecordOf(m_panel, m_group->child(2)), Record(0x30));
}

TEST_F(ClientContactRows, NullOrDeletedPanelAndRemovedGroupAreDropped)
{
    ProcessUiLazyCall* relay = ProcessUiLazyCall::GetInstance();
    relay->Start();

    relay->ContactTree_AppendSubNode(nullptr, m_group, Record(0x10));

    auto* otherPanel = new UIContactTreePanel;
    QTreeWidgetItem* otherGroup = AddGroup(otherPanel, QStringLiteral("ADD_E_UI_MODEL_QUEUE"), 1);
    relay->ContactTree_AppendSubNode(otherPanel, otherGroup, Record(0x20));
    // The event loop has not run since the request, so the panel is certainly gone before the row
    // could be added.
    delete otherPanel;

    // A monitored colleague removed while a row for it is on its way.
    AddGroup(&m_panel, QStringLiteral("ADD_E_UI_MODEL_MONITOR_CHAT"), 3);
    MContactItemData* colleague = Node(QStringLiteral("u1"), 4);
    m_panel.UpdateObject(QStringLiteral("ADD_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE"), colleague);
    QTreeWidgetItem* removedGroup = m_panel.FindContactTreeItem(QStringLiteral("u1"), 4);
    ASSERT_NE(removedGroup, nullptr);
    // The request holds a pointer to an item that the next line removes, so the relay has to
    // notice this before it uses the item.
    relay->ContactTree_AppendSubNode(&m_panel, removedGroup, Record(0x30));
    m_panel.UpdateValue(QStringLiteral("REMOVE_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE"), QStringLiteral("u1"));

    // The last request is the valid one: once its row is there, the three before it have been
    // handled, and it must be the only child.
    relay->ContactTree_AppendSubNode(&m_panel, m_group, Record(0x40));
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return m_group->childCount() == 1; }, kWaitMs));
    EXPECT_EQ(RecordOf(m_panel, m_group->child(0)), Record(0x40));
    // A dropped row must leave no trace in the panel's data either, not only in the tree; 0x30 is
    // the key "30".
    EXPECT_EQ(m_panel.FindContactItemData(QString::number(0x30, 16), 8), nullptr);
    EXPECT_EQ(m_panel.FindContactTreeItem(QStringLiteral("u1"), 4), nullptr);
}

} // namespace
