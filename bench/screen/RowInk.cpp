/*
 * Turns a strip of a picture into text lines: each scanline's commonest colour is its background,
 * pixels that pass an ink test are packed as bits, and adjoining scanlines with ink are joined.
 * Lines and DarkLines differ only in the test they hand to LinesOf. Pixels are read raw as QRgb,
 * so pictures need a 32-bit format, and SameInk makes sense only between strips of the same
 * columns.
 */
#include "RowInk.h"

#include <QHash>

#include <cstdlib>

namespace {

bool IsInk(QRgb pixel, QRgb background)
{
    const int distance = std::abs(qRed(pixel) - qRed(background)) + std::abs(qGreen(pixel) - qGreen(background))
                         + std::abs(qBlue(pixel) - qBlue(background));
    // On white, grey 200 is ink (3 x 55 = 165), grey 205 is not (exactly 150).
    return distance > 150;
}

} // namespace

bool InkLine::SameInk(const InkLine& other) const
{
    if (qAbs((bottom - top) - (other.bottom - other.top)) > 1 || bits.isEmpty() || other.bits.isEmpty())
        return false;
    const int words = qMin(bits.size(), other.bits.size());
    int differ = 0;
    for (int i = 0; i < words; ++i)
        differ += __builtin_popcountll(bits.at(i) ^ other.bits.at(i));
    // Scanlines only one of the two has count as differing by all their ink.
    for (int i = words; i < bits.size(); ++i)
        differ += __builtin_popcountll(bits.at(i));
    for (int i = words; i < other.bits.size(); ++i)
        differ += __builtin_popcountll(other.bits.at(i));
    // Anti-aliased edges fall either side of the cut on another background.
    return differ <= qMax(8, qMax(inkCount, other.inkCount) / 12);
}

// Alpha is masked off before counting. On a tie the colour that reached the count first stays. The
// column left has to lie inside the picture, as it is read before the loop.
QRgb RowInk::Background(const QImage& picture, int y, int left, int right)
{
    QHash<QRgb, int> counts;
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    QRgb best = line[left] & 0xffffffu;
    int bestCount = 0;
    for (int x = left; x < right; ++x) {
        const int count = ++counts[line[x] & 0xffffffu];
        if (count > bestCount) {
            bestCount = count;
            best = line[x] & 0xffffffu;
        }
    }
    return best;
}

QList<InkLine> RowInk::Lines(const QImage& picture, int left, int right)
{
    return LinesOf(picture, left, right, &IsInk);
}

QList<InkLine> RowInk::DarkLines(const QImage& picture, int left, int right)
{
    // On white (255) grey 127 is ink, as 254 < 255; grey 128 is not.
    return LinesOf(picture, left, right, [](QRgb pixel, QRgb background) { return qGray(pixel) * 2 < qGray(background); });
}

QList<InkLine> RowInk::LinesOf(const QImage& picture, int left, int right, bool (*isInk)(QRgb, QRgb))
{
    QList<InkLine> lines;
    right = qMin(right, picture.width());
    left = qMax(0, left);
    if (left >= right || picture.isNull())
        return lines;
    // Rounded up: 100 columns take 2 words, and column 70 of the strip is bit 6 of word 1.
    const int words = (right - left + 63) / 64;
    InkLine current;
    bool open = false;
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb background = Background(picture, y, left, right);
        const auto* pixels = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        QVector<quint64> row(words, 0);
        int count = 0;
        for (int x = left; x < right; ++x) {
            if (isInk(pixels[x], background)) {
                row[(x - left) / 64] |= quint64(1) << ((x - left) % 64);
                ++count;
            }
        }
        if (count > 0) {
            if (!open) {
                current = InkLine();
                current.top = y;
                current.background = background;
                open = true;
            }
            current.bits += row;
            current.inkCount += count;
            current.bottom = y;
        } else if (open) {
            // A line touching the top edge may be cut, so it is dropped; one still open at the
            // bottom is never added.
            if (current.top > 0)
                lines << current;
            open = false;
        }
    }
    return lines;
}
