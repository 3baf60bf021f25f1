// The lists the agent works in while visitors come and go keep the rows he
// reads where they are (the cases of ListPlaceCases.h), and a click or a
// double click whose rows moved under it reaches no other visitor.
#include "ListPlaceCases.h"

#include "MChatItemData.h"
#include "MContactItemData.h"
#include "MMonitorVisitorData.h"
#include "ObserverCommands.h"
#include "UIChatItemData.h"
#include "UIChatTreePanel.h"
#include "UIContactTreeItemData.h"
#include "UIContactTreePanel.h"
#include "UIMonitorVisitorTableModel.h"
#include "UIMonitorVisitorTableView.h"
#include "UIPointerHold.h"
#include "UIVisitorInfo.h"

#include "ContactNodesForTests.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QSignalSpy>

#include <deque>
#include <memory>

namespace {

constexpr int kOnlineVisitor = 12; // E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR
constexpr int kPlaceWaitMs = 5000;

class ListsKeepTheirPlace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qRegisterMetaType<MContactItemData*>("MContactItemData*");
        qRegisterMetaType<MChatItemData*>("MChatItemData*");
    }
    void TearDown() override { TestSupport::RunDeferredDeletes(); }

    MContactItemData* Node(const QString& key, int type) { return MakeContactNode(m_nodes, key, type); }

    // The contact tree with its groups, website visitors under 访问中.
    UIContactTreePanel* Tree()
    {
        auto* tree = new UIContactTreePanel(nullptr, 20);
        const QList<QPair<QString, int>> roots = {{"QUEUE", 1}, {"MONITOR_CHAT", 3}, {"COLLEAGUE", 6},
                                                  {"MONITOR_VISITOR", 9}};
        for (const auto& root : roots)
            tree->UpdateObject(QStringLiteral("ADD_E_UI_MODEL_") + root.first,
                               Node(QString::number(root.second), root.second));
        tree->UpdateObject("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE", Node("10", 10));
        tree->UpdateObject("ADD_E_UI_MODEL_MONITOR_VISITOR_OFFLINE", Node("11", 11));
        return tree;
    }

    ListPlace::Placed PlacedTree()
    {
        UIContactTreePanel* tree = Tree();
        ListPlace::Placed list;
        list.view = tree;
        // A visitor arriving goes on top of 访问中.
        list.addAbove = [=](const QString& id) {
            tree->UpdateObject("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", Node(id, kOnlineVisitor));
        };
        list.remove = [=](const QString& id) {
            tree->UpdateValue("REMOVE_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", id);
        };
        list.idAt = [=](const QPoint& at) {
            UIContactTreeItemData* row = tree->RowOf(tree->itemAt(at));
            return row ? row->GetKey() : QString();
        };
        list.order = [=] {
            QStringList keys;
            QTreeWidgetItem* group = tree->FindContactTreeItem("10", 10);
            for (int i = 0; group && i < group->childCount(); ++i)
                keys << tree->RowOf(group->child(i))->GetKey();
            return keys;
        };
        list.settle = [=] {
            TV_TRY_ASSERT_EQ(tree->PendingCount(), 0, kPlaceWaitMs);
            tree->UpdateObject("EXPANDALL", nullptr);
        };
        return list;
    }

    MChatItemData* ChatItem(const QString& userId, ECHATITEMSTATE state)
    {
        auto item = std::make_unique<MChatItemData>();
        item->SetBaseInfo(userId, userId, QStringLiteral("c-") + userId, userId, 2, state);
        m_items.push_back(std::move(item));
        return m_items.back().get();
    }

    ListPlace::Placed PlacedChatList()
    {
        auto* panel = new UIChatTreePanel(nullptr);
        ListPlace::Placed list;
        list.view = panel;
        // A visitor without a chat goes on top; a chat after the chats.
        list.addAbove = [=](const QString& id) { panel->AddChatItem(ChatItem(id, E_CHATITEM_VISITOR), true); };
        list.addBelow = [=](const QString& id) { panel->AddChatItem(ChatItem(id, E_CHATITEM_CHAT), true); };
        list.remove = [=](const QString& id) { panel->RemoveChatItem(id); };
        list.idAt = [=](const QPoint& at) {
            auto* row = qobject_cast<UIChatItemData*>(panel->itemWidget(panel->itemAt(at)));
            return row ? row->GetUserId() : QString();
        };
        list.order = [=] { return panel->RowOrder(); };
        return list;
    }

    ListPlace::Placed PlacedVisitorTable()
    {
        auto* table = new UIMonitorVisitorTableView(nullptr);
        ListPlace::Placed list;
        list.view = table;
        // Visitors are listed as they come, the newest last.
        list.addBelow = [=](const QString& id) {
            auto record = std::make_unique<MMonitorVisitorData>();
            UIVisitorInfo info;
            info.Vid(id);
            info.StaticId(id + QStringLiteral("-st"));
            info.VisitorName(id);
            info.VisitorStatus(E_VISITOR_STATUS_BROWSE);
            record->FillFromVisitorInfo(info);
            table->UpdateObject(ObserverCmd::AddVisitorInfo, record.get());
            m_records.push_back(std::move(record));
        };
        list.remove = [=](const QString& id) { table->UpdateValue(ObserverCmd::RemoveItem, id); };
        list.idAt = [=](const QPoint& at) {
            const QModelIndex index = table->indexAt(at);
            return index.isValid() ? table->model()->index(index.row(), 0).data().toString() : QString();
        };
        list.order = [=] {
            QStringList ids;
            for (int row = 0; row < table->model()->rowCount(); ++row)
                ids << table->model()->index(row, 0).data().toString();
            return ids;
        };
        return list;
    }

    std::deque<std::unique_ptr<MContactItemData>> m_nodes;
    std::deque<std::unique_ptr<MChatItemData>> m_items;
    std::deque<std::unique_ptr<MMonitorVisitorData>> m_records;
};

