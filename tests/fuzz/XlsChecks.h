#pragma once

#include "ExcelHelper.h"

#include <QByteArray>

#include <functional>

// An Excel 97-2003 phrase workbook as the client reads it: in the helper
// program, a child with memory and time limits (FreeXL's own faults end only
// the child, which the sanitizers of this build report there), and the
// helper's answer as the client decodes it. Beyond not crashing: the client
// gets rows within what a workbook holds, or none, in bounded time; an answer
// it decodes is one it would write the same, and rows written as the helper
// writes them (made of the input's lines and tabs) decode as those rows.
namespace XlsChecks {

// The readers and the writer the checks judge; Real() gives the client's.
struct Readers
{
    std::function<bool(const QByteArray& bytes, QList<ExcelHelper::Row>* rows)> decode;
    std::function<QByteArray(const QList<ExcelHelper::Row>& rows)> encode;
    std::function<QList<ExcelHelper::Row>(const QString& path)> readWorkbook;
};
Readers Real();

void Check(const QByteArray& input, const Readers& readers = Real());

} // namespace XlsChecks
