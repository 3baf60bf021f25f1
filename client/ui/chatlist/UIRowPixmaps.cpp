/*
 * Looks a picture up by its path in QPixmapCache, and loads and stores it on a miss.
 */
#include "UIRowPixmaps.h"

#include "LogHelper.h"

#include <QPixmapCache>
#include <QSet>

QPixmap UIRowPixmaps::Cached(const QString& path)
{
    QPixmap pixmap;
    if (path.isEmpty() || QPixmapCache::find(path, &pixmap))
        return pixmap;
    if (!pixmap.load(path)) {
        // Told once: rows ask at every paint.
        static QSet<QString> missing;
        if (!missing.contains(path)) {
            missing.insert(path);
            LogHelper::GetInstance()->WriteErrorLog(QStringLiteral("UIRowPixmaps"), __LINE__,
                                                    QStringLiteral("no picture %1").arg(path));
        }
        // A failed load is not cached, so the next call tries the path again; only the log line is
        // held back.
        return pixmap;
    }
    QPixmapCache::insert(path, pixmap);
    return pixmap;
}
