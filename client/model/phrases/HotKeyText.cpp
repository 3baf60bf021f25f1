/*
 * Joins the held modifiers, in the fixed order Ctrl, Alt, Shift, with the key's character, so one
 * key press has one text, such as "Ctrl + Alt + A".
 */
#include "HotKeyText.h"

#include <QChar>
#include <QStringList>

QString HotKeyText::FromKey(int key, Qt::KeyboardModifiers modifiers)
{
    const QString prefix = ModifierPart(modifiers);
    if (prefix.isEmpty() || !IsAcceptedKey(key))
        return QString();
    // The low byte names the key; for F1..F12 that is "0".."9", ":", ";".
    return prefix + QStringLiteral(" + ") + QChar(QLatin1Char(static_cast<char>(key & 0xFF)));
}

QString HotKeyText::ModifierPart(Qt::KeyboardModifiers modifiers)
{
    QStringList parts;
    if (modifiers & Qt::ControlModifier)
        parts << QStringLiteral("Ctrl");
    if (modifiers & Qt::AltModifier)
        parts << QStringLiteral("Alt");
    if (modifiers & Qt::ShiftModifier)
        parts << QStringLiteral("Shift");
    return parts.join(QStringLiteral(" + "));
}

bool HotKeyText::IsAcceptedKey(int key)
{
    // Besides digits, letters and F1 to F12 this takes 0x40 and 0x60 to 0x69, whose characters are
    // "@", "`" and "a" to "i".
    return (key >= 0x30 && key <= 0x39) || (key >= 0x40 && key <= 0x5A) || (key >= 0x60 && key <= 0x69)
        || (key >= Qt::Key_F1 && key <= Qt::Key_F12);
}
