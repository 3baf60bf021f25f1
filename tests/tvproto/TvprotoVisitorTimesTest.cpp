// The times of arriving visitors as the stand-in builds their records.
#include "engine/RecordBuilder.h"

#include "CommInfo.h"
#include "UIVisitorInfo.h"

#include <QDateTime>

#include <malloc.h>

#include <gtest/gtest.h>

namespace {

const QDateTime kShiftStart(QDate(2026, 12, 18), QTime(8, 0));

// Visitors arriving a second apart, each with its own time: every record
// carries its time as epoch milliseconds.
void Arrive(int from, int to)
{
    for (int i = from; i < to; ++i) {
        const QDateTime at = kShiftStart.addSecs(i);
        CommInfo data;
        data.SetValueByKey(QStringLiteral("vid"), QStringLiteral("p%1").arg(i));
        data.SetValueByKey(QStringLiteral("createTime"), at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        const std::unique_ptr<UIVisitorInfo> visitor = RecordBuilder::Visitor(data);
        ASSERT_EQ(visitor->CreateTime(), QString::number(at.toMSecsSinceEpoch())) << i;
        ASSERT_EQ(visitor->VisitorStartTime(), visitor->CreateTime()) << i;
    }
}

TEST(TvprotoVisitorTimes, TextTimesBecomeEpochMilliseconds)
{
    const struct
    {
        const char* given;
        QString expected;
    } cases[] = {
        {"2026-12-18 08:00:00", QString::number(kShiftStart.toMSecsSinceEpoch())},
        {"1766044800000", QStringLiteral("1766044800000")},
        {"not a time", QStringLiteral("not a time")},
    };
    for (const auto& c : cases) {
        for (int again = 0; again < 2; ++again) {
            CommInfo data;
            data.SetValueByKey(QStringLiteral("createTime"), QString::fromUtf8(c.given));
            EXPECT_EQ(RecordBuilder::Visitor(data)->CreateTime(), c.expected) << c.given << " read " << again;
        }
    }
}

// A shift's visitors each bring a distinct time; what is kept of them to
// save parsing stays small however many come (some 150 bytes a time before).
TEST(TvprotoVisitorTimes, AShiftsDistinctTimesDoNotPileUp)
{
    Arrive(0, 500);
    const size_t before = mallinfo2().uordblks;
    Arrive(500, 3500);
    const qint64 grown = qint64(mallinfo2().uordblks) - qint64(before);
    EXPECT_LT(grown, 64 * 1024) << grown << " bytes kept for 3000 visitors";
}

} // namespace
