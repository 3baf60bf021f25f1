#include "UIPlainText.h"

#include <QLabel>
#include <QTextDocument>

void UIPlainText::Set(QLabel* label, const QString& text, int maxChars)
{
    if (!label)
        return;
    label->setTextFormat(Qt::PlainText);
    const QString shown = maxChars < kTextChars ? Name(Elided(text, maxChars)) : Elided(text, maxChars);
    label->setText(shown);
    if (shown.size() != text.size())
        label->setToolTip(ToolTip(text));
}

QString UIPlainText::Elided(const QString& text, int maxChars)
{
    if (text.size() <= maxChars)
        return text;
    return text.left(maxChars) + QChar(0x2026);
}

QString UIPlainText::ToolTip(const QString& text)
{
    const QString shown = Elided(text, kTextChars);
    // What Qt would not take for rich text shows as it is anyway; the rest is
    // converted into rich text of its own letters.
    if (!Qt::mightBeRichText(shown))
        return shown;
    return Qt::convertFromPlainText(shown, Qt::WhiteSpacePre);
}

QString UIPlainText::Name(const QString& name)
{
    QString shown;
    shown.reserve(name.size() + 2);
    bool directional = false;
    int openIsolates = 0;
    for (const QChar c : name) {
        switch (c.unicode()) {
        case 0x000a: case 0x000b: case 0x000c: case 0x000d: case 0x0085: case 0x2028: case 0x2029:
            shown.append(QLatin1Char(' '));
            continue;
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
