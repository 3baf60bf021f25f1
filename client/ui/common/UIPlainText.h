#pragma once

#include <QString>

class QLabel;

// Texts from outside (names, titles and messages of the service or a
// visitor) shown as they are: a label set through here never lays markup out
// as rich text, and a long text is cut short with "…", the whole (within
// reason) in its tool tip, so a hostile name costs no more than a short one.
class UIPlainText
{
public:
    // Characters a name keeps before it is cut short.
    static constexpr int kNameChars = 40;
    // Characters a longer text keeps (messages, previews, tool tips).
    static constexpr int kTextChars = 500;

    // The label shows the text as plain text, cut short beyond maxChars;
    // then its tool tip holds more of it.
    static void Set(QLabel* label, const QString& text, int maxChars = kNameChars);
    // The text cut short beyond maxChars, with "…".
    static QString Elided(const QString& text, int maxChars = kNameChars);
    // A tool tip that shows the text as it is: tool tips guess rich text.
    static QString ToolTip(const QString& text);
    // A name as one line whose writing direction stays inside it: line and
    // paragraph separators become blanks, and a name with direction controls
    // or right-to-left letters is isolated, so the text beside it (a time,
    // an id, a count) keeps its order.
    static QString Name(const QString& name);
};
