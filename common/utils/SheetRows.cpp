/*
 * Turns worksheet cells into a line-based text and back. Encode writes a head with the row count,
 * one line per cell and an end line, escaping line breaks so that a cell never spans lines. Decode
 * walks the same form strictly, using Number for the counts and places and Unescaped for the text,
 * and hands over rows only once the end line is reached.
 */
#include "SheetRows.h"

#include <cstring>

namespace {

const char kHead[] = "TVSHEET ";
const char kEnd[] = "END";

QByteArray Escaped(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    out.reserve(bytes.size());
    // Working on bytes is sound because UTF-8 encodes characters beyond ASCII only with bytes of
    // 0x80 and up, which never equal a backslash or line break.
    for (const char c : bytes) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

bool Unescaped(const char* begin, const char* end, QString* text)
{
    QByteArray bytes;
    bytes.reserve(int(end - begin));
    for (const char* p = begin; p < end; ++p) {
        if (*p != '\\') {
            bytes += *p;
            continue;
        }
        // A backslash as the last byte has nothing to escape, so the text is refused.
        if (++p == end)
            return false;
        if (*p == '\\')
            bytes += '\\';
        else if (*p == 'n')
            bytes += '\n';
        else if (*p == 'r')
            bytes += '\r';
        else
            return false;
    }
    *text = QString::fromUtf8(bytes);
    return true;
}

// A decimal number of at most six digits, no sign, no leading zero but "0".
bool Number(const char*& p, const char* end, int* value)
{
    const char* start = p;
    int n = 0;
    // Six digits cannot overflow an int. A seventh is left unread, so with "1234567" the caller
    // finds "7" where it needs a separator and refuses.
    while (p < end && *p >= '0' && *p <= '9' && p - start < 6)
        n = n * 10 + (*p++ - '0');
    if (p == start || (*start == '0' && p - start > 1))
        return false;
    *value = n;
    return true;
}

} // namespace

QByteArray SheetRows::Encode(const QList<Row>& rows)
{
    QByteArray out = kHead + QByteArray::number(rows.size()) + '\n';
    for (int r = 0; r < rows.size(); ++r) {
        const Row& row = rows.at(r);
        // QMap iterates in ascending key order, which gives the column order that Decode insists
        // on.
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            out += QByteArray::number(r) + ' ' + QByteArray::number(it.key()) + ' ' + Escaped(it.value()) + '\n';
    }
    out += kEnd;
    out += '\n';
    return out;
}

bool SheetRows::Decode(const QByteArray& bytes, QList<Row>* rows)
{
    rows->clear();
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    const int headSize = int(sizeof kHead) - 1;
    int count = 0;
    if (!bytes.startsWith(kHead))
        return false;
    p += headSize;
    if (!Number(p, end, &count) || count > kMaxRows || p == end || *p++ != '\n')
        return false;
    // Cells gather here first, so a failure halfway leaves the caller's list empty.
    QList<Row> read;
    read.reserve(count);
    for (int r = 0; r < count; ++r)
        read.append(Row());
    int lastRow = 0;
    // Starting at -1 lets column 0 of row 0 pass the order check below.
    int lastColumn = -1;
    while (p < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!lineEnd)
            return false;
        if (lineEnd - p == int(sizeof kEnd) - 1 && std::memcmp(p, kEnd, sizeof kEnd - 1) == 0) {
            if (lineEnd + 1 != end)
                return false; // nothing may follow the end
            *rows = read;
            return true;
        }
        int row = 0;
        int column = 0;
        QString text;
        if (!Number(p, lineEnd, &row) || p == lineEnd || *p++ != ' ' || !Number(p, lineEnd, &column) || p == lineEnd
            || *p++ != ' ' || !Unescaped(p, lineEnd, &text))
            return false;
        // Cells come in order, each once, inside the sheet.
        if (row >= count || column >= kMaxColumns || row < lastRow || (row == lastRow && column <= lastColumn))
            return false;
        read[row].insert(column, text);
        lastRow = row;
        lastColumn = column;
        p = lineEnd + 1;
    }
    // The bytes ran out after a complete line but before the end line, so the answer was cut off.
    return false;
}
