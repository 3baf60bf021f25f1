/*
 * Checks how a download's proposed file name is chosen from its Content-Disposition header and its
 * address. A table of cases feeds one parameterised test, which turns the expected text into a
 * regular expression and matches the whole name against it. Patterns are needed because a name
 * that can't be taken from the header is generated and differs on every call; two plain tests
 * cover the extension and that difference.
 */
#include <gtest/gtest.h>

#include "DownloadFileName.h"

#include <QRegularExpression>

#include <ostream>

namespace {

struct NameCase
{
    const char* name;
    const char* disposition;
    const char* address;
    const char* expected; // a whole-name pattern
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase. Failures then show the case's name and not the struct's bytes.
void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

// Braces are escaped because they belong to the name; the hex digits must be lower case.
const char kUuid[] = "\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}";

class WebDownloadFileNameTest : public ::testing::TestWithParam<NameCase>
{
};

} // namespace

TEST_P(WebDownloadFileNameTest, ProposesTheExpectedName)
{
    const NameCase& c = GetParam();
    QString pattern = QString::fromUtf8(c.expected);
    // Turns an expected UUID\.pdf into the full pattern followed by \.pdf. Cases without the word
    // are left as they are.
    pattern.replace("UUID", kUuid);
    const QString name = DownloadFileName::Choose(QString::fromUtf8(c.disposition), QString::fromUtf8(c.address));
    // Anchoring makes the pattern cover the whole name, so report.pdf.xls would not pass for
    // report\.pdf.
    EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(name).hasMatch())
        << name.toStdString() << " does not match " << pattern.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Names, WebDownloadFileNameTest,
    ::testing::Values(
        NameCase{"QuotedName", "attachment; filename=\"report.pdf\"", "http://a.example/x", "report\\.pdf"},
        NameCase{"TokenName", "attachment; filename=report.pdf", "http://a.example/x", "report\\.pdf"},
        NameCase{"ParameterNameInCapitals", "attachment; FILENAME=\"Up.txt\"", "http://a.example/x", "Up\\.txt"},
        NameCase{"SemicolonInsideQuotes", "attachment; filename=\"a;b.txt\"; size=3", "http://a.example/x",
                 "a;b\\.txt"},
        NameCase{"PercentEncodedChineseName", "attachment; filename=%E6%8A%A5%E8%A1%A8.xls", "http://a.example/x",
                 "报表\\.xls"},
        NameCase{"ExtendedUtf8Name", "attachment; filename*=UTF-8''%E6%8A%A5%E8%A1%A8%201.xls",
                 "http://a.example/x", "报表 1\\.xls"},
        NameCase{"ExtendedNameWinsOverPlainName", "attachment; filename=\"old.txt\"; filename*=utf-8''new.txt",
                 "http://a.example/x", "new\\.txt"},
        NameCase{"ExtendedLatin1Name", "attachment; filename*=iso-8859-1'en'caf%E9.txt", "http://a.example/x",
                 "café\\.txt"},
        NameCase{"FoldersAreCut", "attachment; filename=\"../../etc/passwd\"", "http://a.example/x", "passwd"},
        NameCase{"WindowsFoldersAreCut", "attachment; filename=\"C:\\\\tmp\\\\evil.exe\"", "http://a.example/x",
                 "evil\\.exe"},
        NameCase{"ExtendedFoldersAreCut", "attachment; filename*=UTF-8''..%2F..%2Fx.sh", "http://a.example/x",
                 "x\\.sh"},
        NameCase{"DotDotFallsBackToFreshName", "attachment; filename=\"..\"", "http://a.example/x", "UUID\\.xls"},
        NameCase{"FileHostKeepsExtensionOfAddress", "", "https://file.tovira.com/d/manual.pdf?sig=a.b",
                 "UUID\\.pdf"},
        NameCase{"FileHostWithoutExtensionGetsZip", "attachment", "http://down.tovira.com/d/get?id=7",
                 "UUID\\.zip"},
        NameCase{"FileHostNameInQueryOnlyIsNotAFileHost", "", "http://a.example/x.pdf?from=file.tovira.com",
                 "UUID\\.xls"},
        NameCase{"OtherHostGetsXls", "inline", "http://a.example/export?id=3", "UUID\\.xls"}));

TEST(WebDownloadFileName, ExtensionIsFromTheLastDot)
{
    // The dot belongs to the extension, and only the last one counts: a.tar.gz gives .gz. A name
    // without a dot gives an empty text.
    EXPECT_EQ(DownloadFileName::Extension("a.tar.gz"), ".gz");
    EXPECT_EQ(DownloadFileName::Extension("README"), "");
}

TEST(WebDownloadFileName, FreshNamesDiffer)
{
    EXPECT_NE(DownloadFileName::Choose("", "http://a.example/x"), DownloadFileName::Choose("", "http://a.example/x"));
}
