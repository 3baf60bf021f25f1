// The client's image plugin in imageformats/ beside the programs has its PNG
// pictures read by Qt's built-in PNG reader directly: the same pictures as
// without it, and no other image plugin loaded for them. Pictures of other
// kinds still go through the other plugins. Each case runs in a child of its
// own: which plugins a process has found and loaded is process-wide.
#include "GToviraFramework.h"
#include "TestSupport.h"
#include "UISingleton.h"

#include <QApplication>
#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPixmap>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const char kChildVariable[] = "TV_TEST_PNG_PICTURES";

// Runs the named case of this suite in a child; true when the caller is that child.
bool InChild(const char* name)
{
    if (qEnvironmentVariableIsSet(kChildVariable))
        return true;
    QString log;
    EXPECT_TRUE(TestSupport::RunChildTest(QStringLiteral("ClientPngPictures.") + QLatin1String(name),
                                          QLatin1String(kChildVariable), QStringLiteral("1"), &log))
        << log.toStdString();
    return false;
}

QStringList BuiltInPngPictures()
{
    QStringList paths;
    QDirIterator files(QStringLiteral(":/"), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        paths << files.next();
    paths.sort();
    return paths;
}

// Qt finds the plugin in the programs' folder, as a program there does.
void UseTheProgramsPlugins()
{
    QCoreApplication::addLibraryPath(TestSupport::BinDir());
}

// Image plugins mapped into this process.
QStringList LoadedImagePlugins()
{
    QStringList plugins;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(cannot read /proc/self/maps)")};
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int at = line.indexOf("/imageformats/");
        if (at >= 0 && !plugins.contains(QString::fromUtf8(line.mid(at))))
            plugins << QString::fromUtf8(line.mid(at));
    }
    return plugins;
}

bool ReaderLoaded()
{
    return LoadedImagePlugins().contains(QStringLiteral("/imageformats/libTvPngReader.so"));
}

// One way of reading a picture, with the reader's options it sets.
struct Reading
{
    const char* name;
    QImage (*read)(const QString& path);
};

const Reading kReadings[] = {
    {"plain", [](const QString& path) { return QImage(path); }},
    {"pixmap", [](const QString& path) { return QPixmap(path).toImage(); }},
    {"icon", [](const QString& path) { return QIcon(path).pixmap(QSize(16, 16)).toImage(); }},
    {"from data",
     [](const QString& path) { return QImage::fromData(TestSupport::ReadAll(path), "PNG"); }},
    {"scaled",
     [](const QString& path) {
         QImageReader reader(path);
         reader.setScaledSize(QSize(7, 5));
         return reader.read();
     }},
    {"clipped and scaled",
     [](const QString& path) {
         QImageReader reader(path);
         reader.setClipRect(QRect(1, 1, 3, 3));
         reader.setScaledClipRect(QRect(0, 0, 2, 2));
         return reader.read();
     }},
};

struct Facts
{
    QImage image;
    QByteArray format;
    QSize size;
    QImage::Format imageFormat;
    QStringList text;
};

Facts FactsOf(const QString& path)
{
    QImageReader reader(path);
    // The size first: the format is still known once the header is read.
    const QSize size = reader.size();
    Facts facts{{}, reader.format(), size, reader.imageFormat(), {}};
    for (const QString& key : reader.textKeys())
        facts.text << key + QLatin1Char('=') + reader.text(key);
    facts.image = reader.read();
    return facts;
}

} // namespace

