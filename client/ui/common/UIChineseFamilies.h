#pragma once

#include <QFont>
#include <QMap>
#include <QString>
#include <QStringList>

// Windows' Chinese families, which the forms and style sheets name (微软雅黑
// above all). Where one is not installed, Qt sorts fontconfig's fallbacks
// for each font that names it and sets each line in two fonts, Latin in one
// and Chinese in another. Known here as another name of the installed
// Chinese font, the family is found at once and that font draws the whole
// line, Latin letters too, as these fonts do on Windows and as the chat
// pages set them.
class UIChineseFamilies
{
public:
    // Names the installed Chinese font after the missing families; after
    // the application object, before the first text. False when it names
    // none (none missing, or that font not installed).
    static bool StandInWhereMissing();
    // The hinting fontconfig sets for the stand-in: its package turns it off,
    // which Qt 5 does not read (it hints by the style alone, through
    // FreeType's auto-hinter). Default where fontconfig leaves it on.
    static QFont::HintingPreference StandInHinting();
    // Each of Windows' Chinese families, by either of its names, that is not
    // among the installed families, with the installed family that stands in
    // for it; none where that one is not installed either.
    static QMap<QString, QString> StandIns(const QStringList& installed);
    // The Chinese family that stands in, as the chat pages name it.
    static QString StandInFamily();
    // One of Windows' Chinese families, by either name, in any case.
    static bool IsWindowsChineseFamily(const QString& name);
};
