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

    QObject a, b, c;

    // The first deferred notification makes the agent and starts its worker.
    model.AsyncNotifyObjectChange("ONE", "k1", &a);
    model.AsyncNotifyObjectChange("TWO", "k2", &b);
    model.AsyncNotifyObjectChange("THREE", "k3", &c);
    EXPECT_TRUE(journal.isEmpty()) << "the requester is never blocked";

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
    model.AsyncNotifyObjectChange("FREED", "k1", doomed);
    delete doomed;

    auto* shortLived = new JournalModel(&journal);
    shortLived->Attach(&panel);
    shortLived->AsyncNotifyObjectChange("MODEL_GONE", "k2", nullptr);
    delete shortLived;

    QObject kept;
    auto* gone = new QObject;
    model.AsyncNotifyObjectListChange("SOME_LEFT", "k3", {&kept, gone});
    delete gone;
    model.AsyncNotifyObjectChange("LAST", "k4", nullptr);

    ASSERT_TRUE(TvTestTime::WaitFor([&] { return journal.contains("hook:LAST:k4"); }, kWaitMs));
    EXPECT_EQ(journal, (QStringList{"panel:SOME_LEFT:1", "hook-list:SOME_LEFT:k3:1", "panel:LAST", "hook:LAST:k4"}));
}

class ClientContactRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_group = new QTreeWidgetItem(QStringList{"我的同事"});
        m_panel.addTopLevelItem(m_group);
    }
    void TearDown() override { qDeleteAll(m_records); }

    // A colleague record whose key is the number written in hex.
    MContactItemData* Record(quintptr n)
    {
        const QString key = QString::number(n, 16);
        if (!m_records.contains(key)) {
            auto* record = new MContactItemData;
            record->SetKey(key);
            record->SetNodeType(8);
            record->SetName(key);
            m_records.insert(key, record);
        }
        return m_records.value(key);
    }
    static MContactItemData* RecordOf(UIContactTreePanel& panel, QTreeWidgetItem* item)
    {
        auto* row = qobject_cast<UIContactTreeItemData*>(panel.itemWidget(item, 0));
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
    if (!qEnvironmentVariableIsSet(kFreshRelayVariable)) {
        QString log;
        EXPECT_TRUE(TestSupport::RunChildTest(QStringLiteral("ClientContactRows.RequestBeforeStartIsLost"),
                                              QLatin1String(kFreshRelayVariable), QStringLiteral("1"), &log))
            << log.toStdString();
        return;
    }
    ProcessUiLazyCall* relay = ProcessUiLazyCall::GetInstance();
    relay->ContactTree_AppendSubNode(&m_panel, m_group, Record(0x10));
    relay->Start();
    relay->ContactTree_AppendSubNode(&m_panel, m_group, Record(0x20));
    // Rows come in request order: once a later row in another group is there,
    // every earlier request that was going to come has come.
    auto* marker = new QTreeWidgetItem(QStringList{"marker"});
    m_panel.addTopLevelItem(marker);
    relay->ContactTree_AppendSubNode(&m_panel, marker, Record(0x40));
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return marker->childCount() == 1; }, kWaitMs));
    ASSERT_EQ(m_group->childCount(), 1);
    EXPECT_EQ(RecordOf(m_panel, m_group->child(0)), Record(0x20));
}

TEST_F(ClientContactRows, RowsArriveInRequestOrderAtTheirPlaces)
{
    ProcessUiLazyCall* relay = ProcessUiLazyCall::GetInstance();
    relay->Start();
    relay->ContactTree_AppendSubNode(&m_panel, m_group, Record(0x10));
    relay->ContactTree_AppendSubNode(&m_panel, m_group, Record(0x30));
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
    auto* otherGroup = new QTreeWidgetItem(QStringList{"排队访客"});
    otherPanel->addTopLevelItem(otherGroup);
    relay->ContactTree_AppendSubNode(otherPanel, otherGroup, Record(0x20));
    delete otherPanel;

    auto* removedGroup = new QTreeWidgetItem(QStringList{"监控对话"});
    m_panel.addTopLevelItem(removedGroup);
    relay->ContactTree_AppendSubNode(&m_panel, removedGroup, Record(0x30));
    delete removedGroup;

    relay->ContactTree_AppendSubNode(&m_panel, m_group, Record(0x40));
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return m_group->childCount() == 1; }, kWaitMs));
    EXPECT_EQ(RecordOf(m_panel, m_group->child(0)), Record(0x40));
    EXPECT_EQ(m_panel.topLevelItemCount(), 1);
}

} // namespace
