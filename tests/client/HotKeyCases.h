#pragma once

// The key presses and the hot-key texts they give: one table for the phrase
// dialogs and every send box that looks phrases up by hot key.

#include <QString>
#include <Qt>

#include <vector>

namespace HotKeyCasesTable {

struct HotKeyCase
{
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

inline const std::vector<HotKeyCase>& Cases()
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    static const std::vector<HotKeyCase> cases = {
        {Qt::Key_A, ctrl, "Ctrl + A"},
        {Qt::Key_A, shift, "Shift + A"},
        {Qt::Key_Z, alt | shift, "Alt + Shift + Z"},
        {Qt::Key_B, ctrl | shift, "Ctrl + Shift + B"},
        {Qt::Key_B, shift | alt | ctrl, "Ctrl + Alt + Shift + B"},
        {Qt::Key_B, ctrl | alt, "Ctrl + Alt + B"},
        {Qt::Key_7, alt, "Alt + 7"},
        {Qt::Key_7, ctrl | Qt::KeypadModifier, "Ctrl + 7"},
        {Qt::Key_At, ctrl, "Ctrl + @"},
        {Qt::Key_QuoteLeft, ctrl, "Ctrl + `"},
        // Function keys keep the stored form: the low byte of the key code.
        {Qt::Key_F1, ctrl, "Ctrl + 0"},
        {Qt::Key_F11, ctrl, "Ctrl + :"},
        {Qt::Key_F12, ctrl, "Ctrl + ;"},
        {Qt::Key_A, Qt::NoModifier, ""},
        {Qt::Key_A, Qt::MetaModifier, ""},
        {Qt::Key_Control, ctrl, ""},
        {Qt::Key_Space, ctrl, ""},
        {Qt::Key_Return, ctrl, ""},
        {Qt::Key_Left, ctrl, ""},
        {Qt::Key_F13, ctrl, ""},
        {Qt::Key_Comma, ctrl, ""},
    };
    return cases;
}

} // namespace HotKeyCasesTable
