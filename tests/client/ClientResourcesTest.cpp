// Every picture (and the other resource files) that a form, a style sheet or
// the code names is built into the client. A missing one shows as a blank
// button, icon or portrait, so the failure lists every missing path.
#include "TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// Path templates that the code fills with a name, and the names it fills in.
const QMap<QString, QStringList>& TemplateNames()
{
    static const QMap<QString, QStringList> names = {
        {":/Resources/Image/%1.png",
         {// contact tree rows and open-chat rows: colleague presence, visitor state, search engine, picture
          "a_colleague_offline_state", "a_colleague_online_state", "a_colleague_busy_state",
          "a_colleague_leave_state", "a_source_oftenvisitor_offline", "a_source_oftenvisitor_often",
          "c_visitor_webbrowser", "c_visitor_chat", "c_visitor_invite", "c_visitor_online",
          "a_source_keyword_online", "a_source_google_online", "a_source_baidu_online", "a_source_soso_online",
          "a_source_sogou_online", "360", "a_source_talk_visitor", "a_source_setup", "a_monitor_online",
          "a_monitor_offline", "a_source_system_group_20", "a_portrait",
          // the standard window's navigation buttons with and without new items
          "aa_viewcard_more", "nav_view_card", "aa_viewregist_more", "nav_view_register", "aa_viewmessage_more",
          "nav_view_message"}},
        {":/Resources/Ws/%1.png",
         {// edition-4 chat rows: search engine and device pictures, running and ended
          "a_source_google_online", "a_source_google_offline", "a_source_baidu_online", "a_source_baidu_offline",
          "a_source_sogou_online", "a_source_sogou_offline", "a_source_360_online", "a_source_360_offline",
          "a_source_unknow_online", "a_source_unknow_offline", "phone_online", "phone_offline", "wx_online",
          "wx_offline"}},
        {":/Resources/Ws/%1_over.png", {/* edition-4 chat page's switch buttons */ "btn70x30", "btn56x36"}},
        {":/Resources/Ws/%1_normal.png", {"btn70x30", "btn56x36"}},
        {":/login/Resources/Image/Login/%1.png",
         {// the login window's presence button
          "user_status_online_cur", "user_status_busy_cur", "user_status_leave_cur"}},
    };
    return names;
}

struct Named
{
    QStringList paths;
    QStringList unknownTemplates;
};

