#include "UIPlainText.h"

#include "ShownName.h"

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
    return ShownName::Isolated(name);
}
