/*
 * Checks how phrases travel from the store through the list and tree models to the panels, and how
 * clicks travel back as signals. A typical test seeds the store, attaches a panel to a model, sets
 * the group id and loads; the model then sends its observers commands such as ADD_SUBNODE, which
 * some tests send to a panel directly. The tree has a personal and a company root, and one id may
 * occur under both. A save announced on the signal bus can start a rebuild that ends on later
 * event-loop turns, so tests wait for IsLoading to turn false.
 */
#include "PhrasesFixture.h"

#include "ClientModelTestSupport.h"
#include "CommonSignalController.h"
#include "MCommonWordData.h"
#include "UIChatCommonWordListModel.h"
#include "UICommonWordListModel.h"
#include "UICommonWordListPanel.h"
#include "UICommonWordSearchWnd.h"
#include "UICommonWordTreeItemData.h"
#include "UICommonWordTreeModel.h"
#include "UICommonWordTreePanel.h"
#include "UIWSCommonWordTreePanel.h"
#include "SlicedFree.h"
#include "TvTestTime.h"

#include <QAbstractItemModelTester>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QTextEdit>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The phrase models and the panels that show them.
namespace {

using namespace Phrases;

// Own group: folder F (a, b), empty folder E, phrase c. Company: folder K (k1), phrase k2.
void SeedGroupAndCompany()
{
    // A folder has to be in the store before its phrases, because Append looks the parent up by
    // id. Each call adds at the end, which gives the order F, E, c that tests index by row.
    Append(Folder("F", "Folder"), kOwn);
    Append(Word("a", "Apple", "red fruit"), "F");
    Append(Word("b", "Banana", "yellow", "Alt + 2"), "F");
    Append(Folder("E", "Empty"), kOwn);
    Append(Word("c", "Cherry", "small fruit"), kOwn);
    UICommonWordInfo company;
    company.Id("company");
    company.Title("company");
    auto* k = new UICommonWordInfo(Folder("K", "Kiwi folder"));
    k->AddChild(new UICommonWordInfo(Word("k1", "Kiwi", "green fruit")));
    company.AddChild(k);
    // The id a is also Apple's id in the own group. Tests rely on this clash to show that lookups,
    // clicks and deletions in one tree do not reach the other.
    company.AddChild(new UICommonWordInfo(Word("a", "Apricot", "company apple id")));
    Store()->CompanyCommonWordInfo(&company);
}

QStringList Titles(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out.append(list.item(i)->text());
    return out;
}

using PhrasesModels = PhrasesTest;

TEST_F(PhrasesModels, SearchListsLeavesOfTheGroupThenOfTheCompany)
{
    SeedGroupAndCompany();
    // The model is shared by the whole process, so the local panel must be detached at the end, or
    // the model would keep a pointer to a dead panel.
    UICommonWordListModel* model = UICommonWordListModel::GetInstance();
    model->SetGroupId(kOwn);
    UICommonWordListPanel panel;
    model->Attach(&panel);
    // Titles and contents are searched. For "fruit" the contents "red fruit", "small fruit" and
    // "green fruit" match, and Banana, whose content is "yellow", does not. An empty text matches
    // every leaf, and a folder without children counts as one, which is why Empty is listed.
    const struct {
        QString text;
        QStringList shown;
    } cases[] = {
        {"", {"Apple", "Banana(Alt + 2)", "Empty", "Cherry", "Kiwi", "Apricot"}},
        {"fruit", {"Apple", "Cherry", "Kiwi"}},
        {"Folder", {}}, // a folder with phrases is never listed itself
        {"Empty", {"Empty"}},
        {"apple", {"Apricot"}}, // case-sensitive: the content of Apricot only
        {"Alt", {}},            // hot keys are not searched
    };
    for (const auto& c : cases) {
        model->Refresh(c.text);
        EXPECT_EQ(Titles(panel), c.shown) << c.text.toStdString();
    }
    model->Detach(&panel);
}

TEST_F(PhrasesModels, ListRowsCutLongTitlesAndClicksReachTheBus)
{
    UICommonWordListPanel panel;
    MCommonWordData fifteen, sixteen, hot;
    // 15 characters is the longest title shown whole; with 16 the row shows the first 15 and three
    // dots.
    fifteen.SetWordInfo("1", "", QString(15, 'x'), "c", "", false);
    sixteen.SetWordInfo("2", "", QString(16, 'y'), QString(25, 'z'), "", false);
    // The hot key is added after the cut, so it stays readable behind a long title.
    hot.SetWordInfo("3", "", QString(20, 'w'), "c", "Alt + 2", false);
    for (MCommonWordData* data : {&fifteen, &sixteen, &hot})
        panel.UpdateObject("ADD_NODE", data);
    EXPECT_EQ(Titles(panel), (QStringList{QString(15, 'x'), QString(15, 'y') + "...",
                                          QString(15, 'w') + "...(Alt + 2)"}));
    // Content in the tooltip is cut to 20 of its 25 characters, without dots, and an empty hot key
    // keeps its label.
    EXPECT_EQ(panel.item(1)->toolTip(), QStringLiteral("快捷键：\r\n大致内容：") + QString(20, 'z'));
    QSignalSpy clicks(UISingleton<CommonSignalController>::GetInstance(),
                      &CommonSignalController::S_OnCommonWordListItemClick);
    // Emitting the widget's own signal stands in for a mouse click. What comes out on the bus is
    // the very pointer given to UpdateObject, so the data must outlive its use by the rows.
    emit panel.itemClicked(panel.item(2));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).value<MCommonWordData*>(), &hot);
    panel.UpdateObject("CLEAR_ALL_NODE", nullptr);
    EXPECT_EQ(panel.count(), 0);
}

