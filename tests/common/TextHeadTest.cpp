/*
 * Checks that TextHead::Of shortens a text to a given number of UTF-16 units, ellipsis included,
 * and that IsCut tells when it does.
 */
#include "TextHead.h"

#include <gtest/gtest.h>

namespace {

TEST(TextHead, KeepsAShortTextAndCutsALongOneOnACharacterBoundary)
{
    const QString pair = QStringLiteral("\U0001F600");
    const QString ellipsis(QChar(0x2026));
    // At length 8, seven units remain beside the ellipsis. After six letters a pair would be split
    // there, so the cut falls back to six; five letters and a pair fill the seven exactly.
    const struct
    {
        const char* name;
        QString in;
        int length;
        QString out;
    } cases[] = {
        {"empty", QString(), 8, QString()},
        {"shorter", QStringLiteral("王先生"), 8, QStringLiteral("王先生")},
        {"as long", QStringLiteral("abcdefgh"), 8, QStringLiteral("abcdefgh")},
        {"one longer", QStringLiteral("abcdefghi"), 8, QStringLiteral("abcdefg") + ellipsis},
        {"a million", QString(1 << 20, QChar(0x540D)), 256, QString(255, QChar(0x540D)) + ellipsis},
        {"a pair across the cut", QStringLiteral("abcdef") + pair + pair, 8, QStringLiteral("abcdef") + ellipsis},
        {"a pair just kept", QStringLiteral("abcde") + pair + pair, 8, QStringLiteral("abcde") + pair + ellipsis},
        {"no room", QStringLiteral("abc"), 0, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextHead::Of(c.in, c.length), c.out);
        EXPECT_LE(TextHead::Of(c.in, c.length).size(), qMax(c.length, 0));
        // With no room, Of gives no ellipsis, yet the text still counts as cut.
        EXPECT_EQ(TextHead::IsCut(c.in, c.length), c.in.size() > c.length);
    }
}

} // namespace
