#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

// Reads the first worksheet of an Excel 97-2003 workbook (".xls") into rows of
// cell texts through FreeXL.
class ExcelHelper : public QObject
{
    Q_OBJECT

public:
    using Row = QMap<int, QString>;

    // One map per sheet row, from column to the cell's text with markup
    // removed; only cells with text have an entry. Empty when the file cannot
    // be read or its first sheet holds no cells.
    static QList<Row> ReadExcel(const QString& path);

    // Integral numbers are written as integers, others at full precision, so
    // phone numbers and ids come back as their digits.
    static QString NumberText(double value);
    static QString CleanMarkup(const QString& text);
};
