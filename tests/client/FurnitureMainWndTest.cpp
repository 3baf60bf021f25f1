/*
 * Checks how phone numbers in a text are masked, with a table of settings, inputs and expected
 * results. HideMobileNumber is static and takes its two settings from the personal config service,
 * so each case stores them first and TearDown puts fixed values back.
 */
#include "ToviraMainWnd.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The texts are UTF-8 literals, decoded with fromUtf8 when the case runs.
struct FrameMaskCase
{
    const char* hidingTime;
    const char* hiding;
    const char* text;
    const char* expected;
};

// GoogleTest finds this by argument lookup and uses it to describe a failing case.
void PrintTo(const FrameMaskCase& c, std::ostream* os)
{
    *os << "time=" << c.hidingTime << " hide=" << c.hiding << " text=" << c.text;
}

class FurnitureHideMobileNumber : public ::testing::TestWithParam<FrameMaskCase>
{
protected:
    void TearDown() override
    {
        Config()->MobileHiddenTime(QStringLiteral("1"));
        Config()->MobileHidden(QStringLiteral("0"));
    }
    static DbUiPersonalConfigService* Config() { return DbUiService::GetInstance()->PersonalConfigService(); }
};

TEST_P(FurnitureHideMobileNumber, MasksEveryNumberOnlyWhenHidingIsOn)
{
    const FrameMaskCase c = GetParam();
    Config()->MobileHiddenTime(QString::fromUtf8(c.hidingTime));
    Config()->MobileHidden(QString::fromUtf8(c.hiding));
    // Masking keeps the first three and last four digits: 13905217788 becomes 139****7788. The
    // table shows it happening only with hide "1" and time "0"; dashes inside a number are lost.
    EXPECT_EQ(ToviraMainWnd::HideMobileNumber(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FurnitureHideMobileNumber,
    ::testing::Values(
        FrameMaskCase{"0", "1", "电话13905217788，谢谢", "电话139****7788，谢谢"},
        FrameMaskCase{"0", "0", "电话13905217788", "电话13905217788"},
        FrameMaskCase{"5", "1", "电话13905217788", "电话13905217788"},
        FrameMaskCase{"0", "1", "139-0521-7788 或 13905217788", "139****7788 或 139****7788"},
        FrameMaskCase{"0", "1", "A 13905217788 B 13905217788", "A 139****7788 B 139****7788"},
        // Every number is masked, not only the first one found.
        FrameMaskCase{"0", "1", "13905217788 和 18612345678", "139****7788 和 186****5678"},
        FrameMaskCase{"0", "1", "没有号码 12345", "没有号码 12345"}));

} // namespace
