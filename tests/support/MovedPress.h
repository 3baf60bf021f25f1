#pragma once

#include "RowsLook.h"

#include <QList>
#include <QString>

// How the rows probe judges a press the program took late and sent on, moved,
// to the row the hand aimed at: by what was drawn when the hand pressed.
struct MovedPress
{
    // Right: the row that took it stood unmoved at the pressed height for
    // the settling time up to the press, and whatever replaced it there was
    // painted after the press.
    bool right = false;
    // What stood at the pressed height then, and since when it stood, for
    // the probe's line.
    QString there;

    // `looks`, oldest first; `y` the pressed height in the viewport;
    // `pressedAt` when the hand pressed on the program's clock (negative:
    // not known); `who` the row that took the press (RowsWhoOf).
    static MovedPress Judge(const QList<RowsLook>& looks, int y, qint64 pressedAt, const QString& who,
                            int settleMs);
};
