/*
 * Stateless translation of virtual keys to X keysyms, and of modifier bits to X masks and back.
 * Keys are tried as ranges first, then in the table.
 */
#include "X11KeyMap.h"

#include "IGlobalHotKey.h"

#include <X11/X.h>
#include <X11/keysym.h>

namespace X11KeyMap {

namespace {

// The first pair with a matching code wins; codes may share a keysym, as 42 and 44 do.
struct KeyPair
{
    quint32 virtualKey;
    quint32 keysym;
};

// Keys with a code of their own; letters, digits and function keys are ranges.
constexpr KeyPair kSpecialKeys[] = {
    {8, XK_BackSpace}, {9, XK_Tab}, {12, XK_Clear}, {13, XK_Return}, {19, XK_Pause},
    {27, XK_Escape}, {32, XK_space}, {33, XK_Prior}, {34, XK_Next}, {35, XK_End},
    {36, XK_Home}, {37, XK_Left}, {38, XK_Up}, {39, XK_Right}, {40, XK_Down},
    {42, XK_Print}, {44, XK_Print}, {45, XK_Insert}, {46, XK_Delete},
    {106, XK_KP_Multiply}, {107, XK_KP_Add}, {108, XK_KP_Separator},
    {109, XK_KP_Subtract}, {110, XK_KP_Decimal}, {111, XK_KP_Divide},
};

} // namespace

quint32 VirtualKeyToKeysym(quint32 virtualKey)
{
    // Letters map to the unshifted keysym, as Shift travels in the modifiers: 67 ('C') gives XK_c.
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return XK_a + (virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9')
        return XK_0 + (virtualKey - '0');
    if (virtualKey >= 96 && virtualKey <= 105)
        return XK_KP_0 + (virtualKey - 96);
    // F1 to F24 have consecutive keysyms, so 135 gives XK_F1 + 23, which is XK_F24.
    if (virtualKey >= 112 && virtualKey <= 135)
        return XK_F1 + (virtualKey - 112);
    for (const KeyPair& pair : kSpecialKeys) {
        if (pair.virtualKey == virtualKey)
            return pair.keysym;
    }
    // No keysym is 0, so Register can take it as a refusal.
    return 0;
}

quint16 ModifiersToX11(quint32 modifiers)
{
    // Shift with Control gives 1 | 4 = 5; unknown bits are ignored.
    quint16 mask = 0;
    if (modifiers & IGlobalHotKey::ModShift)
        mask |= ShiftMask;
    if (modifiers & IGlobalHotKey::ModControl)
        mask |= ControlMask;
    if (modifiers & IGlobalHotKey::ModAlt)
        mask |= Mod1Mask;
    if (modifiers & IGlobalHotKey::ModWin)
        mask |= Mod4Mask;
    return mask;
}

quint32 ModifiersFromX11(quint16 state)
{
    // A state of 6, Control with Caps Lock, gives ModControl alone.
    quint32 modifiers = 0;
    if (state & ShiftMask)
        modifiers |= IGlobalHotKey::ModShift;
    if (state & ControlMask)
        modifiers |= IGlobalHotKey::ModControl;
    if (state & Mod1Mask)
        modifiers |= IGlobalHotKey::ModAlt;
    if (state & Mod4Mask)
        modifiers |= IGlobalHotKey::ModWin;
    return modifiers;
}

quint16 RelevantX11Mask()
{
    // These must stay the masks used by both translations above.
    return ShiftMask | ControlMask | Mod1Mask | Mod4Mask;
}

} // namespace X11KeyMap