TEST_F(PhrasesModels, TreeKeepsTheSameIdInBothTreesApart)
{
    SeedGroupAndCompany();
    UICommonWordTreeModel model;
    UICommonWordTreePanel panel;
    QAbstractItemModelTester tester(panel.ItemModel(), QAbstractItemModelTester::FailureReportingMode::Warning);
    model.Attach(&panel);
    model.SetGroupId(kOwn);
    model.LoadPersonalCommonWords();
    // The slot is called by name through the meta-object. Its argument becomes the model's group
    // id, which the check for "y" below relies on.
    QMetaObject::invokeMethod(&model, "R_SetCommonWordinfo", Q_ARG(QString, "x"));
    const int both = model.NodeCount();
    // The personal root with F, a, b, E and c makes 1 + 5; the company root with K, k1 and its own
    // a makes 1 + 3.
    EXPECT_EQ(both, 1 + 5 + 1 + 3);

    QStandardItem* personal = panel.FindItem("personal");
    ASSERT_NE(personal, nullptr);
    EXPECT_EQ(personal->text(), QStringLiteral("个人常用语"));
    EXPECT_EQ(personal->rowCount(), 3);
    EXPECT_EQ(personal->child(0)->child(1)->text(), "Banana(Alt + 2)");
    EXPECT_TRUE(panel.isExpanded(personal->index()));
    EXPECT_FALSE(panel.isExpanded(personal->child(0)->index()));

    // A clear of one tree leaves the other's node of the same id alone.
    QMetaObject::invokeMethod(&model, "R_SetCommonWordinfo", Q_ARG(QString, "y"));
    EXPECT_EQ(model.NodeCount(), both);
    EXPECT_EQ(model.GetGroupId(), "y");
    // The rebuild may still be under way when the slot returns, and counting before IsLoading is
    // false could see a half-built tree. Afterwards the group id is the own group's again, no
    // longer "y".
    QMetaObject::invokeMethod(&model, "R_SaveCommonWordToLocal");
    TV_TRY_ASSERT_TRUE(!model.IsLoading(), TvTestTime::Scaled(30000));
    EXPECT_EQ(model.NodeCount(), both);
    EXPECT_EQ(model.GetGroupId(), kOwn);
    EXPECT_EQ(panel.ItemModel()->rowCount(), 2);
    model.Detach(&panel);
}

