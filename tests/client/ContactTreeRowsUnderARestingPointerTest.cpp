// The standard window's contact tree under a resting pointer: visitors come
// and go in 排队访客 and 访问中, leave for 已离开, colleagues' chats open and
// end, colleagues come and change their presence, closed groups open; the
// row under the pointer, a group's header as well, holds still, also at the
// tree's top, and every new row is in the tree when the hold ends. Churn and
// aims come from a seeded random source (TV_TEST_SEED repeats a run).
#include "ProcessUiLazyCall.h"
#include "UIContactTreeItemData.h"
#include "UIContactTreePanel.h"
#include "UIPointerHold.h"

#include "MContactItemData.h"

#include "ArrivalsInSight.h"
#include "ContactNodesForTests.h"
#include "TestSupport.h"
#include "TvTestClock.h"
#include "TvTestTime.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int kRestingTreeWaitMs = 5000;

struct RestingNode
{
    QString key;
    int type = 0;
};

class ContactTreeRowsUnderARestingPointer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qRegisterMetaType<MContactItemData*>("MContactItemData*");
        // Departments and colleagues go into the tree through the relay.
        ProcessUiLazyCall::GetInstance()->Start();
        m_seed = TestSupport::RandomSeed();
        std::cout << "seed " << m_seed << std::endl;
        m_random.seed(m_seed);
    }

    void TearDown() override
    {
        m_panel.reset();
        TestSupport::RunDeferredDeletes();
    }

    // A tree with every group, a few rows in each. By default held changes
    // go at the test's next turn of the event loop.
    void Make(int height, int pauseMs = 1)
    {
        m_panel = std::make_unique<UIContactTreePanel>(nullptr, 20, UIHoldTimes{pauseMs});
        m_made = 0;
        m_queued.clear();
        m_online.clear();
        m_offline.clear();
        m_watched.clear();
        m_colleagues.clear();
        Send("ADD_E_UI_MODEL_QUEUE", Node("1", E_UI_MODEL_QUEUE));
        Send("ADD_E_UI_MODEL_MONITOR_CHAT", Node("3", E_UI_MODEL_MONITOR_CHAT));
        Send("ADD_E_UI_MODEL_COLLEAGUE", Node("6", E_UI_MODEL_COLLEAGUE));
        Send("ADD_E_UI_MODEL_MONITOR_VISITOR", Node("9", E_UI_MODEL_MONITOR_VISITOR));
        Send("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE", Node("10", E_UI_MODEL_MONITOR_VISITOR_ONLINE));
        Send("ADD_E_UI_MODEL_MONITOR_VISITOR_OFFLINE", Node("11", E_UI_MODEL_MONITOR_VISITOR_OFFLINE));
        for (const char* watcher : {"m1", "m2"})
            Send("ADD_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE", Node(watcher, E_UI_MODEL_MONITOR_CHAT_COLLEAGUE));
        for (const char* group : {"g1", "g2"}) {
            MContactItemData* node = Node(group, E_UI_MODEL_COLLEAGUE_GROUP);
            node->SetParentId(QStringLiteral("6"));
            Send("ADD_E_UI_MODEL_COLLEAGUE_GROUP", node);
        }
        TV_TRY_ASSERT_TRUE(InTree({"g2", E_UI_MODEL_COLLEAGUE_GROUP}) && m_panel->PendingCount() == 0,
                           TvTestTime::Scaled(kRestingTreeWaitMs));
        QList<RestingNode> arrived;
        for (int i = 0; i < 2; ++i) {
            arrived << QueueJoins() << VisitorArrives() << ChatOpens() << ColleagueComes();
        }
        TV_TRY_ASSERT_TRUE(AllInTree(arrived) && m_panel->PendingCount() == 0, TvTestTime::Scaled(kRestingTreeWaitMs));
        m_panel->UpdateObject("EXPANDALL", nullptr);
        m_panel->resize(240, height);
        m_panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_panel.get(), TvTestTime::Scaled(kRestingTreeWaitMs)));
    }

    MContactItemData* Node(const QString& key, int type) { return MakeContactNode(m_nodes, key, type); }
    void Send(const QString& cmd, MContactItemData* node) { m_panel->UpdateObject(cmd, node); }
    QString NewKey(const char* prefix) { return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(++m_made); }

    // ---- churn, each as the model tells the tree ----

    RestingNode QueueJoins()
    {
        const QString key = NewKey("q");
        Send("ADD_E_UI_MODEL_QUEUE_VISITOR", Node(key, E_UI_MODEL_QUEUE_VISITOR));
        m_queued << key;
        return {key, E_UI_MODEL_QUEUE_VISITOR};
    }
    RestingNode VisitorArrives()
    {
        const QString key = NewKey("v");
        Send("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", Node(key, E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR));
        m_online << key;
        return {key, E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR};
    }
    RestingNode ChatOpens()
    {
        return ChatOpensUnder(m_random.bounded(2) ? QStringLiteral("m1") : QStringLiteral("m2"));
    }
    // A colleague's chat the agent watches opens, or goes back in: its row
    // goes last under the colleague's.
    RestingNode ChatOpensUnder(const QString& watcher, const QString& chat = QString())
    {
        const QString key = chat.isEmpty() ? NewKey("c") : chat;
        MContactItemData* node = Node(key, E_UI_MODEL_MONITOR_CHAT_VISITOR);
        node->SetValueByKey(QStringLiteral("CustomerID"), watcher);
        Send("ADD_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE_VISITOR", node);
        m_watched << key;
        return {key, E_UI_MODEL_MONITOR_CHAT_VISITOR};
    }
    RestingNode ColleagueComes()
    {
        const QString key = NewKey("u");
        MContactItemData* node = Node(key, E_UI_MODEL_COLLEAGUE_CUSTOMER);
        node->SetParentId(m_random.bounded(2) ? QStringLiteral("g1") : QStringLiteral("g2"));
        Send("ADD_E_UI_MODEL_COLLEAGUE_GROUP_CUSTOMER", node);
        m_colleagues << key;
        return {key, E_UI_MODEL_COLLEAGUE_CUSTOMER};
    }
    // The visitor goes from 访问中 to 已离开: his row goes out and another in.
    RestingNode VisitorLeaves(const QString& key)
    {
        m_online.removeAll(key);
        m_panel->UpdateValue("REMOVE_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", key);
        Send("ADD_E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR", Node(key, E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR));
        m_offline << key;
        return {key, E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR};
    }
    void PresenceChanges(const QString& key)
    {
        MContactItemData* node = Node(key, E_UI_MODEL_COLLEAGUE_CUSTOMER);
        node->SetValueByKey(QStringLiteral("UICONTACTTREEMODEL_CMD"), QStringLiteral("ColleagueStateChange"));
        node->SetValueByKey(QStringLiteral("newState"), QString::number(int(m_random.bounded(4))));
        Send("UPDATE_E_UI_MODEL_COLLEAGUE_GROUP_CUSTOMER", node);
    }

    // A random node of the list, taken out of it when `take`.
    QString Pick(QStringList& keys, bool take)
    {
        const int at = int(m_random.bounded(keys.size()));
        return take ? keys.takeAt(at) : keys.at(at);
    }

    bool InTree(const RestingNode& node) const
    {
        QTreeWidgetItem* item = m_panel->FindContactTreeItem(node.key, node.type);
        return item && item->treeWidget() == m_panel.get();
    }
    bool AllInTree(const QList<RestingNode>& nodes) const
    {
        for (const RestingNode& node : nodes) {
            if (!InTree(node))
                return false;
        }
        return true;
    }

    static void SendTo(QWidget* widget, QEvent::Type type)
    {
        QEvent event(type);
        QApplication::sendEvent(widget, &event);
    }

    // A tree with a long queue above 监控对话 and the groups below it
    // closed, at its top, its viewport ending where the groups start, or
    // where the last chat under 监控对话 starts (`lastChatAtEdge`); the
    // pointer rests on the first colleague under 监控对话. Rows going out of
    // the queue then give the tree room above its rows, which keeps a row
    // at that height below the bottom edge, though the tree could show it.
    void MakeWatchedChats(bool lastChatAtEdge, int pauseMs = UIHoldTimes::PauseMs)
    {
        Make(400, pauseMs);
        if (::testing::Test::HasFatalFailure())
            return;
        QList<RestingNode> added;
        for (int i = 0; i < 18; ++i)
            added << QueueJoins();
        // Another chat of the second colleague's: his last starts at the edge.
        if (lastChatAtEdge)
            added << ChatOpensUnder(QStringLiteral("m2"));
        TV_TRY_ASSERT_TRUE(AllInTree(added) && m_panel->PendingCount() == 0, TvTestTime::Scaled(kRestingTreeWaitMs));
        for (const RestingNode& group : {RestingNode{"6", E_UI_MODEL_COLLEAGUE}, RestingNode{"9", E_UI_MODEL_MONITOR_VISITOR}})
            m_panel->FindContactTreeItem(group.key, group.type)->setExpanded(false);
        m_panel->scrollToTop();
        QTreeWidgetItem* edge = lastChatAtEdge ? LastUnder(QStringLiteral("m2"))
                                               : m_panel->FindContactTreeItem("6", E_UI_MODEL_COLLEAGUE);
        ASSERT_NE(edge, nullptr);
        QWidget* viewport = m_panel->viewport();
        const int frame = m_panel->height() - viewport->height();
        m_panel->resize(m_panel->width(), frame + m_panel->visualItemRect(edge).top());
        QCoreApplication::processEvents();
        ASSERT_EQ(m_panel->verticalScrollBar()->value(), 0);
        ASSERT_EQ(m_panel->visualItemRect(edge).top(), viewport->height());
        QTreeWidgetItem* watcher = m_panel->FindContactTreeItem("m1", E_UI_MODEL_MONITOR_CHAT_COLLEAGUE);
        m_aim = m_panel->visualItemRect(watcher).center();
        QCursor::setPos(viewport->mapToGlobal(m_aim));
        SendTo(viewport, QEvent::Enter);
        ASSERT_TRUE(m_panel->Hold()->Holding());
        ASSERT_EQ(At(m_aim, &m_aimTop), QStringLiteral("m1/%1").arg(E_UI_MODEL_MONITOR_CHAT_COLLEAGUE));
    }

    // The last row under the colleague's node.
    QTreeWidgetItem* LastUnder(const QString& watcher) const
    {
        QTreeWidgetItem* node = m_panel->FindContactTreeItem(watcher, E_UI_MODEL_MONITOR_CHAT_COLLEAGUE);
        return node && node->childCount() > 0 ? node->child(node->childCount() - 1) : nullptr;
    }

    // Whether a watched chat's row is in the viewport, and where the tree
    // stands: for arrivals that must come into sight.
    ArrivalsInSight::InSight WatchedChatInSight() const
    {
        return [this](const QString& key) { return InViewport({key, E_UI_MODEL_MONITOR_CHAT_VISITOR}); };
    }
    ArrivalsInSight::Describe ScrolledTo() const
    {
        return [this] {
            return "bar " + std::to_string(m_panel->verticalScrollBar()->minimum()) + " <= "
                   + std::to_string(m_panel->verticalScrollBar()->value());
        };
    }

    bool InViewport(const RestingNode& node) const
    {
        QTreeWidgetItem* item = m_panel->FindContactTreeItem(node.key, node.type);
        return InTree(node) && m_panel->viewport()->rect().contains(m_panel->visualItemRect(item).center());
    }

    // Who is drawn at that point of the viewport, and where the row's top is.
    QString At(const QPoint& at, int* top = nullptr) const
    {
        QTreeWidgetItem* item = m_panel->itemAt(at);
        UIContactTreeItemData* row = m_panel->RowOf(item);
        if (!row)
            return item ? QStringLiteral("blank") : QString();
        if (top)
            *top = m_panel->visualItemRect(item).top();
        return row->GetKey() + QLatin1Char('/') + QString::number(row->GetNodeType());
    }

    // The room above the first row is drawn blank, and the rows below it.
    std::string DrawnFault() const
    {
        const int room = -m_panel->verticalScrollBar()->value();
        if (room <= 0)
            return std::string();
        const QImage image = m_panel->viewport()->grab().toImage();
        const QRgb blank = image.pixel(image.width() / 2, 0);
        for (int y = 0; y < room && y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != blank)
                    return "something drawn at y " + std::to_string(y) + " in the room of " + std::to_string(room);
            }
        }
        const QRect first = m_panel->visualRect(m_panel->model()->index(0, 0));
        for (int y = qMax(room, first.top()); y <= first.bottom() && y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != blank)
                    return std::string();
            }
        }
        return "the first row, at " + std::to_string(first.top()) + ", is not drawn below the room of "
               + std::to_string(room);
    }

    std::unique_ptr<UIContactTreePanel> m_panel;
    std::vector<std::unique_ptr<MContactItemData>> m_nodes;
    QRandomGenerator m_random;
    unsigned m_seed = 0;
    int m_made = 0;
    QStringList m_queued;
    QStringList m_online;
    QStringList m_offline;
    QStringList m_watched;
    QStringList m_colleagues;
    // Where the pointer rests, and the top of the row there.
    QPoint m_aim;
    int m_aimTop = -1;
};

