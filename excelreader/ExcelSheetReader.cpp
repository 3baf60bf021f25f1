/*
 * Turns the first worksheet of a workbook into rows of cleaned cell texts. Read opens the book,
 * checks its dimensions, then passes each cell through CellText and, when there is text,
 * CleanMarkup. Numbers take their text from NumberText. The book is closed on each way out of
 * Read.
 */
#include "ExcelSheetReader.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <freexl.h>

#include <cmath>

namespace {

QString CellText(const void* book, unsigned row, unsigned short col)
{
    FreeXL_CellValue cell;
    if (freexl_get_cell_value(book, row, col, &cell) != FREEXL_OK)
        return QString();
    // FreeXL delivers dates and times as text, so they share the string branch; a cell of another
    // type reads as empty.
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return ExcelSheetReader::NumberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(cell.value.text_value);
    default:
        return QString();
    }
}

} // namespace

bool ExcelSheetReader::Read(const QString& path, QList<SheetRows::Row>* rows, QString* why, bool* outOfMemory)
{
    if (outOfMemory)
        *outOfMemory = false;
    rows->clear();
    const QByteArray name = QFile::encodeName(QFileInfo(path).filePath());
    const void* book = nullptr;
    int code = freexl_open(name.constData(), &book);
    unsigned rowCount = 0;
    unsigned short colCount = 0;
    if (code == FREEXL_OK)
        code = freexl_select_active_worksheet(book, 0);
    if (code == FREEXL_OK)
        code = freexl_worksheet_dimensions(book, &rowCount, &colCount);
    if (code != FREEXL_OK) {
        *why = QStringLiteral("FreeXL code %1").arg(code);
        if (outOfMemory)
            *outOfMemory = code == FREEXL_INSUFFICIENT_MEMORY;
        freexl_close(book);
        return false;
    }
    // Checked before a cell is read, so oversized dimensions cost no loop and no memory for rows.
    if (rowCount > unsigned(SheetRows::kMaxRows) || colCount > SheetRows::kMaxColumns) {
        *why = QStringLiteral("%1 rows of %2 columns is more than a workbook holds").arg(rowCount).arg(colCount);
        freexl_close(book);
        return false;
    }
    for (unsigned r = 0; r < rowCount && colCount > 0; ++r) {
        SheetRows::Row row;
        for (unsigned short c = 0; c < colCount; ++c) {
            const QString text = CellText(book, r, c);
            if (!text.isEmpty())
                row.insert(c, CleanMarkup(text));
        }
        // A row without texts is appended too, which keeps the list index equal to the sheet row.
        rows->append(row);
    }
    freexl_close(book);
    return true;
}

QString ExcelSheetReader::NumberText(double value)
{
    // The bound keeps the cast inside the range of qint64, and infinities and NaN never reach it.
    // 13800138000.0 gives "13800138000", while 0.5 takes the last line.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e17)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString ExcelSheetReader::CleanMarkup(const QString& text)
{
    if (text.isEmpty())
        return text;
    // Quoted attribute values are matched whole, so a ">" inside quotes does not end the tag
    // early.
    static const QRegularExpression tag(QStringLiteral("<(\"[^\"]*\"|'[^']*'|[^'\">])*>"));
    QString out = text;
    out.remove(tag);
    out.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    // Trimming comes last to drop the spaces made from "&nbsp;" as well: "<b>Tom</b>&nbsp;" gives
    // "Tom".
    return out.trimmed();
}
