#pragma once

#include <QString>
#include <QVector>

// One row as the rows probe saw it drawn: its heights in the viewport and
// who it is.
struct RowsBand
{
    int top = 0;
    int bottom = -1;
    QString who;
};

// What an item view drew at one paint, on the program's clock.
struct RowsLook
{
    qint64 at = 0;
    QVector<RowsBand> bands;

    // The row drawn at that height, as "<who>@<top>", or empty for the blank
    // place.
    QString At(int y) const;
};

// Who a row of RowsLook::At() is, without its height.
QString RowsWhoOf(const QString& row);
