#include "ExcelSheetReader.h"
#include "SheetRows.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QProcess>

#include <gtest/gtest.h>

// The workbook helper: its cell texts, its answer and its limits.
namespace {

QString Sheet(const QString& name)
{
    return TestSupport::BinDir() + QStringLiteral("/../tests/phrase_sheets/") + name;
}

struct HelperRun
{
    int code = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QByteArray output;
};

HelperRun RunHelper(const QStringList& arguments)
{
    QProcess helper;
    helper.start(TestSupport::BinDir() + QStringLiteral("/ToviraExcelReader"), arguments);
    HelperRun run;
    if (!helper.waitForFinished(TvTestTime::Scaled(30000)))
        return run;
    run.code = helper.exitCode();
    run.status = helper.exitStatus();
    run.output = helper.readAllStandardOutput();
    return run;
}

QStringList Limits(const QString& memoryMb = QStringLiteral("1024"))
{
    return {QStringLiteral("--memory-mb"), memoryMb, QStringLiteral("--cpu-seconds"), QStringLiteral("20")};
}

} // namespace

TEST(ExcelReader, MarkupIsCleaned)
{
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("<b>你好</b>&nbsp;"), QStringLiteral("你好")},
        {"<a href=\"x>y\" title='p>q'>link</a>", "link"},
        {"  a&nbsp;&nbsp;b ", "a  b"},
        {"<br/>", ""},
        {"", ""},
        {"1 < 2", "1 < 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExcelSheetReader::CleanMarkup(c.in), c.out) << c.in.toStdString();
    EXPECT_EQ(ExcelSheetReader::NumberText(13800138000.0), "13800138000");
    EXPECT_EQ(ExcelSheetReader::NumberText(2.5), "2.5");
}

TEST(ExcelReader, TheHelperWritesTheSheetsCellsAndEnds)
{
    const HelperRun run = RunHelper(Limits() << Sheet("gaps.xls"));
    ASSERT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 0);
    QList<SheetRows::Row> rows;
    ASSERT_TRUE(SheetRows::Decode(run.output, &rows)) << run.output.constData();
    QList<SheetRows::Row> read;
    QString why;
    ASSERT_TRUE(ExcelSheetReader::Read(Sheet("gaps.xls"), &read, &why));
    EXPECT_EQ(rows, read);
    EXPECT_EQ(rows.size(), 3);
}

TEST(ExcelReader, TheHelperRefusesAWrongCommandLineAndAnUnreadableFile)
{
    EXPECT_EQ(RunHelper({Sheet("gaps.xls")}).code, 1);
    EXPECT_EQ(RunHelper(Limits(QStringLiteral("0")) << Sheet("gaps.xls")).code, 1);
    const HelperRun missing = RunHelper(Limits() << Sheet("missing.xls"));
    EXPECT_EQ(missing.code, 2);
    EXPECT_TRUE(missing.output.isEmpty());
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TV_TEST_ADDRESS_SANITIZER 1
#endif
#endif

// A memory limit below what the program needs to start stops it before it
// reads anything. The sanitizer's own reservations exceed any address-space
// limit, so that tree leaves this case out rather than skipping the suite's
// other cases with it; the release tree runs it.
#ifndef TV_TEST_ADDRESS_SANITIZER
TEST(ExcelReader, TheHelperStaysWithinTheMemoryItIsGiven)
{
    const HelperRun run = RunHelper(Limits(QStringLiteral("8")) << Sheet("gaps.xls"));
    EXPECT_TRUE(run.status == QProcess::CrashExit || run.code != 0);
    EXPECT_TRUE(run.output.isEmpty());
}
#endif
