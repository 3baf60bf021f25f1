#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QString>

namespace ScreenshotSupport {

// Distinct colours on every step-th pixel of every step-th row: a drawn window
// shows many, a blank or failed one very few.
inline int SampledColours(const QImage& image, int step = 2)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += step) {
        for (int x = 0; x < image.width(); x += step)
            colours.insert(image.pixel(x, y));
    }
    return colours.size();
}

// Keeps the picture in "shots" beside the test program, for a person to look at.
inline bool KeepShot(const QImage& picture, const QString& fileName)
{
    const QString kept = QCoreApplication::applicationDirPath() + QStringLiteral("/shots");
    QDir().mkpath(kept);
    return picture.save(kept + QLatin1Char('/') + fileName);
}

} // namespace ScreenshotSupport
