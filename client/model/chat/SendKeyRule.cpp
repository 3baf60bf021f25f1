/*
 * Tests the key and the Ctrl modifier apart, so Shift or Alt never changes the outcome.
 */
#include "SendKeyRule.h"

bool SendKeyRule::IsSendKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool SendKeyRule::Sends(Qt::KeyboardModifiers modifiers, const QString& sendType)
{
    if (modifiers & Qt::ControlModifier)
        return sendType == QLatin1String("ctrl_enter");
    return sendType == QLatin1String("enter");
}
