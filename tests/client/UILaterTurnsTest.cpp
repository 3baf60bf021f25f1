#include "TvTestTime.h"
#include "UIDeferredBuilder.h"
#include "UILaterTurns.h"
#include "UIWebView.h"

#include <QObject>
#include <QPointer>
#include <QSignalSpy>
#include <QWidget>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Work runs in the order posted, work posted next before what is waiting,
// and work whose owner went is dropped.
TEST(UILaterTurns, RunsInOrderWithTheNextOneFirstAndNothingOfAnOwnerGone)
{
    UILaterTurns* turns = UILaterTurns::GetInstance();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return turns->Pending() == 0; }));
    QObject owner;
    auto gone = std::make_unique<QObject>();
    QStringList ran;
    turns->Post(&owner, [&] { ran << "first"; });
    turns->Post(gone.get(), [&] { ran << "gone"; });
    turns->Post(&owner, [&] { ran << "second"; });
    turns->PostNext(&owner, [&] { ran << "next"; });
    gone.reset();
    EXPECT_TRUE(ran.isEmpty()) << "nothing on the spot";

    ASSERT_TRUE(TvTestTime::WaitFor([&] { return turns->Pending() == 0; }));
    EXPECT_EQ(ran, (QStringList{"next", "first", "second"}));
}

// A part built on its later turn makes its web views on turns of their own;
// a part needed at once makes them at once.
TEST(UIDeferredBuilder, APartBuiltOnItsTurnPutsOffItsWebViews)
{
    QWidget holder;
    UIDeferredBuilder parts;
    QPointer<UIWebView> onItsTurn;
    QPointer<UIWebView> needed;
    parts.Add(1, [&] { onItsTurn = new UIWebView(&holder); });
    parts.Add(2, [&] { needed = new UIWebView(&holder); });
    parts.Start();
    parts.Ensure(2);
    ASSERT_TRUE(needed);
    EXPECT_FALSE(needed->IsWaiting());
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return parts.IsDone(); }));
    ASSERT_TRUE(onItsTurn);
    EXPECT_TRUE(onItsTurn->IsWaiting());
    QSignalSpy made(onItsTurn.data(), &UIWebView::S_EngineViewMade);
    ASSERT_TRUE(made.wait(TvTestTime::Scaled(10000)));
    // Views made afterwards are made at once again.
    UIWebView later(&holder);
    EXPECT_FALSE(later.IsWaiting());
}

} // namespace
