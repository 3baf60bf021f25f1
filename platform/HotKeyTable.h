#pragma once

#include <QPointer>

#include <vector>

// One registered hot key with the X key code and modifier mask it grabs.
struct HotKeyBinding
{
    QPointer<QObject> receiver;
    const QObject* owner = nullptr; // the receiver as registered, for look-ups
    int id = 0;
    quint32 modifiers = 0;          // IGlobalHotKey::Mod* bits
    quint32 virtualKey = 0;
    quint32 keycode = 0;
    quint16 x11Modifiers = 0;
};

// The hot keys of this process, and which of them an X key press is.
class HotKeyTable
{
public:
    const HotKeyBinding* Find(const QObject* owner, int id) const;
    // The binding a key press with this code and state is, whatever the state
    // of Caps Lock, Num Lock, mouse buttons and keyboard group.
    const HotKeyBinding* Match(quint32 keycode, quint16 state) const;
    // Whether a binding other than (owner, id) holds this code and mask.
    bool IsHeldByOther(const QObject* owner, int id, quint32 keycode, quint16 x11Modifiers) const;

    // Adds the binding, replacing the one of the same owner and id.
    void Put(const HotKeyBinding& binding);
    bool Remove(const QObject* owner, int id);
    bool IsEmpty() const { return m_bindings.empty(); }

private:
    std::vector<HotKeyBinding> m_bindings;
};
