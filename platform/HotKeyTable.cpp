/*
 * Keeps the registered hot keys in a vector and searches it linearly, by owner and id or by key
 * code and modifier mask. Put removes the old entry before it adds the new one, so a pair of owner
 * and id occurs at most once.
 */
#include "HotKeyTable.h"

#include "X11KeyMap.h"

#include <algorithm>

// The pointer leads into the vector, so it must not be used after a later Put or Remove.
const HotKeyBinding* HotKeyTable::Find(const QObject* owner, int id) const
{
    for (const HotKeyBinding& binding : m_bindings) {
        if (binding.owner == owner && binding.id == id)
            return &binding;
    }
    return nullptr;
}

const HotKeyBinding* HotKeyTable::Match(quint32 keycode, quint16 state) const
{
    const quint16 modifiers = state & X11KeyMap::RelevantX11Mask();
    for (const HotKeyBinding& binding : m_bindings) {
        if (binding.keycode == keycode && binding.x11Modifiers == modifiers)
            return &binding;
    }
    return nullptr;
}

bool HotKeyTable::IsHeldByOther(const QObject* owner, int id, quint32 keycode,
                                quint16 x11Modifiers) const
{
    return std::any_of(m_bindings.begin(), m_bindings.end(), [&](const HotKeyBinding& binding) {
        // The pair's own entry is passed over: registering it again with the same combination is
        // no conflict.
        return !(binding.owner == owner && binding.id == id) && binding.keycode == keycode
            && binding.x11Modifiers == x11Modifiers;
    });
}

void HotKeyTable::Put(const HotKeyBinding& binding)
{
    // The argument must not refer to an entry of this table, since Remove would erase it before
    // the copy.
    Remove(binding.owner, binding.id);
    m_bindings.push_back(binding);
}

bool HotKeyTable::Remove(const QObject* owner, int id)
{
    const auto it = std::find_if(m_bindings.begin(), m_bindings.end(), [&](const HotKeyBinding& b) {
        return b.owner == owner && b.id == id;
    });
    if (it == m_bindings.end())
        return false;
    m_bindings.erase(it);
    return true;
}
