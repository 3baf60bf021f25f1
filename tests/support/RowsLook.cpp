/*
 * Maps a viewport height to the first band containing it, edges included, and cuts the name back
 * out.
 */
#include "RowsLook.h"

QString RowsLook::At(int y) const
{
    for (const RowsBand& band : bands) {
        if (band.top <= y && y <= band.bottom)
            return band.who + QLatin1Char('@') + QString::number(band.top);
    }
    return QString();
}

QString RowsWhoOf(const QString& row)
{
    return row.left(row.lastIndexOf(QLatin1Char('@')));
}
