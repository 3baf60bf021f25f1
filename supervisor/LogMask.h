#pragma once

#include <QString>

// Keeps secrets out of the log: the text of "password" elements and the
// values of "check=" and "token=" parameters. A long text is cut to its head
// before anything else is done with it, with a mark that gives its length,
// so one record never costs more than its first few kilobytes.
class LogMask
{
public:
    // The most of a text (a message body, a name) that a record holds.
    static constexpr int kMaxChars = 4096;

    static QString Mask(const QString& text);
    // A process message line with its Base64 body masked the same way; other
    // text is masked as plain text. A line longer than kMaxChars bytes is cut.
    static QString MaskLine(const QString& line);
    static QString MaskLine(const char* line, int size);
    // The text cut to maxChars and masked.
    static QString MaskHead(const QString& text, int maxChars = kMaxChars);
    // The text's first kMaxChars characters, with the mark when it is longer
    // (a cut head is masked; the record is masked as a whole later).
    static QString Head(const QString& text);
    // The same for Latin-1 text.
    static QString Head(const char* text, int size);
    // The text that a Base64 body holds, decoded from its first kMaxChars
    // characters only, with the mark when it is longer (masked likewise).
    static QString BodyHead(const QString& base64);
    static QString BodyHead(const char* base64, int size);
    // A text's head cut from the rest, masked, a password cut in two included.
    static QString MaskCut(const QString& head);
    // What stands after a cut text.
    static QString CutMark(qint64 size, const char* unit);
};
