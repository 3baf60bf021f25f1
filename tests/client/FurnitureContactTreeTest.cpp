/*
 * Drives the contact tree panel through its command strings and compares what it can look up with
 * what the tree widget shows. The fixture builds a panel with its roots and visitor groups, and
 * each test then adds, updates or removes nodes by key and type. Lookups and entry counts change
 * at once, while rows enter or leave the widget with a later layout, so tests wait on PendingCount
 * or ChildTexts before judging the shown tree. Clicks, menus, permissions, selection, pool use and
 * the hold under a resting pointer are tested on the same fixture.
 */
#include "UIContactTreeItemData.h"
#include "UIContactTreePanel.h"
#include "UIContactTreeRowPool.h"
#include "UIMessageTip.h"
#include "UIPointerHold.h"

#include "MContactItemData.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "PermissionsSetting.h"
#include "UIUserInfo.h"
#include "TestSupport.h"
#include "TvTestTime.h"
#include "WindowAnswerer.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>

#include <memory>

namespace {

// An upper limit and not a delay: a wait ends as soon as its condition holds, so a generous value
// costs time only when a test fails.
constexpr int kTreeWaitMs = 5000;

class FurnitureContactTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QSignalSpy can record a signal argument only if its type is registered, and the click
        // and menu tests read node pointers back out of their spies. Registering again is
        // harmless, which matters because SetUp is also called by hand.
        qRegisterMetaType<MContactItemData*>("MContactItemData*");
        Make();
    }

    // A tree of the roots and the online and offline visitors' groups, its
    // rows held for a resting pointer for the times given.
    void Make(const UIHoldTimes& holdTimes = {})
    {
        // The old panel is destroyed before its successor is built, so a test may call Make again
        // for other hold times. The nodes made so far stay in m_nodes and remain valid.
        m_panel.reset();
        TestSupport::RunDeferredDeletes();
        m_panel = std::make_unique<UIContactTreePanel>(nullptr, 20, holdTimes);
        for (const char* root : {"QUEUE", "MONITOR_CHAT", "COLLEAGUE", "MONITOR_VISITOR"}) {
            // The type number also serves as the key, so tests find the QUEUE root as ("1", 1),
            // MONITOR_CHAT as ("3", 3) and COLLEAGUE as ("6", 6). MONITOR_VISITOR falls through to
            // 9.
            const int type = QByteArray(root) == "QUEUE" ? 1 : QByteArray(root) == "MONITOR_CHAT" ? 3
                             : QByteArray(root) == "COLLEAGUE" ? 6 : 9;
            Send(QStringLiteral("ADD_E_UI_MODEL_") + QLatin1String(root), Node(QString::number(type), type));
        }
        Send("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE", Node("10", 10));
        Send("ADD_E_UI_MODEL_MONITOR_VISITOR_OFFLINE", Node("11", 11));
    }

    // The key doubles as user id and static id, and as the name when none is given, so a plain
    // node's row text equals its key. The fixture owns the node; the returned pointer stays valid
    // while m_nodes grows, because the vector moves only the owning pointers.
    MContactItemData* Node(const QString& key, int type, const QString& name = QString())
    {
        auto node = std::make_unique<MContactItemData>();
        node->SetKey(key);
        node->SetUserId(key);
        node->SetStaticId(key);
        node->SetNodeType(type);
        node->SetName(name.isEmpty() ? key : name);
        m_nodes.push_back(std::move(node));
        return m_nodes.back().get();
    }
    void Send(const QString& cmd, MContactItemData* node) { m_panel->UpdateObject(cmd, node); }
    // The texts of the rows under a node as the tree shows them.
    QStringList ChildTexts(const QString& key, int type) const
    {
        QStringList texts;
        // An unknown parent gives an empty list, just as a parent without children does.
        QTreeWidgetItem* parent = m_panel->FindContactTreeItem(key, type);
        for (int i = 0; parent && i < parent->childCount(); ++i) {
            // A removed row can still be a child of the widget until the next layout. RowOf then
            // gives null, and the placeholder text keeps that child visible to the tests.
            UIContactTreeItemData* row = m_panel->RowOf(parent->child(i));
            texts << (row ? row->GetText() : QStringLiteral("(no row)"));
        }
        return texts;
    }
    // Where a row stands in the shown tree, as the pointer finds it.
    QPoint RowPoint(QTreeWidgetItem* item)
    {
        // Rows go into the tree with its next layout.
        if (!QTest::qWaitFor([&] { return m_panel->PendingCount() == 0; }, TvTestTime::Scaled(kTreeWaitMs)))
            ADD_FAILURE() << "rows still waiting for the tree";
        if (!m_panel->isVisible()) {
            m_panel->resize(400, 900);
            m_panel->show();
        }
        // An item inside a collapsed parent has an empty visual rectangle, whose centre would
        // point at no row, so everything is opened before measuring.
        m_panel->expandAll();
        return item ? m_panel->visualItemRect(item).center() : QPoint();
    }
    // The menu a right press at a point of the tree opens, after a press has
    // made the row current.
    QStringList MenuAt(QTreeWidgetItem* current, const QPoint& at)
    {
        QStringList entries;
        // The current row and the pressed point are set separately, so a test can press somewhere
        // other than on the current row.
        m_panel->setCurrentItem(current);
        // The collector has to exist before the press is reported. If no menu is handed to it, the
        // list stays empty, and that is how callers see that none opened.
        WindowAnswerer<QMenu> agent([&](QMenu* menu) {
            for (QAction* action : menu->actions())
                entries << action->text();
        });
        m_panel->R_ContactTree_CustomContextMenu(at);
        return entries;
    }
    QStringList MenuFor(const QString& key, int type)
    {
        QTreeWidgetItem* item = m_panel->FindContactTreeItem(key, type);
        // RowPoint finishes before MenuAt starts, so waiting rows are already in the widget when
        // the item is made current.
        return MenuAt(item, RowPoint(item));
    }

    // Declared before the panel and therefore destroyed after it: the raw node pointers handed to
    // the panel are still valid while it is torn down.
    std::vector<std::unique_ptr<MContactItemData>> m_nodes;
    std::unique_ptr<UIContactTreePanel> m_panel;
};