// A click on a row hands over the node of that row's own tree, also when the
// other tree holds the same id, and still after the personal tree was rebuilt.
TEST_F(PhrasesModels, AClickedRowGivesTheNodeOfItsOwnTree)
{
    SeedGroupAndCompany();
    UICommonWordTreeModel model;
    // Init comes before the bus signal emitted further down, which this model is to hear.
    model.Init();
    UICommonWordTreePanel panel(nullptr, 1);
    model.Attach(&panel);
    model.SetGroupId(kOwn);
    model.LoadPersonalCommonWords();
    QMetaObject::invokeMethod(&model, "R_SetCommonWordinfo", Q_ARG(QString, kOwn));
    QSignalSpy clicks(&panel, &UICommonWordTreePanel::S_OnCommonWordTreeItemClick);
    // Names the clicked node by title and tree type, for example "Apple/personal"; the tree type
    // separates two nodes with the same id. A missing row, click or node gives a text of its own,
    // so a failed comparison shows which step went wrong.
    const auto clickedTitle = [&](QStandardItem* item) -> QString {
        if (!item)
            return QStringLiteral("(no row)");
        clicks.clear();
        emit panel.clicked(item->index());
        // wait() sees only signals that arrive while it runs, so the panel has to send the click
        // from the event loop and not from inside the emit above.
        if (!clicks.wait(TvTestTime::Scaled(5000)) || clicks.count() != 1)
            return QStringLiteral("(no click)");
        auto* data = clicks.at(0).at(0).value<MCommonWordData*>();
        return data ? data->GetTitle() + '/' + data->GetTreeType() : QStringLiteral("(no node)");
    };
    for (const bool rebuilt : {false, true}) {
        if (rebuilt) {
            // A change made elsewhere: the save rebuilds the personal tree.
            Append(Word("d", "Date", "sweet fruit"), kOwn);
            emit UISingleton<CommonSignalController>::GetInstance()->S_SaveCommonWordToLocal();
            TV_TRY_ASSERT_TRUE(!model.IsLoading(), TvTestTime::Scaled(30000));
        }
        // Looked up again in each round, since the rebuild replaces the personal rows and item
        // pointers from before it must not be used.
        QStandardItem* personal = panel.FindItem("personal");
        QStandardItem* company = panel.FindItem("company");
        ASSERT_TRUE(personal && company);
        // Date was appended last, so the row numbers hold in both rounds: under personal, 0 is F,
        // 1 is E and 2 is Cherry. The conditionals cover a missing folder row; child() itself
        // returns null for a missing phrase.
        const struct {
            QStandardItem* row;
            QString node;
        } cases[] = {
            {personal->child(0) ? personal->child(0)->child(0) : nullptr, "Apple/personal"},
            {company->child(1), "Apricot/company"},
            {company->child(0) ? company->child(0)->child(0) : nullptr, "Kiwi/company"},
            {personal->child(2), "Cherry/personal"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(clickedTitle(c.row).toStdString(), c.node.toStdString()) << (rebuilt ? "after the rebuild" : "at first");
    }
    model.Detach(&panel);
}

// A group of some thousands of phrases, the given letter before each id and
// title, with a folder of three at the end.
UICommonWordInfo LargeGroup(const QString& letter, QStringList* titles)
{
    // The titles list is added to and not cleared, so a caller that compares it passes a fresh
    // one. It receives 3000 phrase titles and the folder's title, 3001 in all; the three phrases
    // inside the folder are left out because ChildTexts reads one level only.
    UICommonWordInfo root = Folder(kOwn, QStringLiteral("own"));
    for (int i = 0; i < 3000; ++i) {
        root.AddChild(new UICommonWordInfo(Word(letter + QString::number(i), letter + QStringLiteral(" %1").arg(i))));
        titles->append(letter + QStringLiteral(" %1").arg(i));
    }
    // For the letter n the folder is nf and holds nf0, nf1 and nf2, while the phrases beside it
    // run from n0 to n2999.
    auto* folder = new UICommonWordInfo(Folder(letter + QStringLiteral("f"), letter + QStringLiteral(" folder")));
    for (int j = 0; j < 3; ++j)
        folder->AddChild(new UICommonWordInfo(Word(letter + QStringLiteral("f%1").arg(j), QStringLiteral("in %1").arg(j))));
    root.AddChild(folder);
    titles->append(letter + QStringLiteral(" folder"));
    return root;
}

QStringList ChildTexts(const QStandardItem* item)
{
    QStringList out;
    // A null item gives an empty list, so a row that was not found fails the comparison and does
    // not crash the test.
    for (int row = 0; item && row < item->rowCount(); ++row)
        out.append(item->child(row)->text());
    return out;
}

// A rebuild of the tree for a save goes over later turns, so a large group
// never holds the window; every phrase arrives, in order, and a second save
// while one is under way shows the newest group alone.
TEST_F(PhrasesModels, ALargeGroupIsRebuiltOnLaterTurnsWithEveryPhraseInOrder)
{
    SeedGroupAndCompany();
    UICommonWordTreeModel model;
    model.Init();
    UICommonWordTreePanel standard;
    model.Attach(&standard);
    model.SetGroupId(kOwn);
    model.LoadPersonalCommonWords();
    QMetaObject::invokeMethod(&model, "R_SetCommonWordinfo", Q_ARG(QString, kOwn));
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();

    QStringList first;
    Store()->SetCommonWordInfo(LargeGroup("n", &first), kOwn);
    emit bus->S_SaveCommonWordToLocal();
    EXPECT_TRUE(model.IsLoading());
    // The emit has only scheduled the work: no row of the new group exists before the event loop
    // runs.
    EXPECT_EQ(standard.FindItem("n0"), nullptr);
    TV_TRY_ASSERT_TRUE(!model.IsLoading(), TvTestTime::Scaled(30000));
    EXPECT_EQ(ChildTexts(standard.FindItem("personal")), first);
    EXPECT_EQ(ChildTexts(standard.FindItem("nf")), (QStringList{"in 0", "in 1", "in 2"}));

    // Saved again while the first rebuild waits, and again while it shows.
    QStringList second;
    // The event loop does not run between the saves of m and p, so p is in the store before a
    // rebuild for m gets a turn.
    Store()->SetCommonWordInfo(LargeGroup("m", &second), kOwn);
    emit bus->S_SaveCommonWordToLocal();
    QStringList third;
    Store()->SetCommonWordInfo(LargeGroup("p", &third), kOwn);
    emit bus->S_SaveCommonWordToLocal();
    // Finding p0 means that the rows of p have started to arrive. The save of q then has to push
    // out what is already shown.
    TV_TRY_ASSERT_TRUE(standard.FindItem("p0") != nullptr, TvTestTime::Scaled(30000));
    QStringList fourth;
    Store()->SetCommonWordInfo(LargeGroup("q", &fourth), kOwn);
    emit bus->S_SaveCommonWordToLocal();
    TV_TRY_ASSERT_TRUE(!model.IsLoading(), TvTestTime::Scaled(30000));
    EXPECT_EQ(ChildTexts(standard.FindItem("personal")), fourth);
    EXPECT_EQ(ChildTexts(standard.FindItem("qf")), (QStringList{"in 0", "in 1", "in 2"}));
    // One id from each replaced group, and pf0 from inside a folder, to show that no earlier row
    // is left among those of q.
    for (const char* gone : {"n0", "m0", "p0", "pf0"})
        EXPECT_EQ(standard.FindItem(gone), nullptr) << gone;
    // The root and its rows, and the company's tree beside them.
    EXPECT_EQ(model.NodeCount(), 1 + 3000 + 1 + 3 + 1 + 3);
    EXPECT_EQ(standard.ItemModel()->rowCount(), 2);
    model.Detach(&standard);
}

// The model and its panel closed while a rebuild waits, copies or shows:
// nothing is left behind or freed twice.
TEST_F(PhrasesModels, ClosingDuringARebuildLosesAndBreaksNothing)
{
    QStringList titles;
    Store()->SetCommonWordInfo(LargeGroup("n", &titles), kOwn);
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    // The round number is how often the event loop is turned between the save and the closing, 0
    // to 5, so the rounds can stop the rebuild at different stages.
    for (int turns = 0; turns < 6; ++turns) {
        auto model = std::make_unique<UICommonWordTreeModel>();
        model->Init();
        auto panel = std::make_unique<UICommonWordTreePanel>();
        model->Attach(panel.get());
        model->SetGroupId(kOwn);
        model->LoadPersonalCommonWords();
        // A change in the store after the load gives the announced save something to rebuild for.
        Store()->SetCommonWordInfo(LargeGroup("n", &titles), kOwn);
        emit bus->S_SaveCommonWordToLocal();
        for (int i = 0; i < turns; ++i)
            QCoreApplication::processEvents();
        // Detached first, so that the model no longer has the panel as an observer while it is
        // destroyed. The panel goes last, with its rows still in it.
        model->Detach(panel.get());
        model.reset();
        panel.reset();
    }
    // What the closed ones handed over goes too.
    SlicedFree::GetInstance()->FreeAll();
    EXPECT_EQ(SlicedFree::GetInstance()->PendingCount(), 0);
    QStringList shown;
    // A new model over the same store must still show the whole group. LoadPersonalCommonWords
    // fills the tree before it returns, so no wait is needed here.
    Store()->SetCommonWordInfo(LargeGroup("n", &shown), kOwn);
    UICommonWordTreeModel model;
    UICommonWordTreePanel panel;
    model.Attach(&panel);
    model.SetGroupId(kOwn);
    model.LoadPersonalCommonWords();
    EXPECT_EQ(ChildTexts(panel.FindItem("personal")), shown);
    model.Detach(&panel);
}

// Each "phrases loaded" replaces the company's tree, in the model and in the
// trees of both window styles.
TEST_F(PhrasesModels, EveryCompanyLoadReplacesTheCompanyTreeInBothStyles)
{
    SeedGroupAndCompany();
    UICommonWordTreeModel model;
    UICommonWordTreePanel standard;
    UIWSCommonWordTreePanel merchants;
    model.Attach(&standard);
    model.Attach(&merchants);
    model.SetGroupId(kOwn);
    model.LoadPersonalCommonWords();
    const auto count = [](QTreeWidget& tree) {
        int items = 0;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            ++items;
        return items;
    };
    QList<int> sizes;
    for (int load = 0; load < 3; ++load) {
        QMetaObject::invokeMethod(&model, "R_SetCommonWordinfo", Q_ARG(QString, kOwn));
        sizes << model.NodeCount() << standard.ItemModel()->rowCount() << merchants.topLevelItemCount()
              << count(merchants);
    }
    // 10 is the 1 + 5 personal and 1 + 3 company nodes, counted in the model and in the merchants
    // tree; 2 is the two roots. A load that added its 4 nodes without replacing the old ones would
    // give 14 and 3 next time.
    EXPECT_EQ(sizes.mid(0, 4), (QList<int>{10, 2, 2, 10}));
    EXPECT_EQ(sizes.mid(4, 4), sizes.mid(0, 4));
    EXPECT_EQ(sizes.mid(8, 4), sizes.mid(0, 4));
    ASSERT_NE(merchants.FindItem(QStringLiteral("company")), nullptr);
    EXPECT_EQ(merchants.FindItem(QStringLiteral("company"))->childCount(), 2);
    model.Detach(&standard);
    model.Detach(&merchants);
}

TEST_F(PhrasesModels, TreeAdditionsAndDeletionsGoToTheOwnGroup)
{
    SeedGroupAndCompany();
    UICommonWordTreeModel model;
    // Neither a panel is attached nor a group id set: the model writes to the own group all the
    // same.
    model.Init();
    UICommonWordInfo added = Word("n", "new");
    emit UISingleton<CommonSignalController>::GetInstance()->S_OnAddCommonWord("F", &added);
    EXPECT_EQ(StoreOutline().mid(0, 2), (QStringList{"F", "  n"}));
    emit UISingleton<CommonSignalController>::GetInstance()->S_OnDeleteCommonWord("F", "a");
    EXPECT_FALSE(StoreOutline().contains("  a"));
}

// The agent's own additions, changes and deletions in the phrase tree are
// shown in place in both window styles; the save announced after each does
// not rebuild the tree. A change made elsewhere (the management window) is
// shown by rebuilding the tree when its save is announced.
TEST_F(PhrasesModels, OwnChangesAreShownInPlaceAndOnlyOutsideChangesRebuild)
{
    SeedGroupAndCompany();
    UICommonWordTreeModel model;
    model.Init();
    UICommonWordTreePanel standard;
    QAbstractItemModelTester tester(standard.ItemModel(), QAbstractItemModelTester::FailureReportingMode::Warning);
    UIWSCommonWordTreePanel merchants;
    QStringList journal;
    // Attached like a panel, this observer writes down the commands it receives as "heard:" and
    // the command name, which lets the test tell an in-place change from a rebuild.
    JournalObserver heard("heard", &journal);
    model.Attach(&standard);
    model.Attach(&merchants);
    model.Attach(&heard);
    model.SetGroupId(kOwn);
    model.LoadPersonalCommonWords();
    QMetaObject::invokeMethod(&model, "R_SetCommonWordinfo", Q_ARG(QString, kOwn));
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    // A rebuild clears the personal tree, so counting that command counts the rebuilds. The first
    // load does not send it, hence the 0 expected below.
    const auto rebuilds = [&journal] { return journal.count("heard:CLEAR_PERSONAL_NODE"); };
    // A rebuild it asks for is done over later turns: waited for.
    const auto saveAnnounced = [bus, &model] {
        emit bus->S_SaveCommonWordToLocal();
        ASSERT_TRUE(TvTestTime::WaitFor([&model] { return !model.IsLoading(); }, TvTestTime::Scaled(30000)));
    };

    // Added under F by a row's "逐条添加": first under F in both trees.
    UICommonWordInfo added = Word("n", "New", "new text", "Alt + 7");
    // The row's own signal is emitted, as if its button had been used; the model stores the phrase
    // and tells both trees.
    emit merchants.FindRow("F")->S_OnAddCommonWord("F", &added);
    EXPECT_EQ(StoreOutline().mid(0, 2), (QStringList{"F", "  n"}));
    ASSERT_NE(standard.FindItem("n"), nullptr);
    EXPECT_EQ(standard.FindItem("F")->child(0), standard.FindItem("n"));
    EXPECT_EQ(standard.FindItem("n")->text(), "New(Alt + 7)");
    ASSERT_NE(merchants.FindItem("n"), nullptr);
    EXPECT_EQ(merchants.FindItem("F")->child(0), merchants.FindItem("n"));
    EXPECT_EQ(merchants.FindRow("n")->GetTitle(), "New");
    saveAnnounced();
    EXPECT_EQ(rebuilds(), 0);

    // Changed by a row's "编辑": title, hot key and content everywhere.
    UICommonWordInfo changed = Word("b", "Blueberry", "blue", "Alt + 9");
    QMetaObject::invokeMethod(merchants.FindRow("b"), "R_OnModifyCommonWord", Q_ARG(UICommonWordInfo*, &changed));
    EXPECT_EQ(Store()->GetContentByHotkey("Alt + 9"), "blue");
    // The old binding must go when the new one is set, or Alt + 2 would still count as taken.
    EXPECT_FALSE(Store()->FindHotkey("Alt + 2"));
    EXPECT_EQ(standard.FindItem("b")->text(), "Blueberry(Alt + 9)");
    EXPECT_EQ(standard.FindItem("b")->toolTip(), QStringLiteral("快捷键：Alt + 9\r\n大致内容：blue"));
    EXPECT_EQ(merchants.FindRow("b")->GetTitle(), "Blueberry");
    EXPECT_EQ(merchants.FindRow("b")->NameToolTip(), QStringLiteral("内容：blue\n快捷键：Alt + 9"));
    saveAnnounced();
    EXPECT_EQ(rebuilds(), 0);

    // Folder F deleted: its rows go with it; the company's entry of the same
    // id as one inside F stays.
    const int items = standard.ItemModel()->rowCount(standard.FindItem("personal")->index());
    emit bus->S_OnDeleteCommonWord("personal", "F");
    EXPECT_EQ(StoreOutline(), (QStringList{"E", "c"}));
    for (const char* id : {"F", "n", "b"}) {
        EXPECT_EQ(standard.FindItem(id), nullptr) << id;
        EXPECT_EQ(merchants.FindItem(id), nullptr) << id;
    }
    EXPECT_EQ(standard.ItemModel()->rowCount(standard.FindItem("personal")->index()), items - 1);
    ASSERT_NE(standard.FindItem("a"), nullptr);
    EXPECT_EQ(standard.FindItem("a")->text(), "Apricot");
    EXPECT_FALSE(Store()->FindHotkey("Alt + 9"));
    saveAnnounced();
    EXPECT_EQ(rebuilds(), 0);
    // One command for each of the three changes. Deleting F sends a single REMOVE_NODE, with none
    // for the phrases inside it.
    EXPECT_EQ(journal.filter("heard:").filter(QRegularExpression("INSERT_SUBNODE|UPDATE_NODE|REMOVE_NODE")),
              (QStringList{"heard:INSERT_SUBNODE", "heard:UPDATE_NODE", "heard:REMOVE_NODE"}));

    // The management window changes the store itself: its save rebuilds.
    Append(Word("w", "Window"), kOwn);
    // Append made three store calls for w, one insert and two moves past E and c, yet the one
    // announced save gives one rebuild.
    saveAnnounced();
    EXPECT_EQ(rebuilds(), 1);
    ASSERT_NE(standard.FindItem("w"), nullptr);
    ASSERT_NE(merchants.FindItem("w"), nullptr);
    // Rebuilt, the own group stays above the company's in both trees.
    EXPECT_EQ(standard.FindItem("personal")->row(), 0);
    EXPECT_EQ(merchants.indexOfTopLevelItem(merchants.FindItem("personal")), 0);

    // An own change while the tree is behind such a change is not shown
    // alone: the save rebuilds and shows both.
    Append(Word("x", "Outside"), kOwn);
    UICommonWordInfo mine = Word("y", "Mine");
    emit bus->S_OnAddCommonWord("personal", &mine);
    EXPECT_EQ(standard.FindItem("y"), nullptr);
    saveAnnounced();
    EXPECT_EQ(rebuilds(), 2);
    EXPECT_NE(standard.FindItem("x"), nullptr);
    EXPECT_NE(standard.FindItem("y"), nullptr);
    // The pattern keeps outline lines that do not start with a space, which are the group's direct
    // entries: y, E, c, w and x, so 5 rows.
    EXPECT_EQ(merchants.FindItem("personal")->childCount(), StoreOutline().filter(QRegularExpression("^\\S")).size());
    model.Detach(&standard);
    model.Detach(&merchants);
    model.Detach(&heard);
}

TEST_F(PhrasesModels, TreeClicksAreToldFromDoubleClicks)
{
    UICommonWordTreePanel panel(nullptr, 20);
    MCommonWordData root, leaf;
    root.SetWordInfo("personal", "personal", QStringLiteral("个人常用语"), "", "", true);
    root.SetTreeType("personal");
    leaf.SetWordInfo("p", "personal", "Hello", QString(25, 'c'), "Ctrl + 1", false);
    leaf.SetTreeType("personal");
    panel.UpdateObject("ADD_ROOT", &root);
    panel.UpdateObject("ADD_SUBNODE", &leaf);
    MCommonWordData orphan;
    orphan.SetWordInfo("o", "nowhere", "Orphan", "", "", false);
    // A node whose parent is not in the tree is dropped and not hung under a root.
    panel.UpdateObject("ADD_SUBNODE", &orphan);
    EXPECT_EQ(panel.FindItem("o"), nullptr);
    QStandardItem* item = panel.FindItem("p");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Hello(Ctrl + 1)");
    EXPECT_EQ(item->toolTip(), QStringLiteral("快捷键：Ctrl + 1\r\n大致内容：") + QString(20, 'c'));

    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    QSignalSpy clicks(bus, &CommonSignalController::S_OnCommonWordTreeItemClick);
    QSignalSpy doubles(bus, &CommonSignalController::S_OnCommonWordTreeItemDoubleClick);
    emit panel.clicked(item->index());
    // The single click has to be reported before the next sequence starts, or the double click
    // that follows would swallow it.
    ASSERT_TRUE(clicks.wait(TvTestTime::Scaled(5000)));
    // One click on either side of the double click, as in one mouse gesture. Both must be
    // absorbed: the count of single clicks stays at the 1 from before.
    emit panel.clicked(item->index());
    emit panel.doubleClicked(item->index());
    emit panel.clicked(item->index());
    ASSERT_TRUE(doubles.wait(TvTestTime::Scaled(5000)));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(doubles.at(0).at(0).value<MCommonWordData*>(), &leaf);

    // A click pending while its rows go emits nothing.
    emit panel.clicked(item->index());
    // The row goes while its click is still held back; a signal sent after this would carry a node
    // that is no longer in the tree.
    panel.UpdateObject("CLEAR_PERSONAL_NODE", nullptr);
    EXPECT_EQ(panel.ItemModel()->rowCount(), 0);
    EXPECT_FALSE(clicks.wait(200));
}

TEST_F(PhrasesModels, EditionFourRowsOfferButtonsOnlyOnOwnEntriesBelowTheRoot)
{
    UIWSCommonWordTreePanel panel;
    MCommonWordData root, folder, phrase, company;
    root.SetWordInfo("personal", "", QStringLiteral("个人常用语"), "", "", true);
    root.SetTreeType("personal");
    folder.SetWordInfo("F", "personal", "Folder", "", "", true);
    folder.SetTreeType("personal");
    phrase.SetWordInfo("p", "F", "Phrase", "text", "", false);
    phrase.SetTreeType("personal");
    company.SetWordInfo("company", "", "Company", "", "", true);
    company.SetTreeType("company");
    panel.UpdateObject("ADD_ROOT", &root);
    panel.UpdateObject("ADD_SUBNODE", &folder);
    panel.UpdateObject("ADD_SUBNODE", &phrase);
    panel.UpdateObject("ADD_ROOT", &company);
    // The page is the set of buttons a row holds, 0 for the personal root and the folder and 1 for
    // a phrase; -1 skips that check.
    const struct {
        QString id;
        bool buttons;
        int page;
    } rows[] = {{"personal", false, 0}, {"F", true, 0}, {"p", true, 1}, {"company", false, -1}};
    for (const auto& r : rows) {
        UICommonWordTreeItemData* row = panel.FindRow(r.id);
        ASSERT_NE(row, nullptr) << r.id.toStdString();
        // This is a request: an own folder or phrase shows its buttons, a root row keeps them
        // hidden.
        row->SetButtonVisible(true);
        EXPECT_EQ(row->IsButtonAreaVisible(), r.buttons) << r.id.toStdString();
        if (r.page >= 0) {
            EXPECT_EQ(row->ButtonPage(), r.page) << r.id.toStdString();
        }
        row->SetButtonVisible(false);
        EXPECT_FALSE(row->IsButtonAreaVisible());
    }
    EXPECT_EQ(panel.FindRow("p")->NameToolTip(), QStringLiteral("内容：text\n快捷键："));
    EXPECT_TRUE(panel.FindRow("p")->IconStyle().contains("comm_node.png"));

    QSignalSpy deletions(UISingleton<CommonSignalController>::GetInstance(),
                         &CommonSignalController::S_OnDeleteCommonWord);
    // In place before the click, since the delete button asks for confirmation and the box needs
    // an answer before the deletion is announced.
    BoxRecorder boxes;
    panel.FindRow("p")->findChild<QToolButton*>("m_btn_delete")->click();
    ASSERT_EQ(deletions.count(), 1);
    EXPECT_EQ(deletions.at(0), (QList<QVariant>{"F", "p"}));
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("确定删除此条常用语吗？")});

    panel.UpdateObject("CLEAR_PERSONAL_NODE", nullptr);
    EXPECT_EQ(panel.FindRow("p"), nullptr);
    EXPECT_NE(panel.FindRow("company"), nullptr);
    EXPECT_EQ(panel.topLevelItemCount(), 1);
}

