#pragma once

#include "TvCommonGlobal.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// The cells of a worksheet as the workbook helper hands them to the client
// on its standard output. The client reads them as it reads anything from
// outside: a text that is not exactly this form, or that goes beyond what a
// workbook can hold, gives no rows.
//
//   "TVSHEET <rows>\n"                      the number of rows, then
//   "<row> <column> <text>\n"               one line per cell with text, in row
//                                           and column order, "\" "\n" "\r" escaped
//   "END\n"                                 the end: without it the answer was cut off
class TVCOMMON_EXPORT SheetRows
{
public:
    // Column -> text; only cells with text have an entry.
    using Row = QMap<int, QString>;

    // What Excel 97-2003 can hold.
    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxColumns = 256;

    static QByteArray Encode(const QList<Row>& rows);
    // False, with rows emptied, for anything but a whole answer within the bounds.
    static bool Decode(const QByteArray& bytes, QList<Row>* rows);
};
