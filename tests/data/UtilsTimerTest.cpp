/*
 * Checks the text that a TV_Util_Time object logs when its block ends: name, elapsed ticks, a mark
 * for long runs and handle counts. SetUp turns the shared log on and writes a first entry, the
 * tests move a controlled clock or open and close files inside a block, and LastTimerText then
 * cuts the message out of the log file. The timer must be destroyed before the log is read, hence
 * the inner braces.
 */
#include "LogHelper.h"
#include "TV_Util_Time.h"

#include "TestSupport.h"
#include "TvTestClock.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace {

class UtilsTimer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogHelper::GetInstance()->SetIsLog(true);
        // Opens the general log file first, so it does not count as a handle of the timed block.
        LogHelper::GetInstance()->WriteLog("setup", 0, "start");
    }
    void TearDown() override
    {
        // The log helper is shared by the whole process, so the switch would otherwise stay on for
        // later tests.
        LogHelper::GetInstance()->SetIsLog(false);
    }

    // Moves the program's clock on until its tick count reads ticks.
    void TicksTo(quint32 ticks) { m_clock.Advance(quint32(ticks - TV_Util_Time::TickCount())); }

    // The message of the last timer entry in the general log.
    QString LastTimerText() const
    {
        const QString log =
            QString::fromUtf8(TestSupport::ReadAll(m_home.Path() + "/appdata/TOVIRAIM/Log/Log_.log"));
        // Searching for this file name and line passes over the entry from SetUp, which was
        // written with "setup" and 0. A log without timer entries therefore gives an empty string.
        const int at = log.lastIndexOf("****fileName****: ../common/utils/TV_Util_Time\n****Line****:27\n");
        if (at < 0)
            return QString();
        const QString marker = "****MessageLog****:\n";
        const int begin = log.indexOf(marker, at) + marker.size();
        return log.mid(begin, log.indexOf('\n', begin) - begin);
    }

    TestSupport::ScopedHome m_home;
    TvTestClock m_clock;
};

struct TimerCase
{
    quint32 start;
    quint32 end;
    // Kept as text because it is joined into the expected pattern.
    const char* elapsed;
    bool longTime;
};

void PrintTo(const TimerCase& c, std::ostream* os)
{
    *os << c.start << " -> " << c.end;
}

class UtilsTimerElapsed : public UtilsTimer, public ::testing::WithParamInterface<TimerCase>
{
};

// The mark needs more than 1000 ticks: 5000 to 6000 gives "1000" and no mark, 5000 to 6001 gives
// "1001 longtime:". In the wrapping rows 0xFFFFFF00 lies 256 ticks before zero and 0x2E8 is 744,
// so the elapsed time is 256 + 744 = 1000.
TEST_P(UtilsTimerElapsed, MarksBlocksOverOneSecond)
{
    const TimerCase c = GetParam();
    TicksTo(c.start);
    {
        TV_Util_Time timer(QStringLiteral("加载 %1"));
        TicksTo(c.end);
    }
    // The name keeps its place marker: the fill is done in one pass.
    const QRegularExpression pattern(QStringLiteral("^加载 %1 time: ") + c.elapsed + ' '
                                     + (c.longTime ? "longtime:" : "") + " thread:\\d+ handcount:0 hc:\\d+$");
    EXPECT_TRUE(pattern.match(LastTimerText()).hasMatch()) << LastTimerText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, UtilsTimerElapsed,
                         ::testing::Values(TimerCase{5000, 5000, "0", false}, TimerCase{5000, 6000, "1000", false},
                                           TimerCase{5000, 6001, "1001", true},
                                           // The tick counter wraps past its maximum.
                                           TimerCase{0xFFFFFF00u, 0x2E8u, "1000", false},
                                           TimerCase{0xFFFFFF00u, 0x2E9u, "1001", true}));

TEST_F(UtilsTimer, CountsHandlesLeftOpenAndClosed)
{
    // Declared outside the block, so the three files are still open when the timer ends.
    std::vector<std::unique_ptr<QTemporaryFile>> files;
    {
        TV_Util_Time timer("open");
        for (int i = 0; i < 3; ++i) {
            files.push_back(std::make_unique<QTemporaryFile>());
            ASSERT_TRUE(files.back()->open());
        }
    }
    EXPECT_TRUE(LastTimerText().contains(" handcount:3 hc:")) << LastTimerText().toStdString();
    const QString hc = QString::number(TV_Util_Time::HandleCount());
    EXPECT_TRUE(LastTimerText().endsWith(" hc:" + hc)) << LastTimerText().toStdString();

    {
        TV_Util_Time timer("close");
        files.pop_back();
    }
    // One handle fewer is -1, which an unsigned 32-bit number shows as 4294967295.
    EXPECT_TRUE(LastTimerText().contains(" handcount:4294967295 hc:")) << LastTimerText().toStdString();
}

TEST_F(UtilsTimer, SwitchedOffWritesNothing)
{
    LogHelper::GetInstance()->SetIsLog(false);
    {
        TV_Util_Time timer("quiet");
    }
    LogHelper::GetInstance()->SetIsLog(true);
    EXPECT_EQ(LastTimerText(), QString());
}

} // namespace
