#pragma once

#include <QString>

// A name from outside as it is joined with other text (a time, an id, a
// sentence): one line, and its writing direction kept inside it, so the
// text beside it keeps its order. Used wherever a name is joined.
class ShownName
{
public:
    // Line and paragraph separators and line ends become blanks; a name with
    // direction controls or right-to-left letters is set between U+2068 and
    // U+2069 (first strong isolate), closing any isolate it opened itself.
    static QString Isolated(const QString& name);
    // The text on one line: line and paragraph separators and line ends
    // become blanks.
    static QString OneLine(const QString& text);
    static bool IsLineBreak(QChar c);
};
