#pragma once

#include <QString>

// A name from outside as it is joined with other text (a time, an id, a
// sentence): one line without the control characters a font draws as boxes,
// and its writing direction kept inside it, so the text beside it keeps its
// order. Used wherever a name is shown or joined.
class ShownName
{
public:
    // Line and paragraph separators, line ends and tabs become blanks, other
    // control characters go; a name with direction controls or right-to-left
    // letters is set between U+2068 and U+2069 (first strong isolate),
    // closing any isolate it opened itself; only the name's head (Cut) is
    // taken.
    static QString Isolated(const QString& name);
    // The text on one line: line and paragraph separators, line ends and
    // tabs become blanks, other control characters go.
    static QString OneLine(const QString& text);
    static bool IsLineBreak(QChar c);
    // A control character that is no line break or tab: a font has no
    // picture for it and draws a box as wide as a letter.
    static bool IsHiddenControl(QChar c);
    // A name as far as any view shows it: at most kLength characters, cut
    // on a character boundary with "…". A view takes only this head, so a
    // name of a million characters costs what a short one does.
    static constexpr int kLength = 256;
    static QString Cut(const QString& name);
};
