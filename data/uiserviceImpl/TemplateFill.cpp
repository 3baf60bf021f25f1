/*
 * Fills placeholders by cutting the text into pieces, each marked as template text or as an
 * inserted value. Add collects the pairs; Apply makes one pass per pair, splits only the template
 * pieces, and joins them all at the end.
 */
#include "TemplateFill.h"

namespace {
struct Piece
{
    QString text;
    bool fromTemplate;
};
} // namespace

void TemplateFill::Add(const QString& placeholder, const QString& value)
{
    // An empty placeholder would match without moving the search on, and the loop in Apply would
    // never end.
    if (!placeholder.isEmpty())
        m_values.append(qMakePair(placeholder, value));
}

QString TemplateFill::Apply(const QString& text) const
{
    QList<Piece> pieces{{text, true}};
    for (const auto& entry : m_values) {
        QList<Piece> next;
        for (const Piece& piece : qAsConst(pieces)) {
            if (!piece.fromTemplate) {
                next.append(piece);
                continue;
            }
            int from = 0;
            for (int at = piece.text.indexOf(entry.first); at >= 0;
                 at = piece.text.indexOf(entry.first, from)) {
                // With "{x}" set to "1", "a{x}b" becomes "a", "1", "b", of which only "1" is
                // closed to later placeholders.
                next.append({piece.text.mid(from, at - from), true});
                next.append({entry.second, false});
                from = at + entry.first.size();
            }
            next.append({piece.text.mid(from), true});
        }
        pieces.swap(next);
    }
    // Sized once: a long value is not copied again as the result grows.
    int size = 0;
    for (const Piece& piece : qAsConst(pieces))
        size += piece.text.size();
    QString result;
    result.reserve(size);
    for (const Piece& piece : qAsConst(pieces))
        result += piece.text;
    return result;
}
