#pragma once

#include <QPixmap>
#include <QString>

// The chat rows' pictures, from Qt's shared pixmap cache: every row showing
// one picture holds the same pixmap, and a picture read per row stayed in
// the cache after its row went.
class UIRowPixmaps
{
public:
    // The picture at path (a resource, ":/Resources/…png"), read on a miss;
    // a missing one is a null pixmap, logged once.
    static QPixmap Cached(const QString& path);
};
