#pragma once

#include "SheetRows.h"

#include <QList>
#include <QObject>
#include <QString>

// Reads the first worksheet of an Excel 97-2003 workbook (".xls") into rows of
// cell texts. The workbook is read by the helper program beside the client
// (ToviraExcelReader), one short-lived process per workbook with limits on its
// memory and time: whatever a hostile workbook does to the reader stays in
// that process, and the client gets rows or nothing. It may be called on any thread.
class ExcelHelper : public QObject
{
    Q_OBJECT

public:
    using Row = SheetRows::Row;

    struct Limits
    {
        int memoryMb = 1024;
        int cpuSeconds = 20;
        int wallMs = 30000;
        // Far beyond the cells of a full sheet of phrases.
        qint64 maxOutputBytes = qint64(256) << 20;
    };

    // Why no rows came, when they did not because of the file or the helper.
    enum class Failure
    {
        None,            // rows, or a sheet without cells
        NoWorkbook,      // the file is no readable workbook
        ReaderMissing,   // the helper program could not be started
        ReaderOutOfMemory, // the helper needed more memory than it may have
        ReaderFailed,    // the helper crashed, ran out of time or answered badly
    };

    // One map per sheet row, from column to the cell's text with markup
    // removed; only cells with text have an entry. Empty when the file cannot
    // be read (logged), its first sheet holds no cells, or the helper fails;
    // failure, when given, says which.
    static QList<Row> ReadExcel(const QString& path, Failure* failure = nullptr);
    // The same through the given helper program and limits.
    static QList<Row> ReadExcel(const QString& path, const QString& program, const Limits& limits,
                                Failure* failure = nullptr);

    // The helper's exit codes besides 0.
    static constexpr int kExitNoWorkbook = 2;
    static constexpr int kExitOutOfMemory = 3;

    // The helper beside the program.
    static QString ReaderProgram();
};
