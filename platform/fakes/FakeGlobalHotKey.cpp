/*
 * Keeps two records: a log of the requests, and a table of the bindings now in force, which Press
 * and IsRegistered look up.
 */
#include "FakeGlobalHotKey.h"

#include "HotKeyEvent.h"

#include <QCoreApplication>

bool FakeGlobalHotKey::Register(QObject* receiver, int id, quint32 modifiers, quint32 virtualKey)
{
    // Logged before the checks, so a refused registration shows in Calls but leaves the table
    // unchanged.
    m_calls.append({Op::Register, receiver, id, modifiers, virtualKey});
    if (!m_registerResult || !receiver)
        return false;
    HotKeyBinding binding;
    binding.receiver = receiver;
    binding.owner = receiver;
    binding.id = id;
    binding.modifiers = modifiers;
    binding.virtualKey = virtualKey;
    m_registered.Put(binding);
    return true;
}

bool FakeGlobalHotKey::Unregister(QObject* receiver, int id)
{
    m_calls.append({Op::Unregister, receiver, id, 0, 0});
    return m_registered.Remove(receiver, id);
}

bool FakeGlobalHotKey::IsRegistered(const QObject* receiver, int id) const
{
    return m_registered.Find(receiver, id) != nullptr;
}

bool FakeGlobalHotKey::Press(const QObject* receiver, int id)
{
    const HotKeyBinding* binding = m_registered.Find(receiver, id);
    if (!binding || !binding->receiver)
        return false;
    HotKeyEvent event(id, HotKeyEvent::MakeLParam(binding->modifiers, binding->virtualKey));
    // sendEvent delivers at once, so the event can live on the stack and the receiver has handled
    // it when Press returns.
    QCoreApplication::sendEvent(binding->receiver, &event);
    return true;
}