// Seeded churn under a pointer that rests on one row after another: when the
// hold ends the row under the pointer holds still (unless it went itself),
// every new row is in the tree; when the pointer leaves, the tree is back in
// its own range, at its top when it rested there.
TEST_F(ContactTreeRowsUnderARestingPointer, TheRowUnderThePointerHoldsStillThroughChurnAtEitherEnd)
{
    // A short tree whose rows all fit, and a tall one scrolled to its ends.
    for (const int height : {900, 220}) {
        SCOPED_TRACE("height " + std::to_string(height) + ", seed " + std::to_string(m_seed));
        Make(height);
        if (HasFatalFailure())
            return;
        QTreeWidget* view = m_panel.get();
        QScrollBar* bar = view->verticalScrollBar();
        const Qt::ScrollBarPolicy policy = view->verticalScrollBarPolicy();
        for (int round = 0; round < 80; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            if (round % 10 == 0) {
                // From outside: a group opens or closes as the agent wants,
                // the tree at its top or at its bottom.
                SendTo(view->viewport(), QEvent::Leave);
                QTreeWidgetItem* group = view->topLevelItem(int(m_random.bounded(view->topLevelItemCount())));
                group->setExpanded(m_random.bounded(3) != 0);
                if (round % 20 == 0)
                    view->scrollToTop();
                else
                    view->scrollToBottom();
            }
            // The pointer rests on a row in sight, a group's header too.
            QList<QPoint> aims;
            for (int y = 2; y < view->viewport()->height(); y += 7) {
                if (view->itemAt(QPoint(20, y)))
                    aims << QPoint(20 + int(m_random.bounded(150)), y);
            }
            ASSERT_FALSE(aims.isEmpty());
            const QPoint aim = aims.at(int(m_random.bounded(aims.size())));
            QCursor::setPos(view->viewport()->mapToGlobal(aim));
            SendTo(view->viewport(), QEvent::Enter);
            int top = -1;
            const QString aimed = At(aim, &top);
            const auto scrolled = [bar] {
                return std::to_string(bar->minimum()) + " <= " + std::to_string(bar->value())
                       + " <= " + std::to_string(bar->maximum());
            };
            const std::string scrolledBefore = scrolled();

            QList<RestingNode> arrived;
            // A row that arrived and left again in the same churn never shows.
            const auto gone = [&](const QString& key) {
                QList<RestingNode> still;
                for (const RestingNode& node : qAsConst(arrived)) {
                    if (node.key != key)
                        still << node;
                }
                arrived = still;
                return key;
            };
            QStringList what;
            const int events = 1 + int(m_random.bounded(3));
            for (int e = 0; e < events; ++e) {
                switch (m_random.bounded(9)) {
                case 0:
                    arrived << QueueJoins();
                    what << QStringLiteral("queue joins");
                    break;
                case 1:
                    if (!m_queued.isEmpty()) {
                        m_panel->UpdateValue("REMOVE_E_UI_MODEL_QUEUE_VISITOR", gone(Pick(m_queued, true)));
                        what << QStringLiteral("queue leaves");
                    }
                    break;
                case 2:
                    arrived << VisitorArrives();
                    what << QStringLiteral("visitor arrives");
                    break;
                case 3:
                    if (!m_online.isEmpty()) {
                        arrived << VisitorLeaves(gone(Pick(m_online, false)));
                        what << QStringLiteral("visitor leaves");
                    }
                    break;
                case 4:
                    if (!m_offline.isEmpty()) {
                        m_panel->UpdateValue("DELETE_E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR",
                                             gone(Pick(m_offline, true)));
                        what << QStringLiteral("visitor gone");
                    }
                    break;
                case 5:
                    arrived << ChatOpens();
                    what << QStringLiteral("chat opens");
                    break;
                case 6:
                    if (!m_watched.isEmpty()) {
                        m_panel->UpdateValue("REMOVE_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE_VISITOR",
                                             gone(Pick(m_watched, true)));
                        what << QStringLiteral("chat ends");
                    }
                    break;
                case 7:
                    arrived << ColleagueComes();
                    what << QStringLiteral("colleague comes");
                    break;
                default:
                    if (!m_colleagues.isEmpty())
                        PresenceChanges(Pick(m_colleagues, false));
                    // Closed groups open as the model asks.
                    m_panel->UpdateObject("EXPANDALL", nullptr);
                    what << QStringLiteral("presence, groups open");
                    break;
                }
            }
            SCOPED_TRACE(what.join(QStringLiteral(", ")).toStdString() + " under " + aimed.toStdString());
            TV_TRY_ASSERT_TRUE(AllInTree(arrived) && m_panel->PendingCount() == 0 && !m_panel->Hold()->HasHeld(),
                               TvTestTime::Scaled(kRestingTreeWaitMs));
            const QStringList parts = aimed.split(QLatin1Char('/'));
            const bool stays = parts.size() == 2 && InTree({parts.at(0), parts.at(1).toInt()});
            if (stays) {
                int afterTop = -2;
                EXPECT_EQ(At(aim, &afterTop), aimed) << "another row slid under the pointer; scrolled " << scrolledBefore << ", then "
                                            << scrolled();
                EXPECT_EQ(afterTop, top);
            }
            EXPECT_EQ(DrawnFault(), "");

            if (round % 10 == 9) {
                SendTo(view->viewport(), QEvent::Leave);
                EXPECT_GE(bar->value(), 0);
                EXPECT_LE(bar->value(), bar->maximum());
                if (round % 20 == 9) {
                    EXPECT_EQ(bar->value(), 0) << "not back at the top it rested at";
                }
                EXPECT_EQ(view->verticalScrollBarPolicy(), policy);
            }
        }
        SendTo(view->viewport(), QEvent::Leave);
        view->hide();
    }
}

