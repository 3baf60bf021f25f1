#include "TvTestTime.h"
#include "UIDeferredBuilder.h"
#include "UILaterTurns.h"
#include "UIWebView.h"

#include <QObject>
#include <QLabel>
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

TEST(UIDeferredBuilder, APartNeededBuildsWhatItNeedsFirstWhicheverWayItComes)
{
    // Parts 1 and 2 need part 0; part 3 stands for all of them and builds nothing.
    for (const bool onTurns : {false, true}) {
        UIDeferredBuilder parts;
        QList<int> order;
        parts.Add(0, [&] { order.append(0); });
        parts.Add(1, {0}, [&] { order.append(1); });
        parts.Add(2, {0, 1}, [&] { order.append(2); });
        parts.Add(3, {1, 2}, [] {});
        if (onTurns) {
            parts.Start();
            ASSERT_TRUE(TvTestTime::WaitFor([&] { return parts.IsDone(); }));
        } else {
            parts.Ensure(3);
            EXPECT_TRUE(parts.IsDone());
        }
        EXPECT_EQ(order, QList<int>({0, 1, 2})) << (onTurns ? "on turns" : "needed");
        parts.Ensure(2); // built once only
        EXPECT_EQ(order.size(), 3);
    }
}

TEST(UIDeferredBuilder, FormsSetUpByAPartLiveAsLongAsTheBuilder)
{
    // A form stand-in that counts how many are alive.
    struct Form
    {
        static int& Alive()
        {
            static int alive = 0;
            return alive;
        }
        Form() { ++Alive(); }
        ~Form() { --Alive(); }
        void setupUi(QWidget* on) { label = new QLabel(QStringLiteral("form"), on); }
        QLabel* label = nullptr;
    };
    QWidget holder;
    {
        UIDeferredBuilder parts;
        Form* form = parts.SetUp<Form>(&holder);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->label->parentWidget(), &holder);
        EXPECT_EQ(Form::Alive(), 1);
    }
    EXPECT_EQ(Form::Alive(), 0);
    EXPECT_NE(holder.findChild<QLabel*>(), nullptr); // the widgets are the holder's
}

} // namespace
