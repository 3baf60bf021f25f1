#pragma once

#include <QString>

// Keeps secrets out of the log: the text of "password" elements and the
// values of "check=" and "token=" parameters.
class LogMask
{
public:
    static QString Mask(const QString& text);
    // A process message line with its Base64 body masked the same way; other
    // text is masked as plain text.
    static QString MaskLine(const QString& line);
};