// A press on a row partly out of sight, at the tree's bottom or top edge: the
// tree does not scroll that row into sight a double-click interval later,
// which moved every row under the resting hand by part of a row.
// A row that came while the pointer was away waits for the tree's next
// layout; the pointer coming to rest on the tree before then holds it no
// longer than if the pointer had rested when it came.
TEST_F(ContactTreeRowsUnderARestingPointer, ARowThatCameBeforeThePointerRestedWaitsNoLongerThanTheHold)
{
    // A hold longer than any wait of the test: only when the row came can end it.
    const int pauseMs = TvTestTime::Scaled(600000);
    Make(400, pauseMs);
    TvTestClock clock;
    QWidget* viewport = m_panel->viewport();
    SendTo(viewport, QEvent::Leave);
    const RestingNode comes = QueueJoins();
    ASSERT_FALSE(InTree(comes)) << "in before the tree's next layout";
    clock.Advance(pauseMs + 1000);
    QCursor::setPos(viewport->mapToGlobal(QPoint(20, 20)));
    SendTo(viewport, QEvent::Enter);
    ASSERT_TRUE(m_panel->Hold()->Holding());
    TV_TRY_ASSERT_TRUE(InTree(comes), TvTestTime::Scaled(kRestingTreeWaitMs));
}