// A group of 65,535 own phrases: every row is an item of the tree with its
// title, and only the row under the pointer gets a widget of its own.
TEST_F(PhrasesModels, EditionFourTreeShowsAVeryLargeGroupWithoutAWidgetPerRow)
{
    constexpr int kCount = 65535;
    UIWSCommonWordTreePanel panel;
    panel.resize(240, 400);
    // The panel gets raw pointers to these records. Holding each one by unique_ptr keeps its
    // address fixed while the vector grows.
    std::vector<std::unique_ptr<MCommonWordData>> words;
    auto add = [&](const QString& id, const QString& pid, const QString& title, bool dir, const char* command) {
        words.push_back(std::make_unique<MCommonWordData>());
        words.back()->SetWordInfo(id, pid, title, QStringLiteral("text ") + title, QString(), dir);
        words.back()->SetTreeType(QStringLiteral("personal"));
        panel.UpdateObject(QString::fromLatin1(command), words.back().get());
    };
    add(QStringLiteral("personal"), QString(), QStringLiteral("个人常用语"), true, "ADD_ROOT");
    for (int i = 0; i < kCount; ++i)
        add(QStringLiteral("w%1").arg(i), QStringLiteral("personal"), QStringLiteral("Phrase %1").arg(i), false, "ADD_SUBNODE");
    panel.UpdateObject(QStringLiteral("EXPANDALL"), nullptr);
    panel.show();
    // The row rectangles, the painting and the hovering below need a window that is really on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    QTreeWidgetItem* root = panel.FindItem(QStringLiteral("personal"));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->childCount(), kCount);
    for (int i : {0, 1, 4095, kCount - 1}) {
        EXPECT_EQ(root->child(i)->text(0), QStringLiteral("Phrase %1").arg(i)) << i;
        EXPECT_EQ(panel.FindItem(QStringLiteral("w%1").arg(i)), root->child(i)) << i;
    }
    EXPECT_LT(panel.findChildren<UICommonWordTreeItemData*>().size(), 10);
    // A row without a widget is painted: more than the background in its place.
    const QImage shot = panel.viewport()->grab(panel.visualItemRect(root->child(2))).toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            colours.insert(shot.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 2);

    // The row under the pointer offers its buttons; the one left behind goes.
    const QRect first = panel.visualItemRect(root->child(0));
    const QRect second = panel.visualItemRect(root->child(1));
    // The move is sent straight to the viewport, so the real cursor is not needed. No button is
    // held, which makes it hovering and not dragging.
    QMouseEvent onFirst(QEvent::MouseMove, first.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel.viewport(), &onFirst);
    QPointer<UICommonWordTreeItemData> firstRow =
        qobject_cast<UICommonWordTreeItemData*>(panel.itemWidget(root->child(0), 0));
    ASSERT_FALSE(firstRow.isNull());
    EXPECT_EQ(firstRow->GetTitle(), QStringLiteral("Phrase 0"));
    EXPECT_TRUE(firstRow->IsButtonAreaVisible());
    QMouseEvent onSecond(QEvent::MouseMove, second.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel.viewport(), &onSecond);
    auto* secondRow = qobject_cast<UICommonWordTreeItemData*>(panel.itemWidget(root->child(1), 0));
    ASSERT_NE(secondRow, nullptr);
    EXPECT_TRUE(secondRow->IsButtonAreaVisible());
    // The item loses its widget at once, but the widget object may be deleted later, hence the
    // wait for the QPointer to turn null.
    EXPECT_EQ(panel.itemWidget(root->child(0), 0), nullptr);
    TV_TRY_ASSERT_TRUE(firstRow.isNull(), TvTestTime::Scaled(5000));
}

