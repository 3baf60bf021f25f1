#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QRect>
#include <QSet>
#include <QString>
#include <QTextStream>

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

// The most common colour of a part of a picture: its background.
inline QRgb Background(const QImage& image, const QRect& rect)
{
    QHash<QRgb, int> counts;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb most = 0;
    int best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > best) {
            best = it.value();
            most = it.key();
        }
    }
    return most;
}

// Pixels of a part that stand out from its background: text, lines, icons.
inline int InkPixels(const QImage& image, const QRect& rect)
{
    const QRgb background = Background(image, rect);
    const QRect inside = rect.intersected(image.rect());
    int ink = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int distance = qAbs(qRed(p) - qRed(background)) + qAbs(qGreen(p) - qGreen(background))
                + qAbs(qBlue(p) - qBlue(background));
            if (distance > 120)
                ++ink;
        }
    }
    return ink;
}

// The named parts a picture must show, kept beside it ("<picture>.parts") by
// the process that drew it, in the picture's coordinates.
inline bool SaveParts(const QString& picture, const QMap<QString, QRect>& parts)
{
    QFile file(picture + QStringLiteral(".parts"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        const QRect& r = it.value();
        out << it.key() << '\t' << r.x() << ' ' << r.y() << ' ' << r.width() << ' ' << r.height() << '\n';
    }
    return true;
}

inline QMap<QString, QRect> LoadParts(const QString& picture)
{
    QMap<QString, QRect> parts;
    QFile file(picture + QStringLiteral(".parts"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return parts;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(QLatin1Char('\t'));
        const QStringList numbers = fields.value(1).split(QLatin1Char(' '));
        if (fields.size() == 2 && numbers.size() == 4)
            parts.insert(fields.at(0), QRect(numbers.at(0).toInt(), numbers.at(1).toInt(), numbers.at(2).toInt(),
                                             numbers.at(3).toInt()));
    }
    return parts;
}

} // namespace ScreenshotSupport
