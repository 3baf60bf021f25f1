#include "ExcelHelper.h"

#include "LogHelper.h"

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
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return ExcelHelper::NumberText(cell.value.double_value);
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

void LogFailure(const QString& path, int code)
{
    LogHelper::GetInstance()->WriteErrorLog(__FILE__, __LINE__,
                                            QStringLiteral("读取表格失败 %1 (%2)").arg(path).arg(code));
}

} // namespace

QList<ExcelHelper::Row> ExcelHelper::ReadExcel(const QString& path)
{
    QList<Row> rows;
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
        LogFailure(path, code);
        freexl_close(book);
        return rows;
    }
    if (rowCount < 1 || colCount < 1) {
        freexl_close(book);
        return rows;
    }
    for (unsigned r = 0; r < rowCount; ++r) {
        Row row;
        for (unsigned short c = 0; c < colCount; ++c) {
            const QString text = CellText(book, r, c);
            if (!text.isEmpty())
                row.insert(c, CleanMarkup(text));
        }
        rows.append(row);
    }
    freexl_close(book);
    return rows;
}

QString ExcelHelper::NumberText(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e17)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString ExcelHelper::CleanMarkup(const QString& text)
{
    if (text.isEmpty())
        return text;
    static const QRegularExpression tag(QStringLiteral("<(\"[^\"]*\"|'[^']*'|[^'\">])*>"));
    QString out = text;
    out.remove(tag);
    out.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    return out.trimmed();
}
