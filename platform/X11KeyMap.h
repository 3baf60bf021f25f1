#pragma once

#include <QtGlobal>

// Translation between the desktop's virtual-key codes and hot-key modifier
// bits and their X11 forms.
namespace X11KeyMap {

// The X keysym of a virtual-key code, 0 for codes without one.
quint32 VirtualKeyToKeysym(quint32 virtualKey);
// X modifier mask (Shift, Control, Mod1 = Alt, Mod4 = Super) of the bits.
quint16 ModifiersToX11(quint32 modifiers);
// The hot-key modifier bits of an X key state; lock and button bits dropped.
quint32 ModifiersFromX11(quint16 state);
// The X modifier bits a hot key cares about.
quint16 RelevantX11Mask();

} // namespace X11KeyMap