TEST_F(PhrasesModels, SearchPopUpFollowsTheIntelligentInputSetting)
{
    SeedGroupAndCompany();
    // The group to search is set on the shared model beforehand, since OfferForInput takes no
    // group id.
    UIChatCommonWordListModel::GetInstance()->SetGroupId(kOwn);
    QWidget page;
    auto* input = new QTextEdit(&page);
    page.show();
    QPointer<UICommonWordSearchWnd> popup;

    ChatModels::SetOtherSettings({{"intelligentinput", "0"}});
    // OfferForInput gets the address of the QPointer and puts the pop-up there when it creates
    // one; with the setting at 0 the pointer stays null.
    UICommonWordSearchWnd::OfferForInput(&popup, "Apple", input, input);
    EXPECT_TRUE(popup.isNull());

    ChatModels::SetOtherSettings({{"intelligentinput", "1"}});
    // The spaces around the text do not count, and the 3 rows are Apple, Cherry and Kiwi.
    UICommonWordSearchWnd::OfferForInput(&popup, "  fruit ", input, input);
    ASSERT_FALSE(popup.isNull());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->ListPanel()->count(), 3);
    const QPoint at = input->mapToGlobal(input->pos());
    EXPECT_EQ(popup->pos(), QPoint(at.x() - 2, at.y() - 148));
    // Upper case matches nothing, and without a match the pop-up is hidden but not deleted.
    UICommonWordSearchWnd::OfferForInput(&popup, "FRUIT", input, input);
    EXPECT_FALSE(popup->isVisible());
    // Brings the pop-up back first; without this the next check would pass on one that was hidden
    // already.
    UICommonWordSearchWnd::OfferForInput(&popup, "fruit", input, input);
    UICommonWordSearchWnd::OfferForInput(&popup, "   ", input, input);
    EXPECT_FALSE(popup->isVisible());
    delete popup;
}

} // namespace
