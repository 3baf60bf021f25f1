#include "TvTestTime.h"
#include "UILaterTurns.h"

#include <QObject>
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

} // namespace