TEST_F(ContactTreeRowsUnderARestingPointer, APressOnARowPartlyInSightMovesNoRow)
{
    const auto restore = qScopeGuard([doubleClick = QApplication::doubleClickInterval()] {
        QApplication::setDoubleClickInterval(doubleClick);
    });
    QApplication::setDoubleClickInterval(1);
    Make(220);
    if (HasFatalFailure())
        return;
    QTreeWidget* view = m_panel.get();
    QScrollBar* bar = view->verticalScrollBar();
    for (const bool atBottom : {true, false}) {
        SCOPED_TRACE(atBottom ? "bottom edge" : "top edge");
        // Scrolled so that a row stands half out at that edge.
        bar->setValue(atBottom ? bar->minimum() + 5 : bar->minimum() + 11);
        const int edge = atBottom ? view->viewport()->height() - 3 : 2;
        QTreeWidgetItem* item = view->itemAt(QPoint(20, edge));
        ASSERT_NE(item, nullptr);
        const QRect rect = view->visualItemRect(item);
        ASSERT_TRUE(atBottom ? rect.bottom() >= view->viewport()->height() : rect.top() < 0)
            << rect.top() << ".." << rect.bottom();
        const QPoint aim(20, edge);
        QCursor::setPos(view->viewport()->mapToGlobal(aim));
        SendTo(view->viewport(), QEvent::Enter);
        int top = -1;
        const QString aimed = At(aim, &top);
        const int value = bar->value();
        QSignalSpy scrolled(bar, &QScrollBar::valueChanged);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, aim);
        scrolled.wait(TvTestTime::Scaled(1000));
        int topAfter = -2;
        EXPECT_EQ(At(aim, &topAfter), aimed);
        EXPECT_EQ(topAfter, top);
        EXPECT_EQ(bar->value(), value);
        SendTo(view->viewport(), QEvent::Leave);
    }
}

