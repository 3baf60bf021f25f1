// Build step of the client's pictures: they are drawn as SVG and named .png
// (or .ico) in the forms, style sheets and code. Each is drawn here once, at
// the size the drawing gives, by the same reader Qt would use at run time, and
// saved in the format its name says, so the program decodes that format and
// draws no SVG. The name alone does not spare Qt's search: before its built-in
// PNG reader, Qt loads every image plugin and asks each about a picture named
// .png, unless a plugin claims "png". The client's own image plugin
// (client/imageformats) claims those whose content is PNG; an .ico picture
// goes to Qt's ICO plugin by its name.
//
// Usage: tv_picture_raster SOURCE.qrc OUTPUT_DIR
// Writes OUTPUT_DIR/<drawing>.<png|ico> for every SVG entry whose alias names
// one of those formats and OUTPUT_DIR/<SOURCE>.qrc listing the same aliases;
// other entries are listed as they stand.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <png.h>
#include <QXmlStreamWriter>

#include <cstdio>

namespace {

struct Entry
{
    QString alias;
    QString file;
};

struct Group
{
    QString prefix;
    QList<Entry> entries;
};

bool ReadQrc(const QString& path, QList<Group>* groups)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("qresource")) {
            groups->append({xml.attributes().value(QLatin1String("prefix")).toString(), {}});
        } else if (xml.name() == QLatin1String("file") && !groups->isEmpty()) {
            const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
            groups->last().entries.append({alias, xml.readElementText().trimmed()});
        }
    }
    if (xml.hasError()) {
        std::fprintf(stderr, "%s: %s at line %lld\n", qPrintable(path), qPrintable(xml.errorString()),
                     static_cast<long long>(xml.lineNumber()));
        return false;
    }
    return true;
}

// The format an SVG entry's alias names, or nothing for an entry kept as it is.
QByteArray TargetFormat(const Entry& entry)
{
    if (!entry.file.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return {};
    const QByteArray suffix = QFileInfo(entry.alias).suffix().toLower().toLatin1();
    return suffix == "png" || suffix == "ico" ? suffix : QByteArray();
}

bool IsOpaque(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

void AppendToBuffer(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), int(length));
}

void NoFlush(png_structp)
{
}

// The picture as a PNG whose rows are stored unfiltered: the program then
// inflates each row and takes it as it is, without undoing a per-byte filter
// (the most of a decode's work), and these flat drawings compress as small.
bool EncodePng(const QImage& image, QByteArray* out)
{
    const bool opaque = !image.hasAlphaChannel();
    const QImage rows = image.convertToFormat(opaque ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, &AppendToBuffer, &NoFlush);
    png_set_IHDR(png, info, png_uint_32(rows.width()), png_uint_32(rows.height()), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, png_uint_32(rows.dotsPerMeterX()), png_uint_32(rows.dotsPerMeterY()),
                 PNG_RESOLUTION_METER);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < rows.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(rows.constScanLine(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool Save(const QImage& image, const QString& target, const QByteArray& format)
{
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (format == "png") {
        QByteArray encoded;
        if (!EncodePng(image, &encoded) || out.write(encoded) != encoded.size())
            return false;
    } else if (!image.save(&out, format.constData())) {
        return false;
    }
    return out.commit();
}

// Draws one SVG as Qt's reader does when it finds one under a .png name.
bool Draw(const QString& source, const QString& target, const QByteArray& format)
{
    QImageReader reader(source, "svg");
    QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "cannot draw %s: %s (is Qt's SVG image plugin installed?)\n", qPrintable(source),
                     qPrintable(reader.errorString()));
        return false;
    }
    // A drawing without a transparent pixel is saved without alpha, so it
    // decodes straight into the format Qt keeps opaque pictures in.
    if (format == "png" && IsOpaque(image))
        image = image.convertToFormat(QImage::Format_RGB32);
    if (!Save(image, target, format)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
        return false;
    }
    return true;
}

bool WriteQrc(const QString& path, const QList<Group>& groups)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("RCC"));
    for (const Group& group : groups) {
        xml.writeStartElement(QStringLiteral("qresource"));
        xml.writeAttribute(QStringLiteral("prefix"), group.prefix);
        for (const Entry& entry : group.entries) {
            xml.writeStartElement(QStringLiteral("file"));
            if (!entry.alias.isEmpty())
                xml.writeAttribute(QStringLiteral("alias"), entry.alias);
            xml.writeCharacters(entry.file);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return file.commit();
}

} // namespace

int main(int argc, char** argv)
{
    // Drawings with text need the font database, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: tv_picture_raster SOURCE.qrc OUTPUT_DIR\n");
        return 2;
    }
    const QFileInfo source(args.at(1));
    const QDir sourceDir = source.absoluteDir();
    const QDir outDir(args.at(2));
    if (!QDir().mkpath(outDir.absolutePath())) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(outDir.absolutePath()));
        return 1;
    }
    QList<Group> groups;
    if (!ReadQrc(source.absoluteFilePath(), &groups))
        return 1;
    QMap<QString, QString> drawn; // one file per drawing and format, whatever the aliases
    for (Group& group : groups) {
        for (Entry& entry : group.entries) {
            const QString from = sourceDir.absoluteFilePath(entry.file);
            const QByteArray format = TargetFormat(entry);
            if (format.isEmpty()) {
                entry.file = from;
                continue;
            }
            const QString name = QFileInfo(from).completeBaseName() + '.' + QString::fromLatin1(format);
            if (!drawn.contains(name)) {
                if (!Draw(from, outDir.absoluteFilePath(name), format))
                    return 1;
                drawn.insert(name, from);
            } else if (drawn.value(name) != from) {
                std::fprintf(stderr, "%s and %s would both be drawn as %s\n", qPrintable(drawn.value(name)),
                             qPrintable(from), qPrintable(name));
                return 1;
            }
            // Beside the list, so the list holds no path of this machine.
            entry.file = name;
        }
    }
    if (!WriteQrc(outDir.absoluteFilePath(source.fileName()), groups)) {
        std::fprintf(stderr, "cannot write the list in %s\n", qPrintable(outDir.absolutePath()));
        return 1;
    }
    return 0;
}
