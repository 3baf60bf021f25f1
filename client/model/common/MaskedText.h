#pragma once

#include <QList>
#include <QString>

// A text as the agent may see it while mobile numbers are hidden from him,
// and the way back to what it stands for. The masked numbers follow the
// agent's edits of the shown text: a number his edits leave whole reads back
// with its digits, one he changed reads back as he left it.
class MaskedText
{
public:
    MaskedText() = default;
    // The text with every mobile number masked while the agent's settings
    // hide them, else as it is.
    explicit MaskedText(const QString& stored);

    QString Shown() const { return m_shown; }
    bool HasMask() const { return !m_spans.isEmpty(); }
    // The shown text became text; cursor is where the editor's cursor stood
    // after the change (-1 when unknown).
    void Follow(const QString& text, int cursor = -1);
    // What the shown text stands for: each masked number still whole in it
    // with its digits.
    QString Whole() const;
    // What an editor showing text stands for, text being the shown text
    // after changes this record may not have followed.
    QString WholeOf(const QString& text) const;

private:
    // One change of a text: at position, removed characters gave way to added ones.
    struct Change
    {
        int position = 0;
        int removed = 0;
        int added = 0;
    };
    struct Span
    {
        int start = 0;
        int length = 0;
        QString stored;
    };

    // The one change that turns before into after: only what differs, and
    // where the editor's cursor ended when the change could lie in several
    // places (a character typed beside an equal one).
    static Change Locate(const QString& before, const QString& after, int cursor);
    void Mask(const QString& stored);
    void Apply(const Change& change);

    QString m_shown;
    // The masked numbers of the shown text, in their order.
    QList<Span> m_spans;
};
