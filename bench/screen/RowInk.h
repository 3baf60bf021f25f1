#pragma once

// Reads rows from the pixels of a list: in a strip of columns (where the
// rows draw their names), each run of scanlines with ink (pixels far from
// their scanline's background) is one line of text. Its ink, not its colour,
// tells which row it is, compared with a small tolerance: a row hovered,
// selected or greyed stays the same row, two rows of different names differ.
#include <QImage>
#include <QList>
#include <QRgb>
#include <QVector>

struct InkLine
{
    int top = 0;
    int bottom = 0; // inclusive
    int inkCount = 0;
    QVector<quint64> bits; // the ink, scanline by scanline, 64 columns a word
    QRgb background = 0;

    int Center() const { return (top + bottom) / 2; }
    bool IsValid() const { return inkCount > 0; }
    // The same text, wherever it stands.
    bool SameInk(const InkLine& other) const;
};

class RowInk
{
public:
    // The whole text lines in columns [left, right) of the picture, top to
    // bottom (a line cut by the picture's edges is left out).
    static QList<InkLine> Lines(const QImage& picture, int left, int right);
    // The same with ink the pixels darker than half their scanline's
    // background: dark text whose edges blend as much into a white row as
    // into a selected one reads alike on both.
    static QList<InkLine> DarkLines(const QImage& picture, int left, int right);
    // The colour most pixels of that scanline have between those columns.
    static QRgb Background(const QImage& picture, int y, int left, int right);

private:
    static QList<InkLine> LinesOf(const QImage& picture, int left, int right, bool (*isInk)(QRgb, QRgb));
};
