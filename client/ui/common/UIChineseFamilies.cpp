#include "UIChineseFamilies.h"

#include <QFontDatabase>
#include <QSet>

#include <qpa/qplatformfontdatabase.h>

#include <fontconfig/fontconfig.h>

namespace {

struct WindowsFamily
{
    const char* chinese;
    const char* latin;
};

// Both names of each, as Windows knows them.
constexpr WindowsFamily kWindowsFamilies[] = {
    {"微软雅黑", "Microsoft YaHei"},
    {"微软雅黑 Light", "Microsoft YaHei Light"},
    {"微软雅黑 UI", "Microsoft YaHei UI"},
    {"微软正黑体", "Microsoft JhengHei"},
    {"黑体", "SimHei"},
    {"宋体", "SimSun"},
    {"新宋体", "NSimSun"},
    {"楷体", "KaiTi"},
    {"仿宋", "FangSong"},
    {"等线", "DengXian"},
};

// Qt lists a family found at several foundries as "name [foundry]".
QSet<QString> LowerCasedNames(const QStringList& families)
{
    QSet<QString> lower;
    for (const QString& family : families) {
        const int foundry = family.endsWith(QLatin1Char(']')) ? family.lastIndexOf(QLatin1String(" [")) : -1;
        lower.insert((foundry > 0 ? family.left(foundry) : family).toLower());
    }
    return lower;
}

} // namespace

QString UIChineseFamilies::StandInFamily()
{
    return QStringLiteral("WenQuanYi Micro Hei");
}

QMap<QString, QString> UIChineseFamilies::StandIns(const QStringList& installed)
{
    QMap<QString, QString> standIns;
    const QSet<QString> present = LowerCasedNames(installed);
    if (!present.contains(StandInFamily().toLower()))
        return standIns;
    for (const WindowsFamily& family : kWindowsFamilies) {
        const QString chinese = QString::fromUtf8(family.chinese);
        const QString latin = QString::fromLatin1(family.latin);
        // Installed under either name, Qt finds it by both.
        if (present.contains(chinese.toLower()) || present.contains(latin.toLower()))
            continue;
        standIns.insert(chinese, StandInFamily());
        standIns.insert(latin, StandInFamily());
    }
    return standIns;
}

bool UIChineseFamilies::IsWindowsChineseFamily(const QString& name)
{
    for (const WindowsFamily& family : kWindowsFamilies) {
        if (name.compare(QString::fromUtf8(family.chinese), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String(family.latin), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool UIChineseFamilies::StandInWhereMissing()
{
    // Another name, not a substitution: Qt looks for a substitute only after
    // sorting the fallbacks of the name it misses, and sorts them again for
    // the substitute.
    const QMap<QString, QString> standIns = StandIns(QFontDatabase().families());
    for (auto it = standIns.cbegin(); it != standIns.cend(); ++it)
        QPlatformFontDatabase::registerAliasToFontFamily(it.value(), it.key());
    return !standIns.isEmpty();
}

QFont::HintingPreference UIChineseFamilies::StandInHinting()
{
    FcPattern* pattern = FcPatternCreate();
    const QByteArray family = StandInFamily().toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The rules for a font (where its package sets the hinting) apply to the match.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcBool hinting = FcTrue;
    if (match) {
        FcChar8* matched = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &matched) != FcResultMatch
            || QString::fromUtf8(reinterpret_cast<const char*>(matched)).compare(StandInFamily(), Qt::CaseInsensitive) != 0
            || FcPatternGetBool(match, FC_HINTING, 0, &hinting) != FcResultMatch)
            hinting = FcTrue;
        FcPatternDestroy(match);
    }
    return hinting ? QFont::PreferDefaultHinting : QFont::PreferNoHinting;
}
