// How the rows probe judges a press the program took late and sent on to the
// row the hand aimed at: on drawn looks made up here, so that a wrong move is
// shown to be called wrong without waiting for a loaded run to make one.
#include "MovedPress.h"

#include <gtest/gtest.h>

namespace {

constexpr int kJudgeSettleMs = 400;
constexpr int kJudgeRowHeight = 30;
// The hand presses at this height of the viewport: the second row's place.
constexpr int kJudgePressY = 45;

// A look at `at` of rows of kJudgeRowHeight, from the top of the viewport down,
// the first one `offset` pixels lower.
RowsLook JudgeLook(qint64 at, const QStringList& rows, int offset = 0)
{
    RowsLook look;
    look.at = at;
    int top = offset;
    for (const QString& who : rows) {
        look.bands.append({top, top + kJudgeRowHeight - 1, who});
        top += kJudgeRowHeight;
    }
    return look;
}

struct JudgeCase
{
    const char* what;
    QList<RowsLook> looks;
    qint64 pressedAt;
    QString took;
    bool right;
};

// C stood at the pressed height from 1000, B from `bFrom`, and at 2000 the
// new row N came in at the top, sliding A to the pressed height.
QList<RowsLook> BThenNewRowAtTop(qint64 bFrom)
{
    return {
        JudgeLook(1000, {"A", "C", "D"}),
        JudgeLook(bFrom, {"A", "B", "C", "D"}),
        JudgeLook(2000, {"N", "A", "B", "C", "D"}),
    };
}

} // namespace

TEST(MovedPressJudge, RightOnlyForTheRowThatStoodUnderTheHandWhenItPressed)
{
    const QList<JudgeCase> cases = {
        {"right: B stood 500 ms up to the press, N came after it", BThenNewRowAtTop(1400), 1900, "B", true},
        {"right: B stood exactly the settling time", BThenNewRowAtTop(1500), 1900, "B", true},
        {"right: the press just before the new look", BThenNewRowAtTop(1400), 1999, "B", true},
        {"wrong: sent to the row that slid under the hand", BThenNewRowAtTop(1400), 1900, "A", false},
        {"wrong: sent to the new row itself", BThenNewRowAtTop(1400), 1900, "N", false},
        {"wrong: a wrong shift, to a third row", BThenNewRowAtTop(1400), 1900, "C", false},
        {"wrong: B had stood 300 ms", BThenNewRowAtTop(1600), 1900, "B", false},
        {"wrong: B had stood 399 ms", BThenNewRowAtTop(1501), 1900, "B", false},
        {"wrong: the new look was painted before the press", BThenNewRowAtTop(1400), 2100, "B", false},
        {"wrong: the new look was painted as the hand pressed", BThenNewRowAtTop(1400), 2000, "B", false},
        {"wrong: the press's time is not known", BThenNewRowAtTop(1400), -1, "B", false},
        {"wrong: no look as early as the press", BThenNewRowAtTop(1400), 900, "C", false},
        {"wrong: the looks begin within the settling time",
         {JudgeLook(1600, {"A", "B", "C"}), JudgeLook(2000, {"N", "A", "B", "C"})}, 1900, "B", false},
        {"wrong: B moved a few pixels within the settling time, still under the hand",
         {JudgeLook(1000, {"A", "B", "C"}), JudgeLook(1700, {"A", "B", "C"}, -3), JudgeLook(2000, {"N", "A", "B"})}, 1900,
         "B", false},
        {"right: a move elsewhere in the view left B's place alone",
         {JudgeLook(1000, {"A", "B", "C"}), JudgeLook(1700, {"A", "B", "C", "E"}), JudgeLook(2000, {"N", "A", "B"})}, 1900,
         "B", true},
        {"wrong: the blank place stood there", {JudgeLook(1000, {"A"}), JudgeLook(2000, {"N", "A"})}, 1900, "A", false},
    };
    for (const JudgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const MovedPress verdict = MovedPress::Judge(c.looks, kJudgePressY, c.pressedAt, c.took, kJudgeSettleMs);
        EXPECT_EQ(verdict.right, c.right) << verdict.there.toStdString();
        EXPECT_FALSE(verdict.there.isEmpty());
    }
}

TEST(MovedPressJudge, TellsWhatStoodUnderTheHandAndForHowLong)
{
    const struct
    {
        const char* what;
        qint64 bFrom;
        qint64 pressedAt;
        QString there;
    } cases[] = {
        {"stood long enough", 1400, 1900, "B@30"},
        {"stood too short", 1600, 1900, "B@30 stood 300 ms"},
        {"replaced before the press", 1400, 2100, "A@30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MovedPress verdict = MovedPress::Judge(BThenNewRowAtTop(c.bFrom), kJudgePressY, c.pressedAt, "B", kJudgeSettleMs);
        EXPECT_EQ(verdict.there.toStdString(), c.there.toStdString());
    }
}

TEST(MovedPressJudge, RowNamesKeepTheirHeightApart)
{
    const RowsLook look = JudgeLook(0, {"a@b", "c"});
    EXPECT_EQ(look.At(10).toStdString(), "a@b@0");
    EXPECT_EQ(RowsWhoOf(look.At(10)).toStdString(), "a@b");
    EXPECT_EQ(look.At(45).toStdString(), "c@30");
    EXPECT_TRUE(look.At(60).isEmpty());
}
