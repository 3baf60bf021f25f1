#pragma once

#include "SheetRows.h"

#include <QList>
#include <QString>

// The first worksheet of an Excel 97-2003 workbook (".xls") as rows of cell
// texts, read through FreeXL. It runs only inside the workbook helper: FreeXL
// can misbehave on malformed workbooks, and the client never loads it.
class ExcelSheetReader
{
public:
    // One map per sheet row, from column to the cell's text with markup
    // removed. False, with a reason, when the file cannot be read as a
    // workbook; a sheet without cells gives true and no rows. outOfMemory,
    // when given, tells a reader that ran out of memory from a file that is no workbook.
    static bool Read(const QString& path, QList<SheetRows::Row>* rows, QString* why, bool* outOfMemory = nullptr);

    // Integral numbers are written as integers, others at full precision, so
    // phone numbers and ids come back as their digits.
    static QString NumberText(double value);
    static QString CleanMarkup(const QString& text);
};
