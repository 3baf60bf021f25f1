// The contact tree moves a node's row by taking its item out and putting a
// new one in for the same node: a visitor who comes back goes to the top of
// 访问中, a watched chat that ends and opens again goes back last under its
// colleague. A press the hand made before such a move reached the screen was
// aimed at that node: it acts on him where his row stands now, as the tree's
// click and double-click routes tell; a press aimed at a node that left does
// nothing. The presses carry the X server's time stamps, as the hand's do:
// the cases run on a real X display, in a child of their own (the guard is
// one per program). Judged on the program's clock.
#include "MContactItemData.h"
#include "UIContactTreeItemData.h"
#include "UIContactTreePanel.h"
#include "X11Native.h"

#include "ContactNodesForTests.h"
#include "StampedPresses.h"
#include "TestSupport.h"
#include "TvTestClock.h"
#include "TvTestTime.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

namespace {

const char kTreeAimedCaseVariable[] = "TV_TREE_PRESS_AIMED_CASE";
const int kTreeAimedWaitMs = 5000;
// The tree tells a click from a double click after this long.
const int kTreeClickIntervalMs = 20;

// What the tree does to the rows between the hand's press and the program taking it.
enum class TreeChange
{
    // The visitor aimed at leaves and comes back: a new row at the top of 访问中.
    VisitorBackAtTheTop,
    // The watched chat aimed at (the last under its colleague) ends and opens
    // again: a new row where the old one stood.
    ChatBackInItsPlace,
    // The visitor aimed at leaves for good.
    VisitorLeaves,
};

struct TreeAimedCase
{
    const char* name;
    TreeChange change;
    bool doubleClick;
    // The node aimed at, and the node the press acts on (empty: nothing).
    const char* aimed;
    const char* acts;
};

const TreeAimedCase kTreeAimedCases[] = {
    {"a double click made before the row of the visitor moved to the top opens him", TreeChange::VisitorBackAtTheTop, true,
     "v5", "v5"},
    {"a click made before the row of the visitor moved to the top chooses him", TreeChange::VisitorBackAtTheTop, false, "v5",
     "v5"},
    {"a click made before the row of the chat was made again in its place chooses it", TreeChange::ChatBackInItsPlace, false,
     "c3", "c3"},
    {"a double click aimed at a visitor who left does nothing", TreeChange::VisitorLeaves, true, "v5", ""},
};

QString NodeKeyOf(const QList<QVariant>& signal)
{
    auto* node = qvariant_cast<MContactItemData*>(signal.value(0));
    return node ? node->GetKey() : QStringLiteral("?");
}

class ContactTreePressAimed
{
public:
    ContactTreePressAimed()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(360, 600);
        auto* layout = new QHBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_tree = new UIContactTreePanel(m_window.get(), kTreeClickIntervalMs, UIHoldTimes{1});
        layout->addWidget(m_tree, 3);
        // A place beside the rows that takes a press and does nothing with it.
        m_aside = new QLabel(QStringLiteral("aside"), m_window.get());
        layout->addWidget(m_aside, 1);
        m_presses.SetWindow(m_window.get());

        Send("ADD_E_UI_MODEL_MONITOR_CHAT", Node("3", E_UI_MODEL_MONITOR_CHAT));
        Send("ADD_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE", Node("m1", E_UI_MODEL_MONITOR_CHAT_COLLEAGUE));
        Send("ADD_E_UI_MODEL_MONITOR_VISITOR", Node("9", E_UI_MODEL_MONITOR_VISITOR));
        Send("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE", Node("10", E_UI_MODEL_MONITOR_VISITOR_ONLINE));
        for (int i = 1; i <= 3; ++i)
            ChatOpens(QStringLiteral("c%1").arg(i));
        // Each goes first under 访问中: v1 ends up last.
        for (int i = 1; i <= 8; ++i)
            VisitorArrives(QStringLiteral("v%1").arg(i));
        ApplyNow();
    }

    bool Show()
    {
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get(), TvTestTime::Scaled(kTreeAimedWaitMs)))
            return false;
        Shown();
        return true;
    }

    void VisitorArrives(const QString& key)
    {
        Send("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", Node(key, E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR));
    }
    void VisitorLeaves(const QString& key)
    {
        m_tree->UpdateValue("REMOVE_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR", key);
    }
    void ChatOpens(const QString& key)
    {
        MContactItemData* node = Node(key, E_UI_MODEL_MONITOR_CHAT_VISITOR);
        node->SetValueByKey(QStringLiteral("CustomerID"), QStringLiteral("m1"));
        Send("ADD_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE_VISITOR", node);
    }
    void ChatEnds(const QString& key) { m_tree->UpdateValue("REMOVE_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE_VISITOR", key); }

    // The changes waiting for the tree's next layout go in now, every group open.
    void ApplyNow() { m_tree->UpdateObject("EXPANDALL", nullptr); }

    // The rows are drawn and the server has them on the screen.
    void Shown()
    {
        QCoreApplication::processEvents();
        m_tree->viewport()->repaint();
        QCoreApplication::processEvents();
    }

    // How the guard maps the server's time stamps: a press beside the rows.
    bool Learn() { return m_presses.Learn(m_aside->mapTo(m_window.get(), m_aside->rect().center())); }

    // The middle of the node's row in the window, or a null point.
    QPoint Spot(const QString& key, int type) const
    {
        QTreeWidgetItem* item = m_tree->FindContactTreeItem(key, type);
        if (!item || item->treeWidget() != m_tree)
            return QPoint();
        return m_tree->viewport()->mapTo(m_window.get(), m_tree->visualItemRect(item).center());
    }

    void Click(const QPoint& at, qint64 when) { m_presses.Click(at, when); }

    UIContactTreePanel* Tree() const { return m_tree; }
    QStringList Verdicts() const { return m_presses.Verdicts(); }