TEST_F(ListsKeepTheirPlace, RowsInSightStayWhileRowsComeAndGoAbove)
{
    ListPlace::RunCases("contact tree", [this] { return PlacedTree(); });
    ListPlace::RunCases("open chats", [this] { return PlacedChatList(); });
    ListPlace::RunCases("visitor table", [this] { return PlacedVisitorTable(); });
}

TEST_F(ListsKeepTheirPlace, TheKeyboardsChoiceStaysWithItsVisitor)
{
    ListPlace::KeyboardSelectionStays("contact tree", [this] { return PlacedTree(); });
    ListPlace::KeyboardSelectionStays("open chats", [this] { return PlacedChatList(); });
    ListPlace::KeyboardSelectionStays("visitor table", [this] { return PlacedVisitorTable(); });
}

// The selected visitor leaves the table: nobody else is selected in his
// place, so the next action reaches no other visitor.
TEST_F(ListsKeepTheirPlace, TheSelectedVisitorLeavingLeavesNoOtherSelected)
{
    ListPlace::Placed list = PlacedVisitorTable();
    std::unique_ptr<QAbstractItemView> owner(list.view);
    ListPlace::Fill(list, 5);
    const QModelIndex third = list.view->model()->index(2, 1);
    QTest::mouseClick(list.view->viewport(), Qt::LeftButton, Qt::NoModifier, list.view->visualRect(third).center());
    ASSERT_EQ(list.view->selectionModel()->selectedRows().value(0).row(), 2);
    list.remove(QStringLiteral("r2"));
    EXPECT_TRUE(list.view->selectionModel()->selectedRows().isEmpty());
    EXPECT_FALSE(list.view->currentIndex().isValid());
    // Another visitor leaving keeps the selection on its visitor.
    QTest::mouseClick(list.view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list.view->visualRect(list.view->model()->index(2, 1)).center());
    list.remove(QStringLiteral("r0"));
    ASSERT_EQ(list.view->selectionModel()->selectedRows().size(), 1);
    const int selected = list.view->selectionModel()->selectedRows().first().row();
    EXPECT_EQ(list.view->model()->index(selected, 0).data().toString(), QStringLiteral("r3"));
}

// The agent presses on a visitor, rows arrive on top and move another visitor
// under the pointer before he lets go and presses again: neither visitor gets
// the double click (it starts a chat or an invitation), and the aimed one gets
// no click either. Once the rows stay, a double click reaches its visitor.
TEST_F(ListsKeepTheirPlace, ADoubleClickWhoseRowsMovedBetweenReachesNoOtherVisitor)
{
    ListPlace::Placed list = PlacedTree();
    std::unique_ptr<QAbstractItemView> owner(list.view);
    auto* tree = static_cast<UIContactTreePanel*>(list.view);
    for (const char* id : {"r1", "r2", "r3"})
        list.addAbove(id);
    list.settle();
    tree->resize(260, 320);
    tree->show();
    QApplication::processEvents();
    QSignalSpy singles(tree, &UIContactTreePanel::S_OnContactSingleClick);
    QSignalSpy doubles(tree, &UIContactTreePanel::S_OnContactDoubleClick);
    QWidget* viewport = tree->viewport();

    struct Moment
    {
        const char* name;
        bool afterRelease; // the rows move after the first release, not before
    };
    const Moment moments[] = {{"between press and release", false}, {"between the two clicks", true}};
    int arrivals = 0;
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        singles.clear();
        doubles.clear();
        const QString aimedId = list.order().value(1);
        const QPoint aim = tree->visualItemRect(tree->FindContactTreeItem(aimedId, kOnlineVisitor)).center();
        ASSERT_EQ(list.idAt(aim), aimedId);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, aim);
        auto arrive = [&] {
            list.addAbove(QStringLiteral("new%1").arg(++arrivals));
            list.settle();
            ASSERT_NE(list.idAt(aim), aimedId) << "the rows moved under the pointer";
        };
        if (!moment.afterRelease)
            arrive();
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, aim);
        if (moment.afterRelease)
            arrive();
        const QString under = list.idAt(aim);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, aim);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, aim);
        // The single-click turn ends without a double click.
        TV_TRY_ASSERT_TRUE(!singles.isEmpty() || !doubles.isEmpty(), kPlaceWaitMs);
        QApplication::processEvents();
        EXPECT_TRUE(doubles.isEmpty());
        for (const QList<QVariant>& args : qAsConst(singles)) {
            const QString key = args.at(0).value<MContactItemData*>()->GetKey();
            // A click that began and ended on one row may report that row.
            EXPECT_TRUE(key == under || (moment.afterRelease && key == aimedId)) << key.toStdString();
        }
    }

    // Rows that stay: the double click reaches the visitor under it.
    singles.clear();
    const QPoint still = tree->visualItemRect(tree->FindContactTreeItem("r2", kOnlineVisitor)).center();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, still);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, still);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, still);
    TV_TRY_ASSERT_EQ(doubles.count(), 1, kPlaceWaitMs);
    EXPECT_EQ(doubles.first().first().value<MContactItemData*>()->GetKey(), QStringLiteral("r2"));
}

} // namespace