// A colleague's chat that opens under 监控对话 while the pointer rests on the
// tree and changes keep coming every 300 ms is in the viewport within 1.5 s
// of its arrival, on the program's clock alone: the room above the rows,
// left by queued visitors going out above the pointer, no longer keeps it
// below the bottom edge until the pointer leaves.
TEST_F(ContactTreeRowsUnderARestingPointer, AWatchedChatOpeningUnderARestingPointerIsInSightWithinItsTime)
{
    TvTestClock clock;
    MakeWatchedChats(false);
    if (HasFatalFailure())
        return;
    const qint64 stepMs = 300;
    const qint64 inSightMs = 1500;
    // Steps at which a chat opens; at the others a queued visitor goes.
    const QList<int> opens{2, 7, 8, 13, 19};
    ArrivalsInSight arrivals(inSightMs, WatchedChatInSight(), ScrolledTo());
    for (int step = 0; step < 24; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        clock.Advance(stepMs);
        if (opens.contains(step)) {
            arrivals.Came(ChatOpensUnder(QStringLiteral("m2")).key, TvTestClock::NowMs());
        } else {
            ASSERT_FALSE(m_queued.isEmpty());
            m_panel->UpdateValue("REMOVE_E_UI_MODEL_QUEUE_VISITOR", Pick(m_queued, true));
        }
        // What is due now runs at the next turns; no time passes.
        for (int turn = 0; turn < 4; ++turn)
            QCoreApplication::processEvents();
        arrivals.Judge(TvTestClock::NowMs());
    }
    EXPECT_EQ(arrivals.Judged(), arrivals.Count());
    SendTo(m_panel->viewport(), QEvent::Leave);
}