// Entries are told apart by key and type together. A removal passes just the key, and the command
// name decides which of the two "v1" rows goes: the queue command takes type 2 and leaves type 12
// with its data and row.
TEST_F(FurnitureContactTree, OneKeyAsQueuedAndVisitingGivesTwoIndependentRows)
{
    Send("ADD_E_UI_MODEL_QUEUE_VISITOR", Node("v1", 2));
    MContactItemData* visiting = Node("v1", 12);
    Send("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", visiting);
    ASSERT_TRUE(m_panel->FindContactTreeItem("v1", 2));
    ASSERT_TRUE(m_panel->FindContactTreeItem("v1", 12));
    const int entries = m_panel->EntryCount();

    m_panel->UpdateValue("REMOVE_E_UI_MODEL_QUEUE_VISITOR", "v1");
    EXPECT_FALSE(m_panel->FindContactTreeItem("v1", 2));
    EXPECT_FALSE(m_panel->FindContactItemData("v1", 2));
    EXPECT_EQ(m_panel->FindContactItemData("v1", 12), visiting);
    EXPECT_TRUE(m_panel->FindContactItemWidget("v1", 12));
    EXPECT_EQ(m_panel->EntryCount(), entries - 1);

    // DELETE_ removes like REMOVE_.
    m_panel->UpdateValue("DELETE_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", "v1");
    EXPECT_FALSE(m_panel->FindContactTreeItem("v1", 12));
}

TEST_F(FurnitureContactTree, NodesWithoutTheirParentAreDropped)
{
    MContactItemData* orphan = Node("v9", 5);
    // CustomerID names the key of the colleague the chat belongs under. No "nobody" was added, so
    // there is no parent to hang it on.
    orphan->SetValueByKey("CustomerID", "nobody");
    Send("ADD_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE_VISITOR", orphan);
    EXPECT_FALSE(m_panel->FindContactTreeItem("v9", 5));
    // A null node has no result to look up; getting past this call is the check.
    Send("ADD_E_UI_MODEL_QUEUE_VISITOR", nullptr);
    m_panel->UpdateObject("SOMETHING_ELSE", Node("x", 2));
    EXPECT_FALSE(m_panel->FindContactTreeItem("x", 2));
}

TEST_F(FurnitureContactTree, DepartmentsGoByTheirShownText)
{
    MContactItemData* b = Node("d-b", 7, "B");
    MContactItemData* d = Node("d-d", 7, "D");
    Send("ADD_E_UI_MODEL_COLLEAGUE_GROUP", b);
    Send("ADD_E_UI_MODEL_COLLEAGUE_GROUP", d);
    for (auto [node, online, all] : {std::make_tuple(b, "1", "3"), std::make_tuple(d, "0", "2")}) {
        // An update names its kind in the node itself. With "onlinecount", online and allcount
        // become the suffix of the shown text: 1 and 3 turn "B" into "B(1/3)".
        node->SetValueByKey("UICONTACTTREEMODEL_CMD", "onlinecount");
        node->SetValueByKey("online", online);
        node->SetValueByKey("allcount", all);
        Send("UPDATE_E_UI_MODEL_COLLEAGUE_GROUP", node);
    }
    Send("ADD_E_UI_MODEL_COLLEAGUE_GROUP", Node("d-c", 7, "C"));
    Send("ADD_E_UI_MODEL_COLLEAGUE_GROUP", Node("d-a", 7, "A"));
    Send("ADD_E_UI_MODEL_COLLEAGUE_GROUP", Node("d-e", 7, "E"));
    // A second "B" with a key of its own. Its text is a prefix of "B(1/3)", so it sorts ahead of
    // the older department and not behind it.
    Send("ADD_E_UI_MODEL_COLLEAGUE_GROUP", Node("d-b2", 7, "B"));
    TV_TRY_ASSERT_EQ(ChildTexts("6", 6), (QStringList{"A", "B", "B(1/3)", "C", "D(0/2)", "E"}), kTreeWaitMs);
}

