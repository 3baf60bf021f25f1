#pragma once

#include <QImage>
#include <QSet>

namespace ScreenshotSupport {

// Distinct colours on every second pixel of every second row: a drawn window
// shows many, a blank or failed one very few.
inline int SampledColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    }
    return colours.size();
}

} // namespace ScreenshotSupport