// Resource paths in the client's forms, style sheets and sources.
Named NamedResources()
{
    Named named;
    const QRegularExpression path(QStringLiteral(R"(:/[A-Za-z0-9_./%-]+\.(png|ico|gif|jpg|svg|qm|qss))"));
    QDirIterator files(TestSupport::SourceDir() + "/client", {"*.ui", "*.qss", "*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    QSet<QString> seen;
    while (files.hasNext()) {
        const QString file = files.next();
        QFile source(file);
        if (!source.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(source.readAll());
        auto matches = path.globalMatch(text);
        while (matches.hasNext()) {
            const QString found = matches.next().captured(0);
            if (!found.contains(QLatin1String("%1"))) {
                seen.insert(found);
            } else if (!TemplateNames().contains(found)) {
                named.unknownTemplates << found + QStringLiteral(" (") + file + QLatin1Char(')');
            } else {
                for (const QString& name : TemplateNames().value(found))
                    seen.insert(QString(found).arg(name));
            }
        }
    }
    named.paths = seen.values();
    named.paths.sort();
    return named;
}

TEST(ClientResources, EveryNamedResourceIsBuiltIn)
{
    const Named named = NamedResources();
    ASSERT_GT(named.paths.size(), 10) << "no resource names found under " << TestSupport::SourceDir().toStdString();
    QStringList missing;
    QStringList unreadable;
    for (const QString& path : named.paths) {
        if (!QFile::exists(path))
            missing << path;
        else if (!path.endsWith(QLatin1String(".qm")) && !path.endsWith(QLatin1String(".qss")) && QImage(path).isNull())
            unreadable << path;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " named resource(s) missing from client/resources:\n  "
                                   << missing.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(unreadable.isEmpty()) << "pictures Qt cannot read:\n  " << unreadable.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(named.unknownTemplates.isEmpty())
        << "path templates whose names this test does not know; add them to TemplateNames():\n  "
        << named.unknownTemplates.join(QStringLiteral("\n  ")).toStdString();
}

} // namespace

// Two .qrc files giving one resource path leave it to link order which file the
// client shows, so every path is given once across all of them.
TEST(ClientResources, EveryPathIsGivenOnce)
{
    const QRegularExpression entry(QStringLiteral(R"qrc(<file(?:\s+alias="([^"]+)")?\s*>([^<]+)</file>)qrc"));
    QDirIterator files(TestSupport::SourceDir() + "/client/resources", {"*.qrc"}, QDir::Files);
    QMap<QString, QStringList> owners;
    while (files.hasNext()) {
        QFile qrc(files.next());
        ASSERT_TRUE(qrc.open(QIODevice::ReadOnly)) << qrc.fileName().toStdString();
        auto matches = entry.globalMatch(QString::fromUtf8(qrc.readAll()));
        while (matches.hasNext()) {
            const auto match = matches.next();
            const QString path = match.captured(1).isEmpty() ? match.captured(2).trimmed() : match.captured(1);
            owners[path] << QFileInfo(qrc.fileName()).fileName();
        }
    }
    ASSERT_GT(owners.size(), 10);
    QStringList twice;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        if (it.value().size() > 1)
            twice << it.key() + QStringLiteral(" (") + it.value().join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    EXPECT_TRUE(twice.isEmpty()) << "resource paths given more than once:\n  "
                                 << twice.join(QStringLiteral("\n  ")).toStdString();
}

namespace {

QByteArray FormatOfSuffix(const QString& path)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return suffix == "jpg" ? QByteArray("jpeg") : suffix;
}

// The built-in pictures that come from drawings, and their drawings.
QMap<QString, QString> DrawnPictures()
{
    const QString sources = TestSupport::SourceDir() + "/client/resources";
    QMap<QString, QString> pictures;
    QDirIterator files(sources, {"*.qrc"}, QDir::Files);
    while (files.hasNext()) {
        QFile qrc(files.next());
        if (!qrc.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&qrc);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("file"))
                continue;
            const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
            const QString file = xml.readElementText().trimmed();
            if (file.endsWith(QLatin1String(".svg")))
                pictures.insert(":/" + alias, sources + "/" + file);
        }
    }
    return pictures;
}

// Largest difference of one colour channel between two pictures of one size.
int LargestDifference(const QImage& a, const QImage& b)
{
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* l = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            largest = std::max({largest, std::abs(qRed(l[x]) - qRed(r[x])), std::abs(qGreen(l[x]) - qGreen(r[x])),
                                std::abs(qBlue(l[x]) - qBlue(r[x])), std::abs(qAlpha(l[x]) - qAlpha(r[x]))});
        }
    }
    return largest;
}

} // namespace

// The client's image plugin has a picture named .png read by Qt's built-in
// reader only when its content is PNG; a picture whose content is not the
// format its name says sends Qt through every image plugin, loading each, to
// find out what it is, each time it is loaded.
TEST(ClientResources, EveryPictureIsTheFormatItsNameSays)
{
    QStringList wrong;
    int pictures = 0;
    QDirIterator files(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QByteArray expected = FormatOfSuffix(path);
        if (expected != "png" && expected != "ico" && expected != "gif" && expected != "jpeg")
            continue;
        ++pictures;
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        if (reader.format() != expected)
            wrong << path + QStringLiteral(" (") + QString::fromLatin1(reader.format()) + QLatin1Char(')');
    }
    EXPECT_GT(pictures, 200);
    EXPECT_TRUE(wrong.isEmpty()) << "pictures whose content is not what their name says:\n  "
                                 << wrong.join(QStringLiteral("\n  ")).toStdString();
}

// Each built-in picture shows what its drawing draws at the drawing's size.
TEST(ClientResources, PicturesShowWhatTheirDrawingsDraw)
{
    const QMap<QString, QString> pictures = DrawnPictures();
    ASSERT_GT(pictures.size(), 200);
    if (!QImageReader::supportedImageFormats().contains("svg"))
        GTEST_SKIP() << "Qt's SVG image plugin is not installed";
    QStringList different;
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it) {
        const QImage built(it.key());
        const QImage drawn = QImageReader(it.value(), "svg").read();
        if (built.isNull() || drawn.isNull() || built.size() != drawn.size() || LargestDifference(built, drawn) > 1)
            different << it.key() + QStringLiteral(" (") + it.value() + QLatin1Char(')');
    }
    EXPECT_TRUE(different.isEmpty()) << "pictures that differ from their drawings:\n  "
                                     << different.join(QStringLiteral("\n  ")).toStdString();
}
