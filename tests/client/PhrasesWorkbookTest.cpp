#include "PhrasesFixture.h"

#include "ExcelHelper.h"
#include "UICommonWordImporter.h"

#include "CommonWordLimits.h"
#include "TvTestTime.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Workbooks read through the helper program and the three import layouts, on
// sheets written with xlwt by the build (tests/phrase_sheets).
namespace {

using Phrases::Sheet;

// The helper lies beside the test program, as it lies beside the client.
class PhrasesWorkbook : public ::testing::Test
{
};

// The records of a file, or nothing with the outcome it gave.
QList<UICommonWordInfo*> Records(const QString& file, const QString& kind,
                                 UICommonWordImporter::Outcome expected = UICommonWordImporter::Read)
{
    QList<UICommonWordInfo*> records;
    EXPECT_EQ(UICommonWordImporter::ReadFile(file, kind, &records), expected) << file.toStdString();
    return records;
}

// "title|content" per record, pre-order, indented by depth; folders end in "/".
void Describe(const QList<UICommonWordInfo*>& records, const QString& indent, QStringList* out)
{
    for (const UICommonWordInfo* r : records) {
        out->append(QStringLiteral("%1%2|%3%4").arg(indent, r->Title(), r->Content(), r->IsDir() ? "/" : ""));
        Describe(r->ChildList(), indent + "  ", out);
    }
}

QStringList Describe(const QList<UICommonWordInfo*>& records)
{
    QStringList out;
    Describe(records, QString(), &out);
    return out;
}

TEST_F(PhrasesWorkbook, CellsComeBackAsTextsWithGapsAndNumbersAsDigits)
{
    const QList<ExcelHelper::Row> rows = ExcelHelper::ReadExcel(Sheet("gaps.xls"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (ExcelHelper::Row{{0, "a"}, {2, "c"}}));
    EXPECT_TRUE(rows[1].isEmpty());
    EXPECT_EQ(rows[2], (ExcelHelper::Row{{0, "2500000"}, {1, "2500000.5"}, {2, "0.1"}}));
    // Markup goes, as the helper cleans it.
    EXPECT_EQ(ExcelHelper::ReadExcel(Sheet("swt.xls")).value(2).value(3), QStringLiteral("你好"));
}

TEST_F(PhrasesWorkbook, UnreadableFilesGiveNoRows)
{
    QTemporaryDir dir;
    const QString text = dir.path() + "/phrases.xls";
    ASSERT_TRUE(TestSupport::WriteAll(text, "id,title\n1,hello\n"));
    ExcelHelper::Failure failure = ExcelHelper::Failure::None;
    EXPECT_TRUE(ExcelHelper::ReadExcel(text, &failure).isEmpty());
    EXPECT_EQ(failure, ExcelHelper::Failure::NoWorkbook);
    EXPECT_TRUE(ExcelHelper::ReadExcel(dir.path() + "/missing.xls", &failure).isEmpty());
    EXPECT_EQ(failure, ExcelHelper::Failure::NoWorkbook);
    EXPECT_TRUE(ExcelHelper::ReadExcel(QString()).isEmpty());
    // Without its helper program the client cannot read any workbook: said so, not "no workbook".
    EXPECT_TRUE(ExcelHelper::ReadExcel(Sheet("gaps.xls"), dir.path() + "/ToviraExcelReader", ExcelHelper::Limits(),
                                       &failure).isEmpty());
    EXPECT_EQ(failure, ExcelHelper::Failure::ReaderMissing);
    EXPECT_TRUE(Records(text, "swt", UICommonWordImporter::NoWorkbook).isEmpty());
}

TEST_F(PhrasesWorkbook, EachLayoutSkipsItsHeaderAndBuildsItsTree)
{
    const struct {
        QString kind;
        QString file;
        QStringList expected;
    } layouts[] = {
        // Row 2 hangs under row 1, which becomes a folder; "价格" names a later
        // row and stays at the top; the tag-only content is kept, empty.
        {"swt", "swt.xls",
         {QStringLiteral("问候|/"), QStringLiteral("  您好|你好"), QStringLiteral("电话|13800138000"),
          QStringLiteral("价格|2.5"), QStringLiteral("售后|")}},
        // One folder for two rows; the nested folder under it; phrases by column 0.
        {"kst", "kst.xls",
         {QStringLiteral("售前|/"), QStringLiteral("  颜色|/"), QStringLiteral("    红色|有红色"),
          QStringLiteral("  价格|价格面议"), QStringLiteral("  发货|当天发货")}},
        // The content stands in for a missing title.
        {"ws", "zsb.xls", {QStringLiteral("标题A|内容A"), QStringLiteral("只有内容|只有内容")}},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.kind.toStdString());
        QList<UICommonWordInfo*> records = Records(Sheet(layout.file), layout.kind);
        EXPECT_EQ(Describe(records), layout.expected);
        qDeleteAll(records);
    }
}

TEST_F(PhrasesWorkbook, SwtKeepsIdsAndParentsKstAndWsMakeNewIds)
{
    QList<UICommonWordInfo*> swt = Records(Sheet("swt.xls"), "swt");
    ASSERT_EQ(swt.size(), 4);
    EXPECT_EQ(swt[0]->Id(), "1");
    ASSERT_EQ(swt[0]->ChildList().size(), 1);
    EXPECT_EQ(swt[0]->ChildList()[0]->Id(), "2");
    EXPECT_EQ(swt[0]->ChildList()[0]->Pid(), "1");
    EXPECT_EQ(swt[2]->Pid(), "9");
    qDeleteAll(swt);

    QList<UICommonWordInfo*> ws = Records(Sheet("zsb.xls"), "ws");
    ASSERT_EQ(ws.size(), 2);
    EXPECT_EQ(ws[0]->Id().size(), 32);
    EXPECT_NE(ws[0]->Id(), ws[1]->Id());
    EXPECT_EQ(ws[0]->Pid(), "personal");
    qDeleteAll(ws);
}

TEST_F(PhrasesWorkbook, TheShippedTemplatesHoldOnlyTheirHeader)
{
    const QString bin = TestSupport::BinDir();
    const struct {
        QString file;
        QString kind;
        int columns;
    } templates[] = {{"swt.xls", "swt", 4}, {"kst.xls", "kst", 5}, {"zsb.xls", "ws", 3}};
    for (const auto& t : templates) {
        SCOPED_TRACE(t.file.toStdString());
        const QList<ExcelHelper::Row> rows = ExcelHelper::ReadExcel(bin + "/" + t.file);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].size(), t.columns);
        EXPECT_TRUE(Records(bin + "/" + t.file, t.kind, UICommonWordImporter::NothingRead).isEmpty());
    }
}