// A watched chat's row taken out and put back, as when its chat comes again,
// is no new row: where the room above keeps it below the bottom edge it
// stays there while the pointer rests, and the row under the pointer does
// not move, however long the pointer stays.
TEST_F(ContactTreeRowsUnderARestingPointer, AWatchedChatPutBackMovesNoRowUnderARestingPointer)
{
    TvTestClock clock;
    MakeWatchedChats(true);
    if (HasFatalFailure())
        return;
    const QString putBack = m_panel->RowOf(LastUnder(QStringLiteral("m2")))->GetKey();
    const QString resting = At(m_aim);
    for (int step = 0; step < 20; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        clock.Advance(300);
        if (step == 5 || step == 11) {
            m_panel->UpdateValue("REMOVE_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE_VISITOR", putBack);
            ChatOpensUnder(QStringLiteral("m2"), putBack);
        } else {
            ASSERT_FALSE(m_queued.isEmpty());
            m_panel->UpdateValue("REMOVE_E_UI_MODEL_QUEUE_VISITOR", Pick(m_queued, true));
        }
        for (int turn = 0; turn < 4; ++turn)
            QCoreApplication::processEvents();
        int top = -2;
        EXPECT_EQ(At(m_aim, &top).toStdString(), resting.toStdString()) << "bar " << m_panel->verticalScrollBar()->value();
        EXPECT_EQ(top, m_aimTop);
    }
    SendTo(m_panel->viewport(), QEvent::Leave);
}

