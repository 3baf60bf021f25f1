#include "XlsChecks.h"

#include "FuzzSupport.h"

#include <QCoreApplication>

namespace {

QString Program()
{
    // The programs' folder of this build, beside the fuzz targets' and the tests' own.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/ToviraExcelReader");
}

bool WithinAWorkbook(const QList<ExcelHelper::Row>& rows)
{
    if (rows.size() > SheetRows::kMaxRows)
        return false;
    for (const ExcelHelper::Row& row : rows) {
        if (!row.isEmpty() && (row.firstKey() < 0 || row.lastKey() >= SheetRows::kMaxColumns))
            return false;
    }
    return true;
}

// Rows of the input's lines, cells split at tabs, within a workbook's rows and columns.
QList<ExcelHelper::Row> MadeOf(const QByteArray& input)
{
    QList<ExcelHelper::Row> rows;
    for (const QByteArray& line : input.split('\n').mid(0, SheetRows::kMaxRows)) {
        ExcelHelper::Row row;
        const QList<QByteArray> cells = line.split('\t');
        for (int c = 0; c < cells.size() && c < SheetRows::kMaxColumns; ++c) {
            if (!cells.at(c).isEmpty())
                row.insert(c, QString::fromUtf8(cells.at(c)));
        }
        rows.append(row);
    }
    return rows;
}

void CheckComesBack(const QList<ExcelHelper::Row>& rows, const XlsChecks::Readers& readers)
{
    QList<ExcelHelper::Row> again;
    if (!readers.decode(readers.encode(rows), &again) || again != rows)
        FuzzSupport::Fail("decoded rows do not come back the same");
}

} // namespace

namespace XlsChecks {

Readers Real()
{
    return {&SheetRows::Decode, &SheetRows::Encode, [](const QString& path) {
                ExcelHelper::Limits limits;
                limits.wallMs = 5000; // within the fuzzer's own time-out
                return ExcelHelper::ReadExcel(path, Program(), limits);
            }};
}

void Check(const QByteArray& input, const Readers& readers)
{
    QList<ExcelHelper::Row> rows;
    if (readers.decode(input, &rows)) {
        if (!WithinAWorkbook(rows))
            FuzzSupport::Fail("an answer beyond a workbook was decoded");
        CheckComesBack(rows, readers);
    }
    // Rows the helper writes decode as those rows, whatever their cells hold.
    CheckComesBack(MadeOf(input), readers);
    // Only what can be a workbook (the compound file's mark) goes to the helper:
    // each run starts a process.
    if (!input.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")))
        return;
    const QString path = FuzzSupport::Dir() + QStringLiteral("/phrases.xls");
    FuzzSupport::Put(path, input);
    if (!WithinAWorkbook(readers.readWorkbook(path)))
        FuzzSupport::Fail("the helper's rows go beyond a workbook");
}

} // namespace XlsChecks
