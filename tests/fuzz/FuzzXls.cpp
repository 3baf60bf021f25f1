// An Excel 97-2003 phrase workbook as the client reads it: in the helper
// program, a child with memory and time limits (FreeXL's own faults end only
// the child, which the sanitizers of this build report there), and the
// helper's answer as the client decodes it. Beyond not crashing: the client
// gets rows within what a workbook holds, or none, in bounded time; an answer
// it decodes is one it would write the same.
#include "ExcelHelper.h"
#include "FuzzSupport.h"
#include "SheetRows.h"

#include <QCoreApplication>

namespace {

QString Program()
{
    // The programs' folder of this build, beside the fuzz targets' own.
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzSupport::Bytes(data, size);
    QList<ExcelHelper::Row> rows;
    if (SheetRows::Decode(bytes, &rows)) {
        if (!WithinAWorkbook(rows))
            FuzzSupport::Fail("an answer beyond a workbook was decoded");
        QList<ExcelHelper::Row> again;
        if (!SheetRows::Decode(SheetRows::Encode(rows), &again) || again != rows)
            FuzzSupport::Fail("decoded rows do not come back the same");
    }
    // Only what can be a workbook (the compound file's mark) goes to the helper:
    // each run starts a process.
    if (!bytes.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")))
        return 0;
    const QString path = FuzzSupport::Dir() + QStringLiteral("/phrases.xls");
    FuzzSupport::Put(path, bytes);
    ExcelHelper::Limits limits;
    limits.wallMs = 5000; // within the fuzzer's own time-out
    if (!WithinAWorkbook(ExcelHelper::ReadExcel(path, Program(), limits)))
        FuzzSupport::Fail("the helper's rows go beyond a workbook");
    return 0;
}
