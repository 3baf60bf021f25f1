/*
 * Sends rows of cells through SheetRows::Encode and Decode, and feeds Decode damaged answers,
 * which it must refuse whole with an empty list.
 */
#include "SheetRows.h"

#include <gtest/gtest.h>

// The workbook helper's answer, as the client reads it.
TEST(SheetRows, RowsComeBackAsTheyWent)
{
    // The line-based format has to escape the backslash, \n and \r. The row without cells must
    // survive too, and 255 is the highest column, 256 being refused below.
    const QList<SheetRows::Row> rows = {{{0, QStringLiteral("编号")}, {3, QStringLiteral("a\\b\nc\rd")}},
                                        {},
                                        {{255, QString()}, {1, QStringLiteral(" x ")}}};
    QList<SheetRows::Row> read;
    ASSERT_TRUE(SheetRows::Decode(SheetRows::Encode(rows), &read));
    EXPECT_EQ(read, rows);
    ASSERT_TRUE(SheetRows::Decode(SheetRows::Encode({}), &read));
    EXPECT_TRUE(read.isEmpty());
}

TEST(SheetRows, AnythingButAWholeAnswerWithinTheBoundsGivesNoRows)
{
    // The header gives the row count, so a count of 1 admits row 0 alone; numbers are plain
    // decimal without sign or leading zero.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", ""},
        {"no end", "TVSHEET 1\n0 0 a\n"},
        {"text after the end", "TVSHEET 1\n0 0 a\nEND\nx"},
        {"row outside", "TVSHEET 1\n1 0 a\nEND\n"},
        {"column outside", "TVSHEET 1\n0 256 a\nEND\n"},
        {"too many rows", "TVSHEET 65537\nEND\n"},
        {"cells out of order", "TVSHEET 2\n1 0 a\n0 0 b\nEND\n"},
        {"a cell twice", "TVSHEET 1\n0 1 a\n0 1 b\nEND\n"},
        {"bad escape", "TVSHEET 1\n0 0 a\\x\nEND\n"},
        {"signed number", "TVSHEET 1\n-0 0 a\nEND\n"},
        {"leading zero", "TVSHEET 1\n00 0 a\nEND\n"},
        {"huge number", "TVSHEET 99999999999\nEND\n"},
        {"missing blank", "TVSHEET 1\n0 0\nEND\n"},
    };
    for (const auto& c : cases) {
        // The stale row shows whether a refusal clears the list.
        QList<SheetRows::Row> rows = {{{0, "stale"}}};
        EXPECT_FALSE(SheetRows::Decode(c.bytes, &rows)) << c.name;
        EXPECT_TRUE(rows.isEmpty()) << c.name;
    }
}
