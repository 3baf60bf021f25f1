#pragma once

#include <QList>
#include <QString>

// A text as the agent may see it while mobile numbers are hidden from him,
// and the way back to what it stands for. The masked numbers follow the
// agent's edits of the shown text: a number his edits leave whole reads back
// with its digits, one whose stars he replaced reads back as he left it. An
// edit that would leave some of a number's stars standing for digits is not
// taken: the stars would reach the store in place of the number.
class MaskedText
{
public:
    MaskedText() = default;
    // The text with every mobile number masked while the agent's settings
    // hide them, else as it is.
    explicit MaskedText(const QString& stored);

    QString Shown() const { return m_shown; }
    bool HasMask() const { return !m_spans.isEmpty(); }
    // Whether the shown text may become text: false when the change reaches
    // into a masked number and leaves some of its stars. cursor is where the
    // editor's cursor stood after the change (-1 when unknown).
    bool Allows(const QString& text, int cursor = -1) const;
    // The shown text became text. A change Allows refuses is not taken: the
    // record goes on standing for what it stood for before.
    void Follow(const QString& text, int cursor = -1);
    // What the shown text stands for: each masked number still whole in it
    // with its digits.
    QString Whole() const;
    // What an editor showing text stands for, text being the shown text
    // after changes this record may not have followed.
    QString WholeOf(const QString& text) const;

    // The characters of a mask: three digits shown, four hidden, four shown.
    static constexpr int kShownHead = 3;
    static constexpr int kHidden = 4;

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
    // A text as it was shown while it still held masked numbers.
    struct State
    {
        QString shown;
        QList<Span> spans;
    };

    // The one change that turns before into after: only what differs, and
    // where the editor's cursor ended when the change could lie in several
    // places (a character typed beside an equal one).
    static Change Locate(const QString& before, const QString& after, int cursor);
    void Mask(const QString& stored);
    bool Allowed(const Change& change) const;
    void Apply(const Change& change);
    // The state of an earlier text equal to text (an undo brings one back),
    // or null.
    const State* Earlier(const QString& text) const;

    QString m_shown;
    // The masked numbers of the shown text, in their order.
    QList<Span> m_spans;
    // The texts shown before while numbers were masked in them, the latest
    // last; a text that comes back stands for what it stood for then.
    QList<State> m_earlier;
};
