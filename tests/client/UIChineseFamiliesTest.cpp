#include "UIChineseFamilies.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

const QString kStandIn = QStringLiteral("WenQuanYi Micro Hei");

// How many fonts draw a line of text in the given family: a run of glyphs a font.
int FontsOfLine(const QString& family, const QString& text)
{
    QFont font(family);
    font.setPixelSize(14);
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns().size();
}

struct StandInCase
{
    const char* name;
    QStringList installed;
    QStringList standingIn;   // names given the stand-in
    QStringList notStandingIn;
};

class UIChineseFamiliesStandIns : public ::testing::TestWithParam<StandInCase>
{
};

// A family installed under either of its names keeps both; a missing one gets
// the stand-in under both; without the stand-in installed nothing changes.
TEST_P(UIChineseFamiliesStandIns, OnlyMissingFamiliesGetTheStandIn)
{
    const QMap<QString, QString> standIns = UIChineseFamilies::StandIns(GetParam().installed);
    for (const QString& name : GetParam().standingIn)
        EXPECT_EQ(standIns.value(name), kStandIn) << name.toStdString();
    for (const QString& name : GetParam().notStandingIn)
        EXPECT_FALSE(standIns.contains(name)) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    UIChineseFamilies, UIChineseFamiliesStandIns,
    ::testing::Values(
        StandInCase{"none_installed",
                    {"DejaVu Sans", kStandIn},
                    {"微软雅黑", "Microsoft YaHei", "宋体", "SimSun", "黑体", "SimHei"},
                    {kStandIn, "DejaVu Sans", "Arial"}},
        StandInCase{"yahei_by_latin_name",
                    {"microsoft yahei", kStandIn},
                    {"宋体", "SimSun"},
                    {"微软雅黑", "Microsoft YaHei"}},
        StandInCase{"yahei_by_chinese_name_at_a_foundry",
                    {"微软雅黑 [Microsoft]", "WenQuanYi Micro Hei [WQY]"},
                    {"黑体", "SimHei"},
                    {"微软雅黑", "Microsoft YaHei"}},
        StandInCase{"no_stand_in", {"DejaVu Sans", "Droid Sans Fallback"}, {}, {"微软雅黑", "Microsoft YaHei", "宋体"}}),
    [](const ::testing::TestParamInfo<StandInCase>& info) { return std::string(info.param.name); });

// Here, where no Windows Chinese family is installed: 微软雅黑 is found as
// the Chinese font, which draws a line of Chinese and Latin alone; an
// installed family stays itself.
TEST(UIChineseFamilies, MissingFamilyDrawsInTheChineseFontAlone)
{
    const QStringList installed = QFontDatabase().families();
    if (!UIChineseFamilies::StandIns(installed).contains(QStringLiteral("微软雅黑")))
        GTEST_SKIP() << "微软雅黑 is installed here, or the Chinese font is not";
    UIChineseFamilies::StandInWhereMissing();
    for (const char* family : {"微软雅黑", "Microsoft YaHei", "宋体"}) {
        SCOPED_TRACE(family);
        EXPECT_EQ(QFontInfo(QFont(QString::fromUtf8(family))).family(), kStandIn);
        EXPECT_EQ(FontsOfLine(QString::fromUtf8(family), QStringLiteral("请输入账号 Tovira 2026")), 1);
    }
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("DejaVu Sans"))).family(), QStringLiteral("DejaVu Sans"));
    // Another missing family is left to Qt's fallbacks: Latin and Chinese in two fonts.
    EXPECT_EQ(FontsOfLine(QStringLiteral("Tahoma"), QStringLiteral("请输入账号 Tovira 2026")), 2);
}

} // namespace
