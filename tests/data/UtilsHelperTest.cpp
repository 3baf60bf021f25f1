/*
 * Checks a set of helper functions: server texts turned into numbers, digests and encodings, a
 * login token, local times, phone numbers found in text, short names, hot keys, folders, files and
 * the auto-start entry. Many are plain tables whose rows give an input and the exact result. What
 * depends on the surroundings is pinned first: the clock by TvTestClock, the time zone by a
 * fixture, and the data folders by TestSupport::ScopedHome. Tests that change HOME or the
 * file-size limit put them back before they check the outcome.
 */
#include "UtilsHelper.h"

#include "TestSupport.h"
#include "TvTestClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// ---- server texts to enumerations ----

struct TextToEnumCase
{
    // The expected side is a plain int, so the tables pin the number behind each enumeration value
    // and not only its name.
    const char* text;
    int expected;
};

// GoogleTest finds PrintTo by the type of its argument and uses it to describe a row; without it a
// failure would show the struct as raw bytes.
void PrintTo(const TextToEnumCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" -> " << c.expected;
}

class UtilsMessageType : public ::testing::TestWithParam<TextToEnumCase>
{
};

TEST_P(UtilsMessageType, MapsServerText)
{
    EXPECT_EQ(UtilsHelper::GetMessageTypeByString(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// Matching is exact: "Message" and " message" differ from "message" only by case or a blank and
// give 0, the answer for unknown text. Texts may share a number: "1" and "message" are both 7, "2"
// and "file" both 6, "3" and "screenShots" both 10. "EVENT_ACK_RESPONSE" gives 0 as well, so 0
// alone does not tell whether a text was known.
INSTANTIATE_TEST_SUITE_P(Table, UtilsMessageType,
                         ::testing::Values(TextToEnumCase{"close", 1}, TextToEnumCase{"quit", 2},
                                           TextToEnumCase{"autoAcceptInvite", 3}, TextToEnumCase{"autoMonitor", 15},
                                           TextToEnumCase{"composing", 4}, TextToEnumCase{"deny", 5},
                                           TextToEnumCase{"file", 6}, TextToEnumCase{"message", 7},
                                           TextToEnumCase{"monitorSuccess", 8}, TextToEnumCase{"opinion", 9},
                                           TextToEnumCase{"screenShots", 10}, TextToEnumCase{"trans", 11},
                                           TextToEnumCase{"EVENT_ACK_RESPONSE", 0},
                                           TextToEnumCase{"EVENT_LEAVE_MSG", 12},
                                           TextToEnumCase{"EVENT_FREE_PHONE", 13}, TextToEnumCase{"", 0},
                                           TextToEnumCase{"EVENT_POP_MESSAGE", 14}, TextToEnumCase{"1", 7},
                                           TextToEnumCase{"2", 6}, TextToEnumCase{"3", 10},
                                           TextToEnumCase{"EVENT_CLOSE", 1}, TextToEnumCase{"EVENT_END", 2},
                                           TextToEnumCase{"Message", 0}, TextToEnumCase{"4", 0},
                                           TextToEnumCase{" message", 0}));

class UtilsPresenceStatus : public ::testing::TestWithParam<TextToEnumCase>
{
};

TEST_P(UtilsPresenceStatus, MapsServerText)
{
    EXPECT_EQ(UtilsHelper::GetPresenceStatusByString(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// The text for 2 is spelled "buzy"; "busy" falls through to 4, as do the empty text and "Online"
// with a capital. "offline" gives the same 4, so unknown text counts as offline.
INSTANTIATE_TEST_SUITE_P(Table, UtilsPresenceStatus,
                         ::testing::Values(TextToEnumCase{"online", 1}, TextToEnumCase{"leave", 3},
                                           TextToEnumCase{"buzy", 2}, TextToEnumCase{"busy", 4},
                                           TextToEnumCase{"offline", 4}, TextToEnumCase{"", 4},
                                           TextToEnumCase{"Online", 4}));

class UtilsVisitorStatus : public ::testing::TestWithParam<TextToEnumCase>
{
};

TEST_P(UtilsVisitorStatus, MapsServerText)
{
    EXPECT_EQ(UtilsHelper::GetVisitorStatusByString(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// The digits "1" to "5" give their own value and the other rows give 0. "11" catches a comparison
// that looks at the first character only.
INSTANTIATE_TEST_SUITE_P(Table, UtilsVisitorStatus,
                         ::testing::Values(TextToEnumCase{"1", 1}, TextToEnumCase{"2", 2}, TextToEnumCase{"3", 3},
                                           TextToEnumCase{"4", 4}, TextToEnumCase{"5", 5}, TextToEnumCase{"0", 0},
                                           TextToEnumCase{"6", 0}, TextToEnumCase{"", 0}, TextToEnumCase{"11", 0}));

struct PresenceStateCase
{
    const char* online;
    const char* state;
    int expected;
};

void PrintTo(const PresenceStateCase& c, std::ostream* os)
{
    *os << "online \"" << c.online << "\" state \"" << c.state << "\" -> " << c.expected;
}

class UtilsPresenceByState : public ::testing::TestWithParam<PresenceStateCase>
{
};

TEST_P(UtilsPresenceByState, MapsFlagAndState)
{
    const PresenceStateCase c = GetParam();
    EXPECT_EQ(UtilsHelper::GetPresenceStatusByState(c.online, c.state), c.expected);
}

// With the flag "1" the state decides, and an empty state gives 4. With any other flag here, even
// "true", the state is ignored: "0" with state "1" is still 4.
INSTANTIATE_TEST_SUITE_P(Table, UtilsPresenceByState,
                         ::testing::Values(PresenceStateCase{"1", "1", 1}, PresenceStateCase{"1", "2", 2},
                                           PresenceStateCase{"1", "3", 3}, PresenceStateCase{"1", "4", 4},
                                           PresenceStateCase{"1", "", 4}, PresenceStateCase{"0", "1", 4},
                                           PresenceStateCase{"", "2", 4}, PresenceStateCase{"true", "1", 4}));

// ---- identifiers, digests and encodings ----

TEST(UtilsIdentifiers, UuidIsThirtyTwoLowerCaseHexDigits)
{
    const QString a = UtilsHelper::CreateUuid();
    // A UUID has 32 hex digits; with the usual braces and four hyphens it would be 38 characters
    // long.
    EXPECT_EQ(a.size(), 32);
    EXPECT_FALSE(a.contains('{') || a.contains('}') || a.contains('-'));
    EXPECT_EQ(a, a.toLower());
    EXPECT_NE(a, UtilsHelper::CreateUuid());
}

TEST(UtilsIdentifiers, Md5OfUtf8Bytes)
{
    EXPECT_EQ(UtilsHelper::GetMd5String(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(UtilsHelper::GetMd5String("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // Characters outside ASCII show which bytes are hashed: the UTF-8 ones, not those of Latin-1
    // or UTF-16.
    EXPECT_EQ(UtilsHelper::GetMd5String(QStringLiteral("客服")), "e7dea7c405682dbef5eeb0a8138b8f0a");
}

struct UrlEncodeCase
{
    const char* text; // UTF-8
    const char* encoded;
};

void PrintTo(const UrlEncodeCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class UtilsUrlEncode : public ::testing::TestWithParam<UrlEncodeCase>
{
};

TEST_P(UtilsUrlEncode, PercentEncodesUtf8Bytes)
{
    EXPECT_EQ(UtilsHelper::UrlEncode(QString::fromUtf8(GetParam().text)), QString::fromLatin1(GetParam().encoded));
}

// Letters, digits and "-._~" stay, the rest is escaped byte by byte with upper-case hex. A blank
// becomes %20 and not a plus sign, while a real plus becomes %2B. "客" is three bytes in UTF-8, E5
// AE A2, hence three escapes.
INSTANTIATE_TEST_SUITE_P(Table, UtilsUrlEncode,
                         ::testing::Values(UrlEncodeCase{"AZaz09-._~", "AZaz09-._~"},
                                           UrlEncodeCase{"a b", "a%20b"},
                                           UrlEncodeCase{"?x=1&y=2", "%3Fx%3D1%26y%3D2"},
                                           UrlEncodeCase{"/+%#", "%2F%2B%25%23"},
                                           UrlEncodeCase{"客", "%E5%AE%A2"}, UrlEncodeCase{"", ""}));

// ---- login token on the test's clock ----

struct TokenCase
{
    const char* uid;
    const char* user;
    const char* password;
    qint64 epochMs;
    const char* token;
};

void PrintTo(const TokenCase& c, std::ostream* os)
{
    *os << c.uid << ' ' << c.user << " @" << c.epochMs;
}

class UtilsLoginToken : public ::testing::TestWithParam<TokenCase>
{
protected:
    TvTestClock m_clock;
};

TEST_P(UtilsLoginToken, IsBase64OfIdsMinutesAndRawDigest)
{
    const TokenCase c = GetParam();
    // Has to come before the token is made, because the token depends on the time.
    m_clock.SetEpochMs(c.epochMs);
    EXPECT_EQ(UtilsHelper::CreateLoginToken(QString::fromUtf8(c.uid), QString::fromUtf8(c.user),
                                            QString::fromUtf8(c.password)),
              QString::fromLatin1(c.token));
}

// The minute is the time divided by 60000, rounded down: 1700000000000 and 1700000019999 lie 20
// and 39.999 seconds into minute 28333333. The third row takes the last millisecond of minute
// 28333364, written with LL because the product does not fit a 32-bit int. The fourth stands at
// minute 0 and has a user and a password outside ASCII.
INSTANTIATE_TEST_SUITE_P(
    Table, UtilsLoginToken,
    ::testing::Values(
        // Digest bytes that are no UTF-8 become U+FFFD.
        TokenCase{"1001", "agent", "secret", 1700000000000,
                  "MTAwMSxhZ2VudCwyODMzMzMzMyzvv71zbDMtfRYYUe+/vRseTGrvv70c77+9HB84"},
        // The same minute gives the same token.
        TokenCase{"1001", "agent", "secret", 1700000019999,
                  "MTAwMSxhZ2VudCwyODMzMzMzMyzvv71zbDMtfRYYUe+/vRseTGrvv70c77+9HB84"},
        // A zero byte in the digest ends its text.
        TokenCase{"1001", "agent", "secret", 28333364LL * 60000 + 59999, "MTIrIGaeU1UwaZvwZMXcDnO0VRmG"},
        // Qt's decoder: a truncated sequence (f3 86) gives one U+FFFD per byte.
        TokenCase{"u9", "客服一号", "密码", 0,
                  "dTks5a6i5pyN5LiA5Y+3LDAs77+977+9RO+/vTkt77+977+9Vu+/vQ3vv73vv73vv73vv73vv73vv70Ub++/vQ=="}));

// ---- epoch-millisecond times ----

class UtilsTimes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An unset variable and an empty one both read as empty text, so which of them it was is
        // remembered apart.
        m_hadTz = qEnvironmentVariableIsSet("TZ");
        m_oldTz = qgetenv("TZ");
        // POSIX counts this sign westwards: "CST-8" is eight hours ahead of UTC, whatever zone the
        // machine has.
        qputenv("TZ", "CST-8");
        tzset();
    }
    void TearDown() override
    {
        if (m_hadTz)
            qputenv("TZ", m_oldTz);
        else
            qunsetenv("TZ");
        // Must follow the change of TZ, or the C library could go on with the zone set above in
        // later tests.
        tzset();
    }

private:
    bool m_hadTz = false;
    QByteArray m_oldTz;
};

TEST_F(UtilsTimes, EpochMillisecondsInLocalTime)
{
    struct Case
    {
        const char* ms;
        const char* text;
    } cases[] = {
        {"0", "1970-01-01 08:00:00"},
        {"not a number", "1970-01-01 08:00:00"},
        {"", "1970-01-01 08:00:00"},
        {"1700000000000", "2023-11-15 06:13:20"},
        {"1700000000999", "2023-11-15 06:13:20"},
        {"12.5", "1970-01-01 08:00:00"},
    };
    // Text that is no whole number, "12.5" included, counts as 0 and prints the epoch, which is
    // 08:00 in this zone. 1700000000000 is 22:13:20 UTC, and the eight hours carry it to 06:13:20
    // on the next day. The 999 extra milliseconds are dropped, not rounded up.
    for (const Case& c : cases)
        EXPECT_EQ(UtilsHelper::MSecsToDateTimeString(c.ms), c.text) << c.ms;
    EXPECT_EQ(UtilsHelper::MSecsToString("1700000000123", "hh:mm:ss.zzz"), "06:13:20.123");
    // Unlike the text with whole seconds, the QDateTime keeps the milliseconds.
    EXPECT_EQ(UtilsHelper::MSecsToDateTime("1700000000123").toMSecsSinceEpoch(), 1700000000123);
}

// ---- finders ----

struct FindCase
{
    const char* text;
    const char* found;
};

void PrintTo(const FindCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class UtilsFindMobile : public ::testing::TestWithParam<FindCase>
{
};

TEST_P(UtilsFindMobile, FirstMatch)
{
    EXPECT_EQ(UtilsHelper::FindMobileNumber(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().found));
}

// A number has eleven digits and may be split by hyphens or blanks at varying places; the match is
// returned with its separators. "128" is no accepted beginning, and ten digits are too few. Of two
// numbers the first is returned.
INSTANTIATE_TEST_SUITE_P(Table, UtilsFindMobile,
                         ::testing::Values(FindCase{"我的手机13812345678谢谢", "13812345678"},
                                           FindCase{"138-1234-5678", "138-1234-5678"},
                                           FindCase{"138 1234 5678 ok", "138 1234 5678"},
                                           FindCase{"1381 234 5678", "1381 234 5678"},
                                           FindCase{"138 123 45678", "138 123 45678"},
                                           FindCase{"12812345678", ""}, FindCase{"1381234567", ""},
                                           FindCase{"a 15900000001 b 13800000002", "15900000001"},
                                           FindCase{"", ""}));

class UtilsFindTelephone : public ::testing::TestWithParam<FindCase>
{
};

TEST_P(UtilsFindTelephone, FirstMatch)
{
    EXPECT_EQ(UtilsHelper::FindTelephoneNumber(QString::fromUtf8(GetParam().text)),
              QString::fromUtf8(GetParam().found));
}

// Eight digits count, alone or behind an area code in brackets or with a hyphen. A blank in front
// becomes part of the match, a letter does not: compare " 87654321" with "x87654321". A ninth
// digit rules the number out instead of being cut off. In the last row the search must get past
// the eleven digits of the order number to reach "0571-86001234".
INSTANTIATE_TEST_SUITE_P(Table, UtilsFindTelephone,
                         ::testing::Values(FindCase{"电话(010)12345678", "(010)12345678"},
                                           FindCase{"电话0755-87654321转", "0755-87654321"},
                                           FindCase{"电话 87654321", " 87654321"},
                                           FindCase{"x87654321", "87654321"}, FindCase{"1234567", ""},
                                           FindCase{"打87654321找我", "87654321"},
                                           FindCase{"87654321", "87654321"},
                                           // Eight digits out of a longer run are no landline.
                                           FindCase{"我是在你们官网买的，订单号 20261212001。", ""},
                                           FindCase{"流水2026121200134", ""},
                                           FindCase{"123456789", ""},
                                           FindCase{"(010)123456789", ""},
                                           FindCase{"0755-876543210", ""},
                                           FindCase{"手机13812345678", ""},
                                           FindCase{"订单号 20261212001，座机0571-86001234", "0571-86001234"}));

// ---- image addresses and short names ----

struct ImageUrlCase
{
    const char* url;
    bool image;
};

void PrintTo(const ImageUrlCase& c, std::ostream* os)
{
    *os << '"' << c.url << '"';
}

class UtilsImageUrl : public ::testing::TestWithParam<ImageUrlCase>
{
};

TEST_P(UtilsImageUrl, FirstExtPartDecides)
{
    EXPECT_EQ(UtilsHelper::IsImageUrl(GetParam().url), GetParam().image);
}

// Only query parts that begin with "ext=" are looked at, and the first one settles it, so ".txt"
// before ".png" gives false. The key must be in lower case, while the value ".PNG" may be in
// capitals. The value needs its dot, the extension of the path itself does not count, and empty
// parts between "&" signs are skipped.
INSTANTIATE_TEST_SUITE_P(Table, UtilsImageUrl,
                         ::testing::Values(ImageUrlCase{"http://h/f?x=1&ext=.PNG", true},
                                           ImageUrlCase{"http://h/f?ext=.txt&ext=.png", false},
                                           ImageUrlCase{"http://h/f.png", false},
                                           ImageUrlCase{"http://h/f?EXT=.png", false},
                                           ImageUrlCase{"http://h/f?&&ext=.jpeg", true},
                                           ImageUrlCase{"http://h/f?ext=.tiff", true},
                                           ImageUrlCase{"http://h/f?ext=png", false},
                                           ImageUrlCase{"http://h/f?a=1", false}));

struct ShortNameCase
{
    const char* prefix;
    const char* id;
    const char* name;
};

void PrintTo(const ShortNameCase& c, std::ostream* os)
{
    *os << '"' << c.prefix << "\" \"" << c.id << '"';
}

class UtilsShortName : public ::testing::TestWithParam<ShortNameCase>
{
};

TEST_P(UtilsShortName, FromPrefixAndId)
{
    const ShortNameCase c = GetParam();
    EXPECT_EQ(UtilsHelper::GetShortNameById(QString::fromUtf8(c.prefix), QString::fromUtf8(c.id)),
              QString::fromUtf8(c.name));
}

// An id of up to five characters is used as it is. For a longer one the codes of its last five
// characters are joined, and prefix and digits together end at twelve characters: "abcdefgh" gives
// 100 101 102 103 104, of which ten digits fit behind "北京". "客" has the code 23458, repeated here
// until the twelfth digit. An empty id gives an empty name, even with a prefix.
INSTANTIATE_TEST_SUITE_P(Table, UtilsShortName,
                         ::testing::Values(ShortNameCase{"北京", "abcdefgh", "北京1001011021"},
                                           ShortNameCase{"", "abc", "abc"}, ShortNameCase{"访客", "", ""},
                                           ShortNameCase{"访客", "12345", "访客12345"},
                                           ShortNameCase{"", "123456", "5051525354"},
                                           ShortNameCase{"", "客客客客客客", "234582345823"}));

// ---- hot-key maps ----

struct KeyCase
{
    int virtualKey;
    int qtKey;
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << "vk " << c.virtualKey;
}

class UtilsVirtualKey : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(UtilsVirtualKey, MapsToQtKey)
{
    EXPECT_EQ(UtilsHelper::VirtualKeyToQtKey(GetParam().virtualKey), GetParam().qtKey);
}

// The function keys run in step with Qt's: 123 is 112 + 11 and so F12, and 135 is F24. Numbers
// without an entry come back unchanged, as 96, 105, 110 and 136 show, the last one lying just past
// F24. 0x41 and 0x39 may stay as they are because Qt uses the same codes for letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, UtilsVirtualKey,
    ::testing::Values(KeyCase{8, Qt::Key_Backspace}, KeyCase{9, Qt::Key_Tab}, KeyCase{12, Qt::Key_Clear},
                      KeyCase{13, Qt::Key_Return}, KeyCase{19, Qt::Key_Pause}, KeyCase{27, Qt::Key_Escape},
                      KeyCase{32, Qt::Key_Space}, KeyCase{33, Qt::Key_PageUp}, KeyCase{34, Qt::Key_PageDown},
                      KeyCase{35, Qt::Key_End}, KeyCase{36, Qt::Key_Home}, KeyCase{37, Qt::Key_Left},
                      KeyCase{38, Qt::Key_Up}, KeyCase{39, Qt::Key_Right}, KeyCase{40, Qt::Key_Down},
                      KeyCase{42, Qt::Key_Print}, KeyCase{45, Qt::Key_Insert}, KeyCase{46, Qt::Key_Delete},
                      KeyCase{106, Qt::Key_Asterisk}, KeyCase{107, Qt::Key_Plus}, KeyCase{108, Qt::Key_Comma},
                      KeyCase{109, Qt::Key_Minus}, KeyCase{111, Qt::Key_Slash}, KeyCase{112, Qt::Key_F1},
                      KeyCase{123, Qt::Key_F12}, KeyCase{135, Qt::Key_F24}, KeyCase{0x41, 0x41},
                      KeyCase{0x39, 0x39}, KeyCase{96, 96}, KeyCase{105, 105}, KeyCase{110, 110},
                      KeyCase{136, 136}));

TEST(UtilsHotKeyModifiers, MapsEachBitAndDropsOthers)
{
    EXPECT_EQ(UtilsHelper::HotKeyModifiersToQt(0), Qt::NoModifier);
    EXPECT_EQ(UtilsHelper::HotKeyModifiersToQt(1), Qt::AltModifier);
    EXPECT_EQ(UtilsHelper::HotKeyModifiersToQt(2), Qt::ControlModifier);
    EXPECT_EQ(UtilsHelper::HotKeyModifiersToQt(3), Qt::AltModifier | Qt::ControlModifier);
    EXPECT_EQ(UtilsHelper::HotKeyModifiersToQt(4), Qt::ShiftModifier);
    EXPECT_EQ(UtilsHelper::HotKeyModifiersToQt(8), Qt::MetaModifier);
    // 0x4000 is none of the four mapped bits; it must vanish and leave Control alone.
    EXPECT_EQ(UtilsHelper::HotKeyModifiersToQt(0x4000 | 2), Qt::ControlModifier);
}

// ---- folders and files ----

TEST(UtilsFolders, LayoutBelowTheApplicationDataRoot)
{
    // Created before any folder is asked for, so that the paths, and the folders made on the way,
    // lie below a home of the test's own.
    TestSupport::ScopedHome home;
    TvTestClock clock;
    // This number returns in the name of the screenshot file below.
    clock.SetEpochMs(1234567);
    const QString root = home.Path() + "/appdata/TOVIRAIM";

    EXPECT_EQ(UtilsHelper::GetAppDataDir(), root);
    EXPECT_EQ(UtilsHelper::GetDumpDir(), root + "/DUMP/");
    EXPECT_EQ(UtilsHelper::GetDownloadDir(), root + "/Download/");
    EXPECT_EQ(UtilsHelper::GetUserDataDir("1001"), root + "/1001");
    EXPECT_EQ(UtilsHelper::GetScreenShotFilePath("1001"), root + "/1001/screen/screen_1234567.png");
    // Asking for a path also creates its folder, so this loop has to come after the calls above.
    for (const char* folder : {"", "/DUMP", "/Download", "/1001", "/1001/screen"})
        EXPECT_TRUE(QFileInfo(root + folder).isDir()) << folder;
    // Only a name was handed out; the picture itself is left for the caller to write.
    EXPECT_FALSE(QFile::exists(root + "/1001/screen/screen_1234567.png"));

    EXPECT_EQ(UtilsHelper::GetAppDirPath(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(UtilsHelper::GetExtendDir(), QCoreApplication::applicationDirPath() + "/extend/");
}

TEST(UtilsFolders, UserIdCannotLeadOutOfTheRoot)
{
    TestSupport::ScopedHome home;
    const QString root = home.Path() + "/appdata/TOVIRAIM";
    // The slash becomes an underscore, which leaves a single folder name; an id of two dots alone
    // has both of them replaced.
    EXPECT_EQ(UtilsHelper::GetUserDataDir("../x"), root + "/.._x");
    EXPECT_EQ(UtilsHelper::GetUserDataDir(".."), root + "/__");
    // This is where the id "../x" would have led from the root, had it been used unchanged.
    EXPECT_FALSE(QFile::exists(home.Path() + "/appdata/x"));
}

TEST(UtilsFiles, WriteThenReadUtf8)
{
    TestSupport::ScopedHome home;
    const QString path = home.Path() + "/a.conf";
    const QString text = QStringLiteral("{\n  \"名字\": \"客服\"\n}\n");
    ASSERT_TRUE(UtilsHelper::WriteFile(path, text));
    EXPECT_EQ(TestSupport::ReadAll(path), text.toUtf8()); // no byte-order mark, "\n" as is
    EXPECT_EQ(UtilsHelper::ReadFile(path), text);

    // The new text is shorter than the old one, so any rest of the earlier content would show
    // behind it.
    ASSERT_TRUE(UtilsHelper::WriteFile(path, "short"));
    EXPECT_EQ(UtilsHelper::ReadFile(path), "short");
}

TEST(UtilsFiles, ReplacingKeepsOwnerOnlyPermissions)
{
    TestSupport::ScopedHome home;
    const QString path = home.Path() + "/secret.conf";
    ASSERT_TRUE(UtilsHelper::WriteFile(path, "one"));
    // Narrowed between the two writes, so the second one must carry these rights over to the file
    // it leaves behind.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(UtilsHelper::WriteFile(path, "two"));
    const QFile::Permissions groupOrOther = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                            | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Compares only the group and other bits, since Qt also reports flags for the owner and the
    // current user.
    EXPECT_EQ(QFile::permissions(path) & groupOrOther, QFile::Permissions());
    EXPECT_EQ(UtilsHelper::ReadFile(path), "two");
}

TEST(UtilsFiles, ReadStopsAtZeroByteAndMissingFileIsEmpty)
{
    TestSupport::ScopedHome home;
    const QString path = home.Path() + "/z.conf";
    // The length is given because a plain C string would end at the zero byte, and "cd" would not
    // reach the file.
    ASSERT_TRUE(TestSupport::WriteAll(path, QByteArray("ab\0cd", 5)));
    EXPECT_EQ(UtilsHelper::ReadFile(path), "ab");
    // A missing file is not reported as an error; the caller just gets an empty text.
    EXPECT_EQ(UtilsHelper::ReadFile(home.Path() + "/missing.conf"), QString());
}

TEST(UtilsFiles, WriteIntoMissingFolderFailsAndCreatesNothing)
{
    TestSupport::ScopedHome home;
    EXPECT_FALSE(UtilsHelper::WriteFile(home.Path() + "/nofolder/a.conf", "x"));
    EXPECT_FALSE(QFile::exists(home.Path() + "/nofolder"));
}

TEST(UtilsFiles, WriteOverAFolderFailsAndKeepsIt)
{
    TestSupport::ScopedHome home;
    const QString path = home.Path() + "/taken";
    ASSERT_TRUE(QDir().mkdir(path));
    // The path already names a folder, so the write has to report failure rather than put a file
    // in its place.
    EXPECT_FALSE(UtilsHelper::WriteFile(path, "x"));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// "a.conf" holding "old" in a new folder of the home; empty when it could not be made.
QString OldFileInFolder(const TestSupport::ScopedHome& home, const QString& folder)
{
    const QString path = home.Path() + '/' + folder + "/a.conf";
    // mkdir also fails for a folder that exists, so within one home each call needs a new folder
    // name.
    if (!QDir().mkdir(home.Path() + '/' + folder) || !UtilsHelper::WriteFile(path, "old"))
        return QString();
    return path;
}

// Root's rights ignore folder permissions: for as long as it lives, this
// thread's file accesses are checked as another user's, who has no rights
// on the test's folders at all.
class FilesAsAnotherUser
{
public:
    // setfsuid returns the id that was in force before, which is kept for the way back; -1 marks
    // that the process is not root and nothing was changed. It applies to the calling thread
    // alone, so the write has to happen in that thread.
    FilesAsAnotherUser()
        : m_before(::geteuid() == 0 ? ::setfsuid(kNobody) : -1)
    {
    }
    ~FilesAsAnotherUser()
    {
        // Zero is a valid saved id, root's own, hence the test for not negative.
        if (m_before >= 0)
            ::setfsuid(static_cast<uid_t>(m_before));
    }

private:
    static constexpr uid_t kNobody = 65534;
    int m_before;
};

TEST(UtilsFiles, FailedWriteKeepsTheOldContent)
{
    TestSupport::ScopedHome home;
    const QString path = OldFileInFolder(home, "ro");
    ASSERT_FALSE(path.isEmpty());
    const QString folder = QFileInfo(path).path();
    // Without the write right no file can be created, renamed or removed in this folder, although
    // "a.conf" itself stays writable to its owner.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    bool written = true;
    {
        // The inner block ends this object's life before the folder's rights are put back, which
        // the other user would not be allowed to do.
        FilesAsAnotherUser checked;
        written = UtilsHelper::WriteFile(path, "new");
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(written);
    EXPECT_EQ(UtilsHelper::ReadFile(path), "old");
    // Hidden and system entries are listed too, so a leftover temporary file would show.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"a.conf"});
}

// A write the system cuts short (here a file-size limit, which holds whatever
// the rights) leaves the file as it was and nothing beside it.
TEST(UtilsFiles, WriteCutShortKeepsTheOldContent)
{
    TestSupport::ScopedHome home;
    const QString path = OldFileInFolder(home, "limited");
    ASSERT_FALSE(path.isEmpty());
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Two bytes are fewer than the new text needs. Only the soft limit is lowered, because a
    // process without special rights could not raise the hard one again.
    small.rlim_cur = 2;
    // By default SIGXFSZ ends the process; with the signal ignored, a write past the limit fails
    // with an error that can be reported.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = UtilsHelper::WriteFile(path, "newer content");
    // Lifted before the checks, because their own output may go to a file as well.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(UtilsHelper::ReadFile(path), "old");
    EXPECT_EQ(QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"a.conf"});
}

// ---- auto start ----

class UtilsAutoStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldName = QCoreApplication::applicationName();
        // The entry file that the tests look for carries this name; TearDown puts the earlier one
        // back.
        QCoreApplication::setApplicationName("ToviraIM_EP");
    }
    void TearDown() override { QCoreApplication::setApplicationName(m_oldName); }

    // Each test gets its own home, so an entry left by one is not seen by the other.
    TestSupport::ScopedHome m_home;

private:
    QString m_oldName;
};

TEST_F(UtilsAutoStart, EntryAppearsAndDisappears)
{
    const QString entry = m_home.Path() + "/config/autostart/ToviraIM_EP.desktop";
    ASSERT_TRUE(UtilsHelper::SetAutoStart(true));
    ASSERT_TRUE(QFile::exists(entry));
    const QString content = QString::fromUtf8(TestSupport::ReadAll(entry));
    EXPECT_TRUE(content.startsWith("[Desktop Entry]\n")) << content.toStdString();
    EXPECT_TRUE(content.contains("\nType=Application\n"));
    // The path stands in quotes so that a blank in a folder's name does not split the command. The
    // line breaks at both ends make the search cover the whole line.
    const QString exec = "\nExec=\"" + QCoreApplication::applicationDirPath() + "/Launcher\"\n";
    EXPECT_TRUE(content.contains(exec)) << content.toStdString();

    ASSERT_TRUE(UtilsHelper::SetAutoStart(true)); // again: still one entry
    EXPECT_TRUE(QFile::exists(entry));

    ASSERT_TRUE(UtilsHelper::SetAutoStart(false));
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_TRUE(UtilsHelper::SetAutoStart(false)); // nothing to remove is no failure
}

TEST_F(UtilsAutoStart, DefaultsToDotConfigBelowHome)
{
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(m_home.Path()));
    // With this variable unset, the standard place is ".config" below HOME, which was pointed at
    // the test's folder so that the entry does not land in the user's real one.
    qunsetenv("XDG_CONFIG_HOME");
    const bool written = UtilsHelper::SetAutoStart(true);
    // Kept in a variable and checked at the end, since the entry has to be removed while HOME
    // still points here.
    const bool there = QFile::exists(m_home.Path() + "/.config/autostart/ToviraIM_EP.desktop");
    UtilsHelper::SetAutoStart(false);
    qputenv("HOME", oldHome);
    EXPECT_TRUE(written);
    EXPECT_TRUE(there);
}

} // namespace
