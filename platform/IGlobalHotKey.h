#pragma once

#include <QtGlobal>

class QObject;

// System-wide hot keys. A registered key combination reaches its receiver
// (the main window) as a HotKeyEvent, whichever program has the focus.
class IGlobalHotKey
{
public:
    // Modifier bits of a registration, as the hot-key message carries them.
    static constexpr quint32 ModAlt = 0x1;
    static constexpr quint32 ModControl = 0x2;
    static constexpr quint32 ModShift = 0x4;
    static constexpr quint32 ModWin = 0x8;

    virtual ~IGlobalHotKey() = default;

    // Claims the combination of the modifier bits above and a virtual-key code
    // (letters and digits are their upper-case character codes) for receiver
    // under id. Registering the same receiver and id again replaces the
    // earlier combination. Fails with a log line when there is no display that
    // supports it, the key has no place on the keyboard, or another
    // registration or program holds the combination.
    virtual bool Register(QObject* receiver, int id, quint32 modifiers, quint32 virtualKey) = 0;
    // Releases what Register claimed; false when nothing was registered.
    virtual bool Unregister(QObject* receiver, int id) = 0;

    static IGlobalHotKey& Instance();
    // nullptr puts the X11 implementation back; returns the one set before.
    static IGlobalHotKey* SetInstance(IGlobalHotKey* instance);
};