private:
    MContactItemData* Node(const QString& key, int type) { return MakeContactNode(m_nodes, key, type); }
    void Send(const QString& cmd, MContactItemData* node) { m_tree->UpdateObject(cmd, node); }

    // Before the window: the guard comes first, and goes last.
    StampedPresses m_presses;
    std::vector<std::unique_ptr<MContactItemData>> m_nodes;
    std::unique_ptr<QWidget> m_window;
    UIContactTreePanel* m_tree = nullptr;
    QLabel* m_aside = nullptr;
};

// Runs in a child on the X display (QT_QPA_PLATFORM=xcb).
TEST(ContactTreePressAimedChild, DISABLED_OneCase)
{
    const int which = qEnvironmentVariableIntValue(kTreeAimedCaseVariable);
    ASSERT_TRUE(which >= 0 && which < int(std::size(kTreeAimedCases)));
    ASSERT_TRUE(X11Native::IsPlatformX11()) << "runs on an X display only";
    const TreeAimedCase& one = kTreeAimedCases[which];
    qRegisterMetaType<MContactItemData*>("MContactItemData*");
    TvTestClock clock;
    ContactTreePressAimed tree;
    ASSERT_TRUE(tree.Show());
    // The rows have stood a while.
    clock.Advance(3000);
    const bool visitor = one.change != TreeChange::ChatBackInItsPlace;
    const int type = visitor ? E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR : E_UI_MODEL_MONITOR_CHAT_VISITOR;
    const QString aimed = QString::fromLatin1(one.aimed);
    const QPoint spot = tree.Spot(aimed, type);
    ASSERT_FALSE(spot.isNull());
    // Whose rows the tree took a press on.
    QStringList pressed;
    QObject::connect(tree.Tree(), &QTreeWidget::itemPressed, tree.Tree(), [&](QTreeWidgetItem* item) {
        const UIContactTreeItemData* row = tree.Tree()->RowOf(item);
        pressed << (row ? row->GetKey() : QStringLiteral("-"));
    });
    QSignalSpy single(tree.Tree(), &UIContactTreePanel::S_OnContactSingleClick);
    QSignalSpy doubled(tree.Tree(), &UIContactTreePanel::S_OnContactDoubleClick);

    switch (one.change) {
    case TreeChange::VisitorBackAtTheTop:
        tree.VisitorLeaves(aimed);
        tree.VisitorArrives(aimed);
        break;
    case TreeChange::ChatBackInItsPlace:
        tree.ChatEnds(aimed);
        tree.ChatOpens(aimed);
        break;
    case TreeChange::VisitorLeaves:
        tree.VisitorLeaves(aimed);
        break;
    }
    tree.ApplyNow();
    tree.Shown();
    const qint64 shownAt = TvTestClock::NowMs();
    // Where the row went: at the top of 访问中, in its place, or gone.
    const QPoint now = tree.Spot(aimed, type);
    if (one.change == TreeChange::VisitorBackAtTheTop) {
        ASSERT_LT(now.y(), spot.y());
    }
    if (one.change == TreeChange::ChatBackInItsPlace) {
        ASSERT_EQ(now, spot);
    }
    clock.Advance(100);
    ASSERT_TRUE(tree.Learn()) << tree.Verdicts().join(QLatin1Char('\n')).toStdString();

    // Made 150 ms before the change showed, taken now.
    tree.Click(spot, shownAt - 150);
    if (one.doubleClick)
        tree.Click(spot, shownAt - 80);
    const std::string trace = tree.Verdicts().join(QLatin1Char('\n')).toStdString();

    QSignalSpy& told = one.doubleClick ? doubled : single;
    const QString acts = QString::fromLatin1(one.acts);
    if (acts.isEmpty()) {
        // The tree took no press: no row chosen, no click to tell.
        EXPECT_TRUE(pressed.isEmpty()) << pressed.join(QLatin1Char(' ')).toStdString() << "\n" << trace;
        EXPECT_EQ(tree.Tree()->currentItem(), nullptr) << trace;
        return;
    }
    // The tree took the presses on the node's row where it stands now.
    QStringList presses{acts};
    if (one.doubleClick)
        presses << acts;
    EXPECT_EQ(pressed, presses) << pressed.join(QLatin1Char(' ')).toStdString() << "\n" << trace;
    ASSERT_TRUE(told.count() > 0 || told.wait(TvTestTime::Scaled(kTreeAimedWaitMs))) << trace;
    ASSERT_EQ(told.count(), 1) << trace;
    EXPECT_EQ(NodeKeyOf(told.first()), acts) << trace;
    // A double click is no click besides.
    if (one.doubleClick) {
        EXPECT_EQ(single.count(), 0) << trace;
    }
}

class ContactTreePressAimedShown : public ::testing::TestWithParam<int>
{
};

TEST_P(ContactTreePressAimedShown, ActsOnTheNodeAimedAtOrNothing)
{
    const QString display = TestSupport::XvfbDisplay();
    if (display.isEmpty())
        GTEST_SKIP() << "TV_XVFB_DISPLAY is not set";
    QString log;
    EXPECT_TRUE(TestSupport::RunChildTestOnDisplay(display, QStringLiteral("ContactTreePressAimedChild.DISABLED_OneCase"),
                                                   QString::fromLatin1(kTreeAimedCaseVariable),
                                                   QString::number(GetParam()), &log))
        << kTreeAimedCases[GetParam()].name << "\n"
        << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, ContactTreePressAimedShown, ::testing::Range(0, int(std::size(kTreeAimedCases))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return TestSupport::CaseName(kTreeAimedCases[info.param].name);
                         });

} // namespace
