#pragma once

#include <QHash>
#include <QString>

#include <utility>
#include <vector>

// A hash from text to value that keeps its entries side by side in one array
// and finds them through a second array of slots (open addressing, linear
// probing). A store that looks up every record of a large batch then touches
// two arrays instead of chasing one allocated node per record, and a walk
// over all entries reads memory in order. Removing an entry moves the last
// one into its place, so the order of a walk is not the order of insertion.
template <class Value>
class DenseStringHash
{
public:
    // The entry of key, made with a default value when missing.
    Value& operator[](const QString& key) { return m_entries[size_t(IndexOf(key))].value; }

    // Where the entry of key stands, made with a default value when missing.
    // The place holds until an entry is removed.
    int IndexOf(const QString& key)
    {
        const uint hash = qHash(key);
        const int at = FindIndex(key, hash);
        if (at >= 0)
            return at;
        if ((m_entries.size() + 1) * 2 > m_slots.size())
            Grow();
        m_entries.push_back(Entry{ key, hash, Value() });
        const int index = int(m_entries.size() - 1);
        PlaceSlot(hash, index);
        return index;
    }
    Value& At(int index) { return m_entries[size_t(index)].value; }

    // Null when missing.
    Value* Find(const QString& key)
    {
        const int at = m_slots.empty() ? -1 : FindIndex(key, qHash(key));
        return at >= 0 ? &m_entries[size_t(at)].value : nullptr;
    }
    const Value* Find(const QString& key) const { return const_cast<DenseStringHash*>(this)->Find(key); }

    bool Remove(const QString& key)
    {
        const int at = m_slots.empty() ? -1 : FindIndex(key, qHash(key));
        if (at < 0)
            return false;
        RemoveAt(at);
        return true;
    }

    bool Contains(const QString& key) const { return Find(key) != nullptr; }
    Value ValueOf(const QString& key, const Value& fallback = Value()) const
    {
        const Value* value = Find(key);
        return value ? *value : fallback;
    }
    // Removes the entry and answers its value (a default one when missing).
    Value Take(const QString& key)
    {
        const int at = m_slots.empty() ? -1 : FindIndex(key, qHash(key));
        if (at < 0)
            return Value();
        Value value = std::move(m_entries[size_t(at)].value);
        RemoveAt(at);
        return value;
    }

    int Size() const { return int(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    void Clear()
    {
        m_entries.clear();
        m_slots.clear();
    }
    void Reserve(int count)
    {
        m_entries.reserve(size_t(count));
        size_t wanted = 16;
        while (wanted < size_t(count) * 2)
            wanted *= 2;
        if (wanted > m_slots.size()) {
            m_slots.assign(wanted, -1);
            for (size_t i = 0; i < m_entries.size(); ++i)
                PlaceSlot(m_entries[i].hash, int(i));
        }
    }
    void Swap(DenseStringHash& other)
    {
        m_entries.swap(other.m_entries);
        m_slots.swap(other.m_slots);
    }

    // Calls visit (key, value) for every entry, without changes.
    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (const Entry& entry : m_entries)
            visit(entry.key, entry.value);
    }

    // Calls visit (key, value) for every entry; the entries for which it
    // answers true are removed.
    template <class Visit>
    void Walk(Visit visit)
    {
        for (size_t i = 0; i < m_entries.size();) {
            Entry& entry = m_entries[i];
            if (visit(static_cast<const QString&>(entry.key), entry.value))
                RemoveAt(int(i)); // the last entry moved here: visit it next
            else
                ++i;
        }
    }

private:
    struct Entry
    {
        QString key;
        uint hash;
        Value value;
    };

    size_t Mask() const { return m_slots.size() - 1; }

    size_t SlotOfIndex(int index) const
    {
        size_t slot = m_entries[size_t(index)].hash & Mask();
        while (m_slots[slot] != index)
            slot = (slot + 1) & Mask();
        return slot;
    }

    int FindIndex(const QString& key, uint hash) const
    {
        if (m_slots.empty())
            return -1;
        for (size_t slot = hash & Mask();; slot = (slot + 1) & Mask()) {
            const int index = m_slots[slot];
            if (index < 0)
                return -1;
            const Entry& entry = m_entries[size_t(index)];
            if (entry.hash == hash && entry.key == key)
                return index;
        }
    }

    void PlaceSlot(uint hash, int index)
    {
        size_t slot = hash & Mask();
        while (m_slots[slot] >= 0)
            slot = (slot + 1) & Mask();
        m_slots[slot] = index;
    }

    void Grow() { Reserve(int(m_slots.empty() ? 8 : m_slots.size())); }

    void RemoveAt(int index)
    {
        size_t hole = SlotOfIndex(index);
        m_slots[hole] = -1;
        // Later entries of the same run move back so no search stops short.
        for (size_t slot = (hole + 1) & Mask(); m_slots[slot] >= 0; slot = (slot + 1) & Mask()) {
            const size_t home = m_entries[size_t(m_slots[slot])].hash & Mask();
            const bool reachable = hole <= slot ? (home <= hole || home > slot) : (home <= hole && home > slot);
            if (reachable) {
                m_slots[hole] = m_slots[slot];
                m_slots[slot] = -1;
                hole = slot;
            }
        }
        const int last = int(m_entries.size() - 1);
        if (index != last) {
            m_slots[SlotOfIndex(last)] = index;
            m_entries[size_t(index)] = std::move(m_entries.back());
        }
        m_entries.pop_back();
    }

    std::vector<Entry> m_entries;
    std::vector<int> m_slots; // index into m_entries, -1 when free
};