TEST_F(FurnitureContactTree, ADeferredInsertionClampsItsIndex)
{
    // The group is still empty. Index 99 is brought down to its end, which puts "late" first; -5
    // is then raised to 0, so "early" goes in front of it.
    QTreeWidgetItem* group = m_panel->FindContactTreeItem("1", 1);
    m_panel->InsertContactItem(group, 99, Node("late", 2));
    m_panel->InsertContactItem(group, -5, Node("early", 2));
    TV_TRY_ASSERT_EQ(ChildTexts("1", 1), (QStringList{"early", "late"}), kTreeWaitMs);
}

// Each index counts against the children as they would stand with all earlier waiting changes
// done. Starting from a, b with index 1 three times: x gives a, x, b; y gives a, y, x, b; z gives
// a, z, y, x, b. Applying the indexes in any other order or against the old children would mix the
// rows up.
TEST_F(FurnitureContactTree, RowsWaitingTogetherGoInAsOneAfterTheOtherWould)
{
    constexpr int kEnd = INT_MAX;
    constexpr int kRemoveA = -1000; // not an index: the row "a" leaves here
    const struct
    {
        const char* name;
        // With 3, 3, 3 on two rows, x lies past the end and is appended as a, b, x; y then fits at
        // 3 as the new last row, and z at 3 pushes y back, giving a, b, x, z, y. A removal uses up
        // its turn, so the last case has no y: x, a, b becomes x, b and then z, x, b.
        QVector<int> indexes; // of x, y, z in turn
        QStringList rows;
    } cases[] = {
        {"all first", {0, 0, 0}, {"z", "y", "x", "a", "b"}},
        {"all last", {kEnd, kEnd, kEnd}, {"a", "b", "x", "y", "z"}},
        {"all between", {1, 1, 1}, {"a", "z", "y", "x", "b"}},
        {"all at the end's index", {2, 2, 2}, {"a", "b", "z", "y", "x"}},
        {"past the end, then reached", {3, 3, 3}, {"a", "b", "x", "z", "y"}},
        {"before the start", {-5, -5, -5}, {"z", "y", "x", "a", "b"}},
        {"first, last, first", {0, kEnd, 0}, {"z", "x", "a", "b", "y"}},
        {"a removal between", {0, kRemoveA, 0}, {"z", "x", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Run by hand to give each case a new panel, so no rows of the case before are left under
        // the group.
        SetUp();
        QTreeWidgetItem* group = m_panel->FindContactTreeItem("1", 1);
        // Queue visitors go in at the top, so "b" is sent first to end up below "a".
        Send("ADD_E_UI_MODEL_QUEUE_VISITOR", Node("b", 2));
        Send("ADD_E_UI_MODEL_QUEUE_VISITOR", Node("a", 2));
        TV_TRY_ASSERT_EQ(ChildTexts("1", 1), (QStringList{"a", "b"}), kTreeWaitMs);
        const char* keys[] = {"x", "y", "z"};
        for (int i = 0; i < c.indexes.size(); ++i) {
            if (c.indexes[i] == kRemoveA)
                m_panel->UpdateValue("REMOVE_E_UI_MODEL_QUEUE_VISITOR", "a");
            else
                m_panel->InsertContactItem(group, c.indexes[i], Node(keys[i], 2));
        }
        // Proves that the changes really were waiting together. Had they gone in one by one, the
        // order below would say nothing about merging them.
        EXPECT_GT(m_panel->PendingCount(), 0);
        TV_TRY_ASSERT_EQ(m_panel->PendingCount(), 0, kTreeWaitMs);
        EXPECT_EQ(ChildTexts("1", 1), c.rows);
    }
}

TEST_F(FurnitureContactTree, SingleAndDoubleClicksAreToldApart)
{
    MContactItemData* visitor = Node("v1", 12);
    Send("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", visitor);
    QTreeWidgetItem* item = m_panel->FindContactTreeItem("v1", 12);
    QSignalSpy singles(m_panel.get(), &UIContactTreePanel::S_OnContactSingleClick);
    QSignalSpy doubles(m_panel.get(), &UIContactTreePanel::S_OnContactDoubleClick);

    // A double click arrives as click, double click, click.
    m_panel->R_OnContactTreeVeiwClicked(item, 0);
    // The click sent just before is still unreported here, since no events run between these
    // calls. The double click must cancel it and also swallow the click that follows.
    m_panel->R_OnContactDoubleClicked(item, 0);
    m_panel->R_OnContactTreeVeiwClicked(item, 0);
    ASSERT_TRUE(doubles.wait(TvTestTime::Scaled(1000)));
    EXPECT_EQ(doubles.at(0).at(0).value<MContactItemData*>(), visitor);
    // Returns false after 60 ms without a signal, so neither click around the double click has
    // come out as a single one.
    EXPECT_FALSE(singles.wait(60));

    m_panel->R_OnContactTreeVeiwClicked(item, 0);
    ASSERT_TRUE(singles.wait(TvTestTime::Scaled(1000)));
    // Sent only once the first click has been reported: two slow clicks on the same row are two
    // singles, hence the count of 2 with the doubles still at 1.
    m_panel->R_OnContactTreeVeiwClicked(item, 0);
    ASSERT_TRUE(singles.wait(TvTestTime::Scaled(1000)));
    EXPECT_EQ(singles.count(), 2);
    EXPECT_EQ(doubles.count(), 1);
}

TEST_F(FurnitureContactTree, ContextMenuEntriesFollowTheNodeType)
{
    MContactItemData* colleague = Node("u1", 4, "王五");
    Send("ADD_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE", colleague);
    MContactItemData* watched = Node("w1", 5);
    // Hangs the chat under "u1", which had to be added first.
    watched->SetValueByKey("CustomerID", "u1");
    Send("ADD_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE_VISITOR", watched);
    MContactItemData* visiting = Node("v1", 12);
    Send("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", visiting);
    Send("ADD_E_UI_MODEL_QUEUE_VISITOR", Node("q1", 2));
    Send("ADD_E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR", Node("l1", 13));

    EXPECT_EQ(MenuFor("u1", 4), (QStringList{"监控对话", "内部对话"}));
    EXPECT_EQ(MenuFor("w1", 5), (QStringList{"备注名片", "屏蔽访客", "对话总结"}));
    EXPECT_TRUE(MenuFor("q1", 2).isEmpty());
    EXPECT_TRUE(MenuFor("l1", 13).isEmpty());
    EXPECT_TRUE(MenuFor("1", 1).isEmpty());
    // Asked for last because the panel keeps its latest menu: the actions triggered below belong
    // to this one, and index 1 is "直接对话", reported as DirectChat for this visitor.
    EXPECT_EQ(MenuFor("v1", 12), (QStringList{"邀请对话", "直接对话", "屏蔽访客"}));

    QSignalSpy choices(m_panel.get(), &UIContactTreePanel::S_OnCommonTreeMenuClick);
    m_panel->ContextMenu()->actions().at(1)->trigger();
    ASSERT_EQ(choices.count(), 1);
    EXPECT_EQ(choices.at(0).at(0).toString(), QStringLiteral("DirectChat"));
    EXPECT_EQ(choices.at(0).at(1).value<MContactItemData*>(), visiting);
}

// A right press beside the rows leaves the row chosen before current: no menu
// opens for that visitor, whom the pointer is not on.
TEST_F(FurnitureContactTree, APressBesideTheRowsOpensNoMenuForTheRowChosenBefore)
{
    Send("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", Node("v1", 12));
    Send("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", Node("v2", 12));
    QTreeWidgetItem* chosen = m_panel->FindContactTreeItem("v1", 12);
    QTreeWidgetItem* other = m_panel->FindContactTreeItem("v2", 12);
    ASSERT_TRUE(chosen && other);
    const QPoint onChosen = RowPoint(chosen);
    ASSERT_EQ(m_panel->itemAt(onChosen), chosen);
    // Two pixels above the bottom edge of a panel 900 high, far below the few rows there are; the
    // next assertion confirms that no item lies there.
    const QPoint belowTheRows(onChosen.x(), m_panel->viewport()->height() - 2);
    ASSERT_FALSE(m_panel->itemAt(belowTheRows));

    EXPECT_TRUE(MenuAt(chosen, belowTheRows).isEmpty());
    // Pointing at a row other than the current one opens nothing either.
    EXPECT_TRUE(MenuAt(chosen, RowPoint(other)).isEmpty());
    // The same current row with the pointer on it does open its menu, so the empty results above
    // come from where the press was and not from the row.
    EXPECT_EQ(MenuAt(chosen, onChosen), (QStringList{"邀请对话", "直接对话", "屏蔽访客"}));
}

TEST_F(FurnitureContactTree, ActionsNeedingAPermissionShowATipWhenLacking)
{
    QStringList tips;
    WindowAnswerer<UIMessageTip> agent([&](UIMessageTip* tip) { tips << tip->Content(); });
    Send("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", Node("v1", 12));
    // A default PermissionsSetting grants none of the rights this test needs, and it is put in
    // place before the menu is opened.
    DbUiService::GetInstance()->PersonalConfigService()->SetPermissionsSetting(PermissionsSetting());
    // Called for its side effect: it leaves the visitor's three actions in ContextMenu(), with
    // inviting at index 0 and blocking at index 2.
    MenuFor("v1", 12);
    QSignalSpy choices(m_panel.get(), &UIContactTreePanel::S_OnCommonTreeMenuClick);
    const QList<QAction*> actions = m_panel->ContextMenu()->actions();
    actions.at(0)->trigger(); // InviteChat: lacking
    // The block dialog checks its right where it opens, once for every window.
    actions.at(2)->trigger(); // ShieldVisitor
    agent.Settle();
    ASSERT_EQ(choices.count(), 1);
    EXPECT_EQ(choices.at(0).at(0).toString(), QStringLiteral("ShieldVisitor"));
    // The same refusal text as every other window's.
    EXPECT_EQ(tips, QStringList{QStringLiteral("您没有该操作的权限！")});
}

// A chat under "监控对话" that a colleague holds is one the agent watches:
// without the right to watch, no choice on it goes further than a tip.
TEST_F(FurnitureContactTree, AColleaguesChatNeedsTheRightToWatchItForEveryChoice)
{
    auto* agent = new UIUserInfo;
    // The same id as the second holder below, which makes "w-8002" the agent's own chat and "w-u1"
    // a colleague's.
    agent->UserId(QStringLiteral("8002"));
    DbUiService::GetInstance()->UserInfoService()->UserInfo(agent);
    for (const char* holder : {"u1", "8002"}) {
        Send("ADD_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE", Node(holder, 4));
        MContactItemData* chat = Node(QStringLiteral("w-%1").arg(holder), 5);
        chat->SetValueByKey("CustomerID", holder);
        Send("ADD_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE_VISITOR", chat);
    }
    PermissionsSetting watching;
    // This is the one right added, so when the choices on "w-u1" get through, it alone was enough
    // for the panel to report them.
    watching.AddPermission(QStringLiteral("MonitorVisitorChat"));
    struct Case
    {
        const char* chat;
        bool mayWatch;
        bool told; // the choices reach the window
    };
    // Only a colleague's chat without the right is stopped. The last case also lacks the right,
    // yet its choices are reported because holder and agent are both "8002".
    const Case cases[] = {
        {"w-u1", false, false},
        {"w-u1", true, true},
        {"w-8002", false, true}, // the agent's own chat
    };
    for (const Case& c : cases) {
        const QString label = QStringLiteral("%1 watch=%2").arg(c.chat).arg(c.mayWatch);
        DbUiService::GetInstance()->PersonalConfigService()->SetPermissionsSetting(c.mayWatch ? watching
                                                                                              : PermissionsSetting());
        QStringList tips;
        WindowAnswerer<UIMessageTip> agent([&](UIMessageTip* tip) { tips << tip->Content(); });
        // The entries are the same with and without the right: it is tested when an action is
        // triggered, not when the menu is put together.
        ASSERT_EQ(MenuFor(c.chat, 5), (QStringList{"备注名片", "屏蔽访客", "对话总结"})) << label.toStdString();
        QSignalSpy choices(m_panel.get(), &UIContactTreePanel::S_OnCommonTreeMenuClick);
        for (QAction* action : m_panel->ContextMenu()->actions())
            action->trigger();
        agent.Settle();
        QStringList told;
        for (const QList<QVariant>& choice : qAsConst(choices))
            told << choice.at(0).toString();
        EXPECT_EQ(told, c.told ? (QStringList{"EditCard", "ShieldVisitor", "ChatSummary"}) : QStringList())
            << label.toStdString();
        // Each of the three refused choices brings a tip of its own; choices that go through bring
        // none.
        EXPECT_EQ(tips.size(), c.told ? 0 : 3) << label.toStdString();
    }
    // The store took the agent's record: clearing it frees it.
    DbUiService::GetInstance()->UserInfoService()->Clear();
}

TEST_F(FurnitureContactTree, RemovingASubtreeLeavesNoDanglingEntry)
{
    // Taken before the colleague and his two chats add three entries. Removing the colleague alone
    // must bring the count back to this.
    const int before = m_panel->EntryCount();
    Send("ADD_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE", Node("u1", 4));
    for (const char* key : {"w1", "w2"}) {
        MContactItemData* watched = Node(key, 5, key);
        watched->SetValueByKey("CustomerID", "u1");
        watched->SetValueByKey("VisitorMsgCount", "3");
        watched->SetValueByKey("UserMsgCount", "2");
        Send("ADD_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE_VISITOR", watched);
    }
    // The suffix is VisitorMsgCount, then UserMsgCount: 3 and 2 give "(3/2)".
    TV_TRY_ASSERT_EQ(ChildTexts("u1", 4), (QStringList{"w1(3/2)", "w2(3/2)"}), kTreeWaitMs);
    EXPECT_FALSE(m_panel->FindContactItemWidget("w1", 5)->TextStyle().isEmpty());

    QTreeWidgetItem* visitor = m_panel->FindContactTreeItem("w1", 5);
    // No events run between this click and the removal, so the click is still waiting to be
    // reported when its row is taken away.
    m_panel->R_OnContactTreeVeiwClicked(visitor, 0);
    m_panel->UpdateValue("REMOVE_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE", "u1");
    EXPECT_EQ(m_panel->EntryCount(), before);
    EXPECT_FALSE(m_panel->FindContactItemWidget("w1", 5));
    EXPECT_FALSE(m_panel->FindContactItemData("w2", 5));
    // A click pending on a removed row reports nothing.
    QSignalSpy singles(m_panel.get(), &UIContactTreePanel::S_OnContactSingleClick);
    EXPECT_FALSE(singles.wait(60));

    // Once in the tree: a row waiting to go in under the colleague and a
    // removal waiting inside it are called off with it.
    auto watchedBy = [&](const char* key, const char* colleague) {
        MContactItemData* watched = Node(key, 5, key);
        watched->SetValueByKey("CustomerID", colleague);
        Send("ADD_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE_VISITOR", watched);
    };
    Send("ADD_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE", Node("u2", 4));
    watchedBy("w3", "u2");
    TV_TRY_ASSERT_EQ(m_panel->PendingCount(), 0, kTreeWaitMs);
    // One child is left under MONITOR_CHAT: the row of "u1" has gone from the widget and "u2" has
    // come in.
    ASSERT_EQ(ChildTexts("3", 3).size(), 1);
    watchedBy("w4", "u2");
    m_panel->UpdateValue("REMOVE_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE_VISITOR", "w3");
    // The insertion of "w4" and the removal of "w3".
    EXPECT_EQ(m_panel->PendingCount(), 2);
    m_panel->UpdateValue("REMOVE_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE", "u2");
    // What remains is the removal of "u2" itself, which takes "w3" out along with it. "w4" never
    // reaches the widget. The entries are gone at once, although the row of "u2" still stands in
    // the tree until the layout.
    EXPECT_EQ(m_panel->PendingCount(), 1);
    EXPECT_EQ(m_panel->EntryCount(), before);
    TV_TRY_ASSERT_EQ(ChildTexts("3", 3), QStringList(), kTreeWaitMs);
    EXPECT_EQ(m_panel->PendingCount(), 0);
}

TEST_F(FurnitureContactTree, ACrowdCostsNoWidgetPerRowAndLeavesWithTheNextLayout)
{
    TV_TRY_ASSERT_EQ(m_panel->PendingCount(), 0, kTreeWaitMs);
    for (int i = 0; i < 300; ++i)
        Send("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", Node(QStringLiteral("v%1").arg(i), 12));
    // No events have run since the first Send, so all 300 rows are still waiting.
    EXPECT_TRUE(ChildTexts("10", 10).isEmpty());
    TV_TRY_ASSERT_EQ(ChildTexts("10", 10).size(), 300, kTreeWaitMs);
    EXPECT_EQ(ChildTexts("10", 10).first(), QStringLiteral("v299"));
    EXPECT_TRUE(m_panel->uniformRowHeights());
    // Leaves room for a few widgets of the view's own, but would fail at once if 300 rows each
    // brought one.
    EXPECT_LT(m_panel->viewport()->findChildren<QWidget*>().size(), 5);

    // One who leaves before the next layout never shows; one who leaves after
    // cannot be found at once and its row goes with the next layout.
    Send("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", Node("v300", 12));
    m_panel->UpdateValue("REMOVE_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", "v300");
    m_panel->UpdateValue("REMOVE_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", "v0");
    EXPECT_FALSE(m_panel->FindContactTreeItem("v300", 12));
    EXPECT_FALSE(m_panel->FindContactTreeItem("v0", 12));
    // "v0" arrived first and so stands last. Its data is already released from the row while the
    // item itself stays until the layout.
    EXPECT_EQ(ChildTexts("10", 10).last(), QStringLiteral("(no row)"));
    // 300 less "v0"; "v300" was called off while waiting and never counted.
    TV_TRY_ASSERT_EQ(ChildTexts("10", 10).size(), 299, kTreeWaitMs);
    EXPECT_FALSE(ChildTexts("10", 10).contains(QStringLiteral("v0")));
    EXPECT_EQ(ChildTexts("10", 10).first(), QStringLiteral("v299"));
    EXPECT_EQ(m_panel->PendingCount(), 0);
}

TEST_F(FurnitureContactTree, RowsShowTheirIconsByNodeType)
{
    // Rows are used here without a panel: giving one its node is enough to work out text, styles
    // and icons.
    UIContactTreeItemData department;
    MContactItemData* dept = Node("d1", 7, "客服部");
    department.SetContactItemData(dept);
    EXPECT_EQ(department.GetText(), QStringLiteral("客服部"));
    EXPECT_FALSE(department.IsVisitorIconShown());

    UIContactTreeItemData colleague;
    colleague.SetContactItemData(Node("nobody-here", 8));
    EXPECT_TRUE(colleague.VisitorIconStyle().contains(QStringLiteral("a_colleague_offline_state")));

    UIContactTreeItemData watched;
    MContactItemData* node = Node("w", 5, "访客");
    // No visitor messages, so the text gets no style, unlike the 3/2 row in
    // RemovingASubtreeLeavesNoDanglingEntry.
    node->SetValueByKey("VisitorMsgCount", "0");
    node->SetValueByKey("UserMsgCount", "4");
    node->SetValueByKey("Device", "phone");
    watched.SetContactItemData(node);
    EXPECT_EQ(watched.GetText(), QStringLiteral("访客(0/4)"));
    EXPECT_TRUE(watched.TextStyle().isEmpty());
    EXPECT_TRUE(watched.MobileIconStyle().contains(QStringLiteral("phone.png")));
}

} // namespace

namespace {

TEST_F(FurnitureContactTree, RowsComeFromTheirPoolAndGoBackToIt)
{
    // The pool is shared beyond this panel, so slot counts are compared with the number in use at
    // the start and not with zero.
    UIContactTreeRowPool& pool = UIContactTreeRowPool::Rows();
    TV_TRY_ASSERT_EQ(m_panel->PendingCount(), 0, kTreeWaitMs);
    const int before = pool.InUse();
    const int fixtureRows = m_panel->EntryCount();
    // More than one block can hold, so the crowd spans several blocks where the pool uses them.
    const int visitors = UIContactTreeRowPool::SlotsPerBlock + 200;
    for (int i = 0; i < visitors; ++i)
        Send("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", Node(QStringLiteral("v%1").arg(i), 12));
    // A slot is taken as soon as the visitor arrives, before his row is laid out.
    EXPECT_EQ(pool.InUse(), before + visitors);
    TV_TRY_ASSERT_EQ(ChildTexts("10", 10).size(), visitors, kTreeWaitMs);

    // Visitors who leave give their slots back once their rows are out;
    // the next crowd takes those slots again.
    for (int i = 0; i < 500; ++i)
        m_panel->UpdateValue("REMOVE_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", QStringLiteral("v%1").arg(i));
    TV_TRY_ASSERT_EQ(ChildTexts("10", 10).size(), visitors - 500, kTreeWaitMs);
    EXPECT_EQ(pool.InUse(), before + visitors - 500);
    const int blocks = pool.Blocks();
    for (int i = 0; i < 500; ++i)
        Send("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", Node(QStringLiteral("w%1").arg(i), 12));
    EXPECT_EQ(pool.InUse(), before + visitors);
    // The 500 newcomers fit exactly into the 500 slots given back, so no block may be added.
    EXPECT_EQ(pool.Blocks(), blocks);

    // The tree gives back every row it holds, waiting ones too.
    m_panel.reset();
    // The starting number already included the fixture's own roots and groups; they go with the
    // panel too, so the count ends below it by that many.
    EXPECT_EQ(pool.InUse(), before - fixtureRows);
}

} // namespace

TEST_F(FurnitureContactTree, TheSelectionStaysWithItsVisitor)
{
    for (const char* key : {"v1", "v2", "v3"})
        Send("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", Node(key, 12));
    TV_TRY_ASSERT_EQ(m_panel->PendingCount(), 0, kTreeWaitMs);
    auto select = [&](const char* key) {
        QTreeWidgetItem* item = m_panel->FindContactTreeItem(key, 12);
        // An item belongs to no tree widget until its layout has put it in, and until then it
        // cannot be made current.
        ASSERT_EQ(item->treeWidget(), m_panel.get());
        m_panel->setCurrentItem(item);
        ASSERT_EQ(m_panel->selectedItems(), QList<QTreeWidgetItem*>{item});
    };

    // Steps away to 已离开: his new row is the selected one.
    select("v2");
    m_panel->UpdateValue("REMOVE_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", "v2");
    // The new row shares just the key with the old one, as its type changes from 12 to 13. Both
    // changes wait for the same layout, and the selection has to be carried from one row to the
    // other.
    Send("ADD_E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR", Node("v2", 13));
    TV_TRY_ASSERT_EQ(m_panel->PendingCount(), 0, kTreeWaitMs);
    QTreeWidgetItem* left = m_panel->FindContactTreeItem("v2", 13);
    ASSERT_TRUE(left);
    EXPECT_EQ(m_panel->currentItem(), left);
    EXPECT_EQ(m_panel->selectedItems(), QList<QTreeWidgetItem*>{left});

    // Gone for good: nobody is selected in his place, and a later visitor
    // of the same group does not take it either.
    select("v1");
    m_panel->UpdateValue("DELETE_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", "v1");
    TV_TRY_ASSERT_EQ(ChildTexts("10", 10).size(), 1, kTreeWaitMs);
    // Left to itself, the item view moves the current item to a neighbouring row when the current
    // one is removed, which would put another visitor in his place.
    EXPECT_EQ(m_panel->currentItem(), nullptr);
    EXPECT_TRUE(m_panel->selectedItems().isEmpty());
    Send("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", Node("v4", 12));
    TV_TRY_ASSERT_EQ(m_panel->PendingCount(), 0, kTreeWaitMs);
    EXPECT_TRUE(m_panel->selectedItems().isEmpty());
}

TEST_F(FurnitureContactTree, RowsStayPutUnderARestingPointer)
{
    // A hold longer than the test: only the pointer leaving ends it.
    Make(UIHoldTimes{TvTestTime::Scaled(60000)});
    m_panel->resize(240, 600);
    m_panel->show();
    for (const char* key : {"v1", "v2"})
        Send("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", Node(key, 12));
    TV_TRY_ASSERT_EQ(m_panel->PendingCount(), 0, kTreeWaitMs);
    m_panel->UpdateObject("EXPANDALL", nullptr);
    ASSERT_EQ(ChildTexts("10", 10), (QStringList{"v2", "v1"}));
    UIPointerHold* pointer = m_panel->Hold();
    // Sent to the viewport by hand, so the hold sees a pointer inside the tree wherever the real
    // mouse is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(m_panel->viewport(), &enter);
    QTreeWidgetItem* aimed = m_panel->FindContactTreeItem("v1", 12);
    const QPoint aim = m_panel->visualItemRect(aimed).center();

    // A visitor arriving on top and one above leaving wait for the pointer.
    Send("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", Node("v3", 12));
    m_panel->UpdateValue("REMOVE_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", "v2");
    TV_TRY_ASSERT_TRUE(pointer->HasHeld(), kTreeWaitMs);
    // The position alone could not show the hold: with "v3" added and "v2" removed above it, "v1"
    // would end up at the same height again. The count shows that both changes still wait.
    EXPECT_EQ(m_panel->PendingCount(), 2);
    EXPECT_EQ(m_panel->itemAt(aim), aimed);
    QSignalSpy singles(m_panel.get(), &UIContactTreePanel::S_OnContactSingleClick);
    QTest::mouseClick(m_panel->viewport(), Qt::LeftButton, Qt::NoModifier, aim);
    ASSERT_TRUE(singles.wait(kTreeWaitMs));
    EXPECT_EQ(singles.first().first().value<MContactItemData*>()->GetKey(), QStringLiteral("v1"));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_panel->viewport(), &leave);
    // Checked without waiting: the leave event is handled inside sendEvent, and both changes must
    // be applied by the time it returns.
    EXPECT_EQ(m_panel->PendingCount(), 0);
    EXPECT_EQ(ChildTexts("10", 10), (QStringList{"v3", "v1"}));
}

// Uses the default hold times and sends no leave event, so the hold has to run out by itself while
// the pointer stays inside.
TEST_F(FurnitureContactTree, ARowHeldUnderARestingPointerWaitsFromItsArrival)
{
    m_panel->resize(240, 600);
    m_panel->show();
    Send("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", Node("v1", 12));
    TV_TRY_ASSERT_EQ(m_panel->PendingCount(), 0, kTreeWaitMs);
    UIPointerHold* pointer = m_panel->Hold();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(m_panel->viewport(), &enter);

    // The longest wait starts as the row comes, before the tree's next
    // layout, which may come up to a second later in a big tree.
    Send("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", Node("v2", 12));
    // Nothing has run since the Send, so the row must count as held from its arrival and not from
    // the first layout that would have placed it.
    EXPECT_EQ(m_panel->PendingCount(), 1);
    EXPECT_TRUE(pointer->HasHeld());
    TV_TRY_ASSERT_EQ(m_panel->PendingCount(), 0, kTreeWaitMs);
    EXPECT_EQ(ChildTexts("10", 10), (QStringList{"v2", "v1"}));
    EXPECT_FALSE(pointer->HasHeld());
}
