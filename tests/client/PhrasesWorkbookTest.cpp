#include "PhrasesFixture.h"

#include "ExcelHelper.h"
#include "UICommonWordImporter.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Workbooks read through FreeXL and the three import layouts, on sheets
// written with xlwt by the build (tests/phrase_sheets).
namespace {

QString Sheet(const QString& name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/phrase_sheets/") + name;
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

TEST(PhrasesWorkbook, CellsComeBackAsTextsWithGapsAndNumbersAsDigits)
{
    const QList<ExcelHelper::Row> rows = ExcelHelper::ReadExcel(Sheet("gaps.xls"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (ExcelHelper::Row{{0, "a"}, {2, "c"}}));
    EXPECT_TRUE(rows[1].isEmpty());
    EXPECT_EQ(rows[2], (ExcelHelper::Row{{0, "2500000"}, {1, "2500000.5"}, {2, "0.1"}}));
}

TEST(PhrasesWorkbook, MarkupIsCleaned)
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
        EXPECT_EQ(ExcelHelper::CleanMarkup(c.in), c.out) << c.in.toStdString();
}

TEST(PhrasesWorkbook, UnreadableFilesGiveNoRows)
{
    QTemporaryDir dir;
    const QString text = dir.path() + "/phrases.xls";
    ASSERT_TRUE(TestSupport::WriteAll(text, "id,title\n1,hello\n"));
    EXPECT_TRUE(ExcelHelper::ReadExcel(text).isEmpty());
    EXPECT_TRUE(ExcelHelper::ReadExcel(dir.path() + "/missing.xls").isEmpty());
    EXPECT_TRUE(ExcelHelper::ReadExcel(QString()).isEmpty());
}

TEST(PhrasesWorkbook, EachLayoutSkipsItsHeaderAndBuildsItsTree)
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
        QList<UICommonWordInfo*> records = UICommonWordImporter::ReadFile(Sheet(layout.file), layout.kind);
        EXPECT_EQ(Describe(records), layout.expected);
        qDeleteAll(records);
    }
}

TEST(PhrasesWorkbook, SwtKeepsIdsAndParentsKstAndWsMakeNewIds)
{
    QList<UICommonWordInfo*> swt = UICommonWordImporter::ReadFile(Sheet("swt.xls"), "swt");
    ASSERT_EQ(swt.size(), 4);
    EXPECT_EQ(swt[0]->Id(), "1");
    ASSERT_EQ(swt[0]->ChildList().size(), 1);
    EXPECT_EQ(swt[0]->ChildList()[0]->Id(), "2");
    EXPECT_EQ(swt[0]->ChildList()[0]->Pid(), "1");
    EXPECT_EQ(swt[2]->Pid(), "9");
    qDeleteAll(swt);

    QList<UICommonWordInfo*> ws = UICommonWordImporter::ReadFile(Sheet("zsb.xls"), "ws");
    ASSERT_EQ(ws.size(), 2);
    EXPECT_EQ(ws[0]->Id().size(), 32);
    EXPECT_NE(ws[0]->Id(), ws[1]->Id());
    EXPECT_EQ(ws[0]->Pid(), "personal");
    qDeleteAll(ws);
}

TEST(PhrasesWorkbook, TheShippedTemplatesHoldOnlyTheirHeader)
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
        QList<UICommonWordInfo*> records = UICommonWordImporter::ReadFile(bin + "/" + t.file, t.kind);
        EXPECT_TRUE(records.isEmpty());
        qDeleteAll(records);
    }
}

} // namespace