// The login frame's window icon is an ICO picture, which only Qt's plugin reads.
TEST(ClientPngPictures, TheLoginFrameLoadsNoOtherImagePlugin)
{
    if (!InChild("TheLoginFrameLoadsNoOtherImagePlugin"))
        return;
    ASSERT_TRUE(LoadedImagePlugins().isEmpty()) << LoadedImagePlugins().join(' ').toStdString();
    TestSupport::ScopedHome home;
    qputenv("TVPROTO_SCENARIO", (TestSupport::BinDir() + "/scenario/demo.json").toUtf8());
    UseTheProgramsPlugins();
    UISingleton<GToviraFramework>::GetInstance()->Init();
    QWidget* frame = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == QStringLiteral("登录"))
            frame = widget;
    }
    ASSERT_NE(frame, nullptr);
    frame->grab();
    // Every picture the client has reads, still without a plugin.
    QStringList unread;
    for (const QString& path : BuiltInPngPictures()) {
        if (QImage(path).isNull() || QIcon(path).availableSizes().isEmpty())
            unread << path;
    }
    EXPECT_TRUE(unread.isEmpty()) << unread.join(' ').toStdString();
    EXPECT_TRUE(ReaderLoaded());
    QStringList others = LoadedImagePlugins();
    others.removeAll(QStringLiteral("/imageformats/libTvPngReader.so"));
    others.removeAll(QStringLiteral("/imageformats/libqico.so"));
    EXPECT_TRUE(others.isEmpty()) << others.join(' ').toStdString();
}

TEST(ClientPngPictures, EveryPictureReadsAsWithoutTheClientsReader)
{
    if (!InChild("EveryPictureReadsAsWithoutTheClientsReader"))
        return;
    const QStringList paths = BuiltInPngPictures();
    ASSERT_GT(paths.size(), 200);
    QMap<QString, Facts> before;
    QMap<QString, QImage> readBefore;
    for (const QString& path : paths) {
        before.insert(path, FactsOf(path));
        for (const Reading& reading : kReadings)
            readBefore.insert(path + QLatin1Char(' ') + QLatin1String(reading.name), reading.read(path));
    }
    ASSERT_FALSE(ReaderLoaded());
    UseTheProgramsPlugins();
    QPixmapCache::clear();
    QStringList different;
    for (const QString& path : paths) {
        const Facts now = FactsOf(path);
        const Facts& was = before[path];
        if (now.image.isNull() || now.image != was.image || now.format != was.format || now.size != was.size
            || now.imageFormat != was.imageFormat || now.text != was.text
            || now.image.devicePixelRatio() != was.image.devicePixelRatio())
            different << path;
        for (const Reading& reading : kReadings) {
            const QString key = path + QLatin1Char(' ') + QLatin1String(reading.name);
            if (reading.read(path) != readBefore[key])
                different << key;
        }
    }
    EXPECT_TRUE(different.isEmpty()) << different.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(ReaderLoaded());
}

TEST(ClientPngPictures, OtherPicturesStillReadThroughThePlugins)
{
    if (!InChild("OtherPicturesStillReadThroughThePlugins"))
        return;
    UseTheProgramsPlugins();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage picture = QImage(QStringLiteral(":/Resources/Image/btn_normal.png"))
                               .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    const QByteArrayList formats = QImageReader::supportedImageFormats();
    // A file whose name says PNG but holds another format, and each format
    // under its own name.
    struct Case
    {
        QString name;
        QByteArray writeAs; // empty: a file of the sources
        QString source;
    };
    const Case cases[] = {
        {QStringLiteral("bmp_named.png"), "bmp", {}},
        {QStringLiteral("jpeg_named.png"), "jpeg", {}},
        {QStringLiteral("picture.jpg"), "jpeg", {}},
        {QStringLiteral("picture.ico"), "ico", {}},
        {QStringLiteral("loading.gif"), {}, TestSupport::SourceDir() + "/client/html/images/loading.gif"},
        {QStringLiteral("drawing.svg"), {}, TestSupport::SourceDir() + "/client/resources/svg/btn_normal.svg"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        const QByteArray needs = c.writeAs.isEmpty() ? QFileInfo(c.source).suffix().toLatin1() : c.writeAs;
        if (needs != "bmp" && !formats.contains(needs)) {
            ADD_FAILURE() << "Qt's " << needs.constData() << " image plugin is not installed";
            continue;
        }
        const bool written =
            c.writeAs.isEmpty() ? QFile::copy(c.source, path) : QImageWriter(path, c.writeAs).write(picture);
        ASSERT_TRUE(written) << c.name.toStdString();
        const QImage read(path);
        EXPECT_FALSE(read.isNull()) << c.name.toStdString();
        if (c.writeAs == "bmp") {
            EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), picture);
        }
    }
    EXPECT_TRUE(ReaderLoaded());
}
