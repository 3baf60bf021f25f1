#include "MaskedText.h"

#include "MobileNumberMask.h"
#include "UtilsHelper.h"

namespace {

QString MaskOf(const QString& number)
{
    return QStringLiteral("%1****%2").arg(number.left(MaskedText::kShownHead), number.right(4));
}

// Texts kept for an undo that brings a masked number back.
constexpr int kEarlierKept = 100;

} // namespace

MaskedText::MaskedText(const QString& stored)
    : m_shown(stored)
{
    // Most texts hold no number: they need no look at the settings.
    if (UtilsHelper::FindMobileNumber(stored).isEmpty() || !MobileNumbersHidden())
        return;
    Mask(stored);
}

void MaskedText::Mask(const QString& stored)
{
    m_shown.clear();
    m_spans.clear();
    int from = 0;
    for (;;) {
        const QString number = UtilsHelper::FindMobileNumber(from == 0 ? stored : stored.mid(from));
        // The finder matches the leftmost number, so its first occurrence is where it stands.
        const int at = number.isEmpty() ? -1 : stored.indexOf(number, from);
        if (at < 0)
            break;
        m_shown += stored.mid(from, at - from);
        const QString mask = MaskOf(number);
        m_spans.append(Span{int(m_shown.size()), int(mask.size()), number});
        m_shown += mask;
        from = at + number.size();
    }
    m_shown += stored.mid(from);
}

MaskedText::Change MaskedText::Locate(const QString& before, const QString& after, int cursor)
{
    const int beforeSize = before.size();
    const int afterSize = after.size();
    const int shorter = qMin(beforeSize, afterSize);
    int prefix = 0;
    while (prefix < shorter && before.at(prefix) == after.at(prefix))
        ++prefix;
    int suffix = 0;
    while (suffix < shorter - prefix && before.at(beforeSize - 1 - suffix) == after.at(afterSize - 1 - suffix))
        ++suffix;
    Change change{prefix, beforeSize - prefix - suffix, afterSize - prefix - suffix};
    // A change that both removes and adds has one place. A bare insertion or
    // deletion may slide left over equal characters: the cursor, after the
    // inserted text or at the deletion, tells where it was made.
    if (cursor < 0 || (change.removed > 0 && change.added > 0))
        return change;
    const int wanted = cursor - change.added;
    while (change.position > wanted && change.position > 0
           && before.at(change.position - 1 + change.removed) == after.at(change.position - 1 + change.added))
        --change.position;
    return change;
}

bool MaskedText::Allowed(const Change& change) const
{
    const int end = change.position + change.removed;
    for (const Span& span : m_spans) {
        const int spanEnd = span.start + span.length;
        const bool reached = change.removed > 0 ? change.position < spanEnd && end > span.start
                                                : change.position > span.start && change.position < spanEnd;
        // The stars stand for digits the agent cannot see: an edit takes all
        // of them or none.
        const int stars = span.start + kShownHead;
        if (reached && (change.position > stars || end < stars + kHidden))
            return false;
    }
    return true;
}

void MaskedText::Apply(const Change& change)
{
    const int end = change.position + change.removed;
    for (int i = m_spans.size() - 1; i >= 0; --i) {
        Span& span = m_spans[i];
        if (change.position >= span.start + span.length)
            continue;
        if (end <= span.start)
            span.start += change.added - change.removed;
        else
            m_spans.removeAt(i); // its stars retyped: it reads back as shown
    }
}

const MaskedText::State* MaskedText::Earlier(const QString& text) const
{
    for (int i = m_earlier.size() - 1; i >= 0; --i) {
        if (m_earlier.at(i).shown == text)
            return &m_earlier.at(i);
    }
    return nullptr;
}

bool MaskedText::Allows(const QString& text, int cursor) const
{
    if (text == m_shown || m_spans.isEmpty() || Earlier(text))
        return true;
    return Allowed(Locate(m_shown, text, cursor));
}

void MaskedText::Follow(const QString& text, int cursor)
{
    if (text == m_shown)
        return;
    const State* earlier = Earlier(text);
    const bool shownBefore = earlier != nullptr;
    const QList<Span> spans = shownBefore ? earlier->spans : m_spans;
    Change change;
    if (!shownBefore && !m_spans.isEmpty()) {
        change = Locate(m_shown, text, cursor);
        if (!Allowed(change))
            return;
    }
    if (!m_spans.isEmpty()) {
        m_earlier.append(State{m_shown, m_spans});
        if (m_earlier.size() > kEarlierKept)
            m_earlier.removeFirst();
    }
    m_spans = spans;
    if (!shownBefore && !m_spans.isEmpty())
        Apply(change);
    m_shown = text;
}

QString MaskedText::Whole() const
{
    QString whole;
    int from = 0;
    for (const Span& span : m_spans) {
        whole += m_shown.mid(from, span.start - from);
        const QString shown = m_shown.mid(span.start, span.length);
        whole += shown == MaskOf(span.stored) ? span.stored : shown;
        from = span.start + span.length;
    }
    whole += m_shown.mid(from);
    return whole;
}

QString MaskedText::WholeOf(const QString& text) const
{
    if (text == m_shown)
        return Whole();
    MaskedText followed(*this);
    followed.Follow(text);
    return followed.Whole();
}