// Whether a watched chat's row that goes and comes back is new or only put
// back is judged by the pause the tree's hold was made with. Back after that
// pause, however short, it is new: the room above no longer keeps it below
// the bottom edge after its time. Back within it, it stays there, and the
// row under the pointer does not move.
TEST_F(ContactTreeRowsUnderARestingPointer, AWatchedChatBackAfterTheHoldsPauseIsNew)
{
    struct Case
    {
        const char* name;
        int pauseMs;
        bool isNew;
    };
    const qint64 stepMs = 300;
    const qint64 inSightMs = 1500;
    const Case cases[] = {
        {"back within the hold's own pause", UIHoldTimes::PauseMs, false},
        {"back after a short pause", 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(m_seed));
        TvTestClock clock;
        MakeWatchedChats(true, c.pauseMs);
        if (HasFatalFailure())
            return;
        const QString chat = m_panel->RowOf(LastUnder(QStringLiteral("m2")))->GetKey();
        const QString resting = At(m_aim);
        ArrivalsInSight arrivals(inSightMs, WatchedChatInSight(), ScrolledTo());
        for (int step = 0; step < 16; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            // The chat goes at one step and comes back the next.
            clock.Advance(stepMs);
            if (step == 5) {
                m_panel->UpdateValue("REMOVE_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE_VISITOR", chat);
            } else if (step == 6) {
                ChatOpensUnder(QStringLiteral("m2"), chat);
                arrivals.Came(chat, TvTestClock::NowMs());
            } else {
                ASSERT_FALSE(m_queued.isEmpty());
                m_panel->UpdateValue("REMOVE_E_UI_MODEL_QUEUE_VISITOR", Pick(m_queued, true));
            }
            for (int turn = 0; turn < 4; ++turn)
                QCoreApplication::processEvents();
            if (c.isNew) {
                arrivals.Judge(TvTestClock::NowMs());
                continue;
            }
            EXPECT_FALSE(InViewport({chat, E_UI_MODEL_MONITOR_CHAT_VISITOR}));
            int top = -2;
            EXPECT_EQ(At(m_aim, &top).toStdString(), resting.toStdString());
            EXPECT_EQ(top, m_aimTop);
        }
        if (c.isNew) {
            EXPECT_EQ(arrivals.Judged(), arrivals.Count());
        }
        SendTo(m_panel->viewport(), QEvent::Leave);
    }
}

} // namespace
