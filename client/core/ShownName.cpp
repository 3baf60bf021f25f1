#include "ShownName.h"

#include "TextHead.h"

#include <algorithm>

bool ShownName::IsLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x000a: case 0x000b: case 0x000c: case 0x000d: case 0x0085: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

bool ShownName::IsHiddenControl(QChar c)
{
    return c.category() == QChar::Other_Control && c != QLatin1Char('\t') && !IsLineBreak(c);
}

namespace {

// A blank for what breaks the line or jumps to a tab stop.
bool IsBlankOnOneLine(QChar c)
{
    return ShownName::IsLineBreak(c) || c == QLatin1Char('\t');
}

} // namespace

QString ShownName::OneLine(const QString& text)
{
    const auto found = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control || IsLineBreak(c); });
    if (found == text.cend())
        return text;
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (IsBlankOnOneLine(c))
            shown.append(QLatin1Char(' '));
        else if (!IsHiddenControl(c))
            shown.append(c);
    }
    return shown;
}

QString ShownName::Isolated(const QString& whole)
{
    const QString name = Cut(whole);
    QString shown;
    shown.reserve(name.size() + 2);
    bool directional = false;
    int openIsolates = 0;
    for (const QChar c : name) {
        if (IsBlankOnOneLine(c)) {
            shown.append(QLatin1Char(' '));
            continue;
        }
        if (IsHiddenControl(c))
            continue;
        switch (c.unicode()) {
        case 0x2066: case 0x2067: case 0x2068:
            ++openIsolates;
            break;
        case 0x2069:
            // A closing mark without its opening one would close the isolate
            // around the name.
            if (openIsolates == 0)
                continue;
            --openIsolates;
            break;
        default:
            break;
        }
        const QChar::Direction direction = c.direction();
        directional = directional || direction == QChar::DirR || direction == QChar::DirAL
            || (direction >= QChar::DirLRE && direction <= QChar::DirPDF) || direction >= QChar::DirLRI;
        shown.append(c);
    }
    shown.append(QString(openIsolates, QChar(0x2069)));
    if (!directional)
        return shown;
    // First strong isolate … pop directional isolate: the closing mark also
    // ends every embedding and override the name opened.
    return QChar(0x2068) + shown + QChar(0x2069);
}

QString ShownName::Cut(const QString& name)
{
    return TextHead::Of(name, kLength);
}
