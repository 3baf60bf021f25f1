#include "ToviraMainWnd.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct MaskCase
{
    const char* hidingTime;
    const char* hiding;
    const char* text;
    const char* expected;
};

void PrintTo(const MaskCase& c, std::ostream* os)
{
    *os << "time=" << c.hidingTime << " hide=" << c.hiding << " text=" << c.text;
}

class FurnitureHideMobileNumber : public ::testing::TestWithParam<MaskCase>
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
    const MaskCase c = GetParam();
    Config()->MobileHiddenTime(QString::fromUtf8(c.hidingTime));
    Config()->MobileHidden(QString::fromUtf8(c.hiding));
    EXPECT_EQ(ToviraMainWnd::HideMobileNumber(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FurnitureHideMobileNumber,
    ::testing::Values(
        MaskCase{"0", "1", "电话13905217788，谢谢", "电话139****7788，谢谢"},
        MaskCase{"0", "0", "电话13905217788", "电话13905217788"},
        MaskCase{"5", "1", "电话13905217788", "电话13905217788"},
        MaskCase{"0", "1", "139-0521-7788 或 13905217788", "139****7788 或 139****7788"},
        MaskCase{"0", "1", "A 13905217788 B 13905217788", "A 139****7788 B 139****7788"},
        // Every number is masked, not only the first one found.
        MaskCase{"0", "1", "13905217788 和 18612345678", "139****7788 和 186****5678"},
        MaskCase{"0", "1", "没有号码 12345", "没有号码 12345"}));

} // namespace