TEST_F(PhrasesWorkbook, FoldersBeyondTheDepthBoundRefuseTheWholeWorkbook)
{
    QList<UICommonWordInfo*> at = Records(Sheet("chain32.xls"), "swt");
    ASSERT_EQ(at.size(), 1);
    EXPECT_EQ(CommonWordLimits::Measure(at).depth, CommonWordLimits::kMaxDepth);
    qDeleteAll(at);
    EXPECT_TRUE(Records(Sheet("chain600.xls"), "swt", UICommonWordImporter::TooLarge).isEmpty());
}

// A hostile workbook upsets only the helper; here it gives no rows, and this
// process, which stands for the client, goes on (with the sanitizers on, an
// overrun inside this process would end the test).
TEST_F(PhrasesWorkbook, AWorkbookThatUpsetsTheReaderGivesNoRowsAndLeavesThisProcessAlone)
{
    const QString known = TestSupport::SourceDir() + "/tests/fuzz/known/xls-freexl-iconv.xls";
    ASSERT_TRUE(QFile::exists(known));
    EXPECT_TRUE(ExcelHelper::ReadExcel(known).isEmpty());
    // FreeXL refuses it, or (with the sanitizers) the helper ends on its overrun.
    QList<UICommonWordInfo*> records;
    const UICommonWordImporter::Outcome outcome = UICommonWordImporter::ReadFile(known, "swt", &records);
    EXPECT_TRUE(outcome == UICommonWordImporter::NoWorkbook || outcome == UICommonWordImporter::ReaderFailed) << outcome;
    EXPECT_TRUE(records.isEmpty());
    // The next workbook reads as ever.
    EXPECT_EQ(ExcelHelper::ReadExcel(Sheet("gaps.xls")).size(), 3);
    // The reader's library never comes into the client's process.
    const QByteArray maps = TestSupport::ReadAll("/proc/self/maps");
    ASSERT_TRUE(maps.contains("libQt5Core"));
    EXPECT_FALSE(maps.contains("libfreexl"));
}

// Helpers that overrun the time limit, answer in a broken form or give up give
// no rows, and the failure says which.
TEST_F(PhrasesWorkbook, AHelperThatFailsGivesNoRowsAndSaysHow)
{
    ExcelHelper::Limits limits;
    limits.wallMs = TvTestTime::Scaled(300);
    const struct
    {
        const char* name;
        QByteArray body;
        ExcelHelper::Failure failure;
    } helpers[] = {
        {"hangs", "exec sleep 600\n", ExcelHelper::Failure::ReaderFailed},
        {"cut off", "printf 'TVSHEET 1\\n0 0 a\\n'\n", ExcelHelper::Failure::ReaderFailed},
        {"wrong form", "printf 'TVSHEET 1\\n0 x a\\nEND\\n'\n", ExcelHelper::Failure::ReaderFailed},
        {"crashes", "kill -SEGV $$\n", ExcelHelper::Failure::ReaderFailed},
        {"floods", "exec cat /dev/zero\n", ExcelHelper::Failure::ReaderFailed},
        {"out of memory", "exit 3\n", ExcelHelper::Failure::ReaderOutOfMemory},
        {"no workbook", "exit 2\n", ExcelHelper::Failure::NoWorkbook},
    };
    limits.maxOutputBytes = 1 << 20;
    QTemporaryDir dir;
    for (const auto& helper : helpers) {
        SCOPED_TRACE(helper.name);
        const QString program = dir.filePath(helper.name);
        ASSERT_TRUE(TestSupport::WriteAll(program, "#!/bin/sh\n" + helper.body));
        ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
        ExcelHelper::Failure failure = ExcelHelper::Failure::None;
        EXPECT_TRUE(ExcelHelper::ReadExcel(Sheet("gaps.xls"), program, limits, &failure).isEmpty());
        EXPECT_EQ(failure, helper.failure);
    }
}

} // namespace
