#pragma once

#include <QString>
#include <Qt>

// The text under which the phrase store binds a hot key, built from a key
// press. The phrase dialogs and the chat send boxes must build the same text,
// so both come here. Ctrl+F1 gives "Ctrl + 0" like Ctrl+0: stored phrases use
// that form.
class HotKeyText
{
public:
    // Empty unless Ctrl, Alt or Shift is held and the key is one a hot key
    // may use.
    static QString FromKey(int key, Qt::KeyboardModifiers modifiers);

private:
    static QString ModifierPart(Qt::KeyboardModifiers modifiers);
    static bool IsAcceptedKey(int key);
};
