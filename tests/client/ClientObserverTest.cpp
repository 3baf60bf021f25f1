/*
 * Checks the direct notifications of a model, which reach its observers before the call returns,
 * so no test here waits for anything. The journal shows who was told and in which order, with the
 * model's own hook after the last observer. The other tests cover attaching twice, attaching
 * during a notification, and the tab rule by which a panel decides whether it is meant.
 */
#include "ClientModelTestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <ostream>

namespace {

TEST(ClientObserver, HookRunsAfterTheLastObserver)
{
    QStringList journal;
    JournalModel model(&journal);
    JournalObserver first("first", &journal);
    JournalObserver second("second", &journal);
    model.Attach(&first);
    model.Attach(&second);

    QObject record;
    model.NotifyObjectChange("REMOVE_ITEM", "k1", &record);
    // The same record stands in the list twice and the count stays 2: duplicates are passed on as
    // they are.
    model.NotifyObjectListChange("ADD_LIST", "k2", {&record, &record});

    EXPECT_EQ(journal, (QStringList{"first:REMOVE_ITEM", "second:REMOVE_ITEM", "hook:REMOVE_ITEM:k1",
                                    "first:ADD_LIST:2", "second:ADD_LIST:2", "hook-list:ADD_LIST:k2:2"}));
}

TEST(ClientObserver, ModelWithoutObserversStillRunsItsHook)
{
    QStringList journal;
    JournalModel model(&journal);
    model.NotifyObjectChange("CLEAR", "key", nullptr);
    EXPECT_EQ(journal, QStringList{"hook:CLEAR:key"});
}

TEST(ClientObserver, AttachAndDetachKeepDuplicatesAndIgnoreNull)
{
    QStringList journal;
    JournalModel model(&journal);
    JournalObserver twice("twice", &journal);
    // If null were stored, the notification below would have to call an observer that does not
    // exist.
    model.Attach(nullptr);
    model.Attach(&twice);
    model.Attach(&twice);
    model.NotifyObject("A", nullptr);
    EXPECT_EQ(journal.count("twice:A"), 2);

    model.Detach(nullptr);
    // Takes away one of the two attachments, so the next notification is heard once and not zero
    // times.
    model.Detach(&twice);
    model.NotifyObject("B", nullptr);
    EXPECT_EQ(journal.count("twice:B"), 1);
}

TEST(ClientObserver, ObserverAttachedDuringAWalkHearsTheNextNotification)
{
    QStringList journal;
    JournalModel model(&journal);
    JournalObserver early("early", &journal);
    JournalObserver late("late", &journal);
    early.OnUpdate([&] {
        model.Attach(&late);
        early.OnUpdate(nullptr);
    });
    model.Attach(&early);

    // NotifyObject tells the observers only: unlike NotifyObjectChange, it leaves no hook entry in
    // the journal compared below. The observer attached during FIRST is heard from SECOND on.
    model.NotifyObject("FIRST", nullptr);
    model.NotifyObject("SECOND", nullptr);
    EXPECT_EQ(journal, (QStringList{"early:FIRST", "early:SECOND", "late:SECOND"}));
}

TEST(ClientObserver, DefaultHandlersIgnoreTheFormsAPanelDoesNotHandle)
{
    QStringList journal;
    JournalModel model(&journal);
    JournalObserver onlyObjectsAndLists("panel", &journal);
    model.Attach(&onlyObjectsAndLists);
    // JournalObserver has no handler of its own for values, so the inherited one runs and writes
    // nothing. The empty journal also shows that this form runs no hook.
    model.NotifyValue("DELETE_ITEM", "v1");
    EXPECT_TRUE(journal.isEmpty());
}

struct TabCase
{
    int own;
    int current;
    bool isCurrent;
};

void PrintTo(const TabCase& c, std::ostream* os)
{
    *os << "own " << c.own << " current " << c.current;
}

class ClientObserverTabs : public ::testing::TestWithParam<TabCase>
{
};

TEST_P(ClientObserverTabs, PanelActsOnNoTabOrOnTheCurrentOne)
{
    const TabCase c = GetParam();
    QStringList journal;
    JournalObserver panel("panel", &journal);
    panel.SetTabType(E_TABTYPE(c.own));
    panel.SetCurrentTabType(E_TABTYPE(c.current));
    EXPECT_EQ(panel.IsCurrentTab(), c.isCurrent);
}

// A panel whose own tab is 0 acts whatever the current tab is; otherwise the two must be equal.
// The reverse does not hold: own 1 with current 0 is false.
INSTANTIATE_TEST_SUITE_P(Table, ClientObserverTabs,
                         ::testing::Values(TabCase{0, 0, true}, TabCase{0, 3, true}, TabCase{3, 3, true},
                                           TabCase{3, 1, false}, TabCase{1, 0, false}, TabCase{4, 5, false}));

// A new panel has no tab until SetTabType is called, so it acts on everything by default.
TEST(ClientObserverTabs, NewPanelHearsEverything)
{
    QStringList journal;
    JournalObserver panel("panel", &journal);
    EXPECT_EQ(panel.GetTabType(), E_TAB_NONE);
    EXPECT_EQ(panel.GetCurrentTabType(), E_TAB_NONE);
    EXPECT_TRUE(panel.IsCurrentTab());
}

} // namespace
