/*
 * Cuts a text that is too long for its limit, giving up one unit to the ellipsis.
 */
#include "TextHead.h"

QString TextHead::Of(const QString& text, int length)
{
    if (length < 1)
        return QString();
    if (text.size() <= length)
        return text;
    int kept = length - 1;
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.left(kept) + QChar(0x2026);
}
