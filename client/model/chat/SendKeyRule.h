#pragma once

#include <QString>
#include <Qt>

// Which Return/Enter combinations send in the send boxes. "enter": every
// combination without Ctrl sends; "ctrl_enter": every combination with Ctrl.
// Any other send type sends on no key.
class SendKeyRule
{
public:
    static bool IsSendKey(int key);
    static bool Sends(Qt::KeyboardModifiers modifiers, const QString& sendType);
};
