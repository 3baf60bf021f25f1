#pragma once

#include <QList>
#include <QSet>

// Helpers for the protocol-side records, which own every map and sub-record
// they point to.
namespace RecordOwnership {

// A new copy of *source, or null when the source map is absent.
template <class T>
T* CloneOrNull(const T* source)
{
    return source ? new T(*source) : nullptr;
}

// Stores a copy of value in member. A map the record already holds is
// overwritten in place rather than freed: callers may still hold the pointer
// they took from the getter, and it stays valid (showing the new content).
// value may be that very map.
template <class T, class V>
void AssignCopy(T*& member, const V& value)
{
    if (member)
        *member = value;
    else
        member = new T(value);
}

// Makes member a copy of source (in place when possible), or absent when
// source is absent.
template <class T>
void AssignCopyOrClear(T*& member, const T* source)
{
    if (source) {
        AssignCopy(member, *source);
    } else {
        delete member;
        member = nullptr;
    }
}

// New copies of the non-null elements, in order.
template <class T>
QList<T*> CloneList(const QList<T*>& source)
{
    QList<T*> copies;
    copies.reserve(source.size());
    for (const T* item : source) {
        if (item)
            copies.append(new T(*item));
    }
    return copies;
}

// Deletes every element, then empties the list.
template <class T>
void DeleteAll(QList<T*>& list)
{
    const QList<T*> doomed = list;
    list.clear();
    for (T* item : doomed)
        delete item;
}

// Replaces an owned list by new copies of source. The copies are made before
// the old elements go, so source may be (part of) the record's own tree.
template <class T>
void AssignListCopy(QList<T*>& member, const QList<T*>& source)
{
    QList<T*> copies = CloneList(source);
    DeleteAll(member);
    member = copies;
}

// A map or sub-record that a record owns, null when absent. Copying the
// record copies it; assigning the record overwrites it in place (pointers taken
// from the record's getter stay valid) or drops it; it goes with the record.
template <class T>
class Owned
{
public:
    Owned() = default;
    Owned(const Owned& other)
        : m_item(CloneOrNull(other.m_item))
    {
    }
    Owned& operator=(const Owned& other)
    {
        if (this != &other)
            AssignCopyOrClear(m_item, other.m_item);
        return *this;
    }
    ~Owned() { delete m_item; }

    T* get() const { return m_item; }
    T* operator->() const { return m_item; }
    explicit operator bool() const { return m_item != nullptr; }

    // Stores a copy of value, in place when one is held (value may be it).
    template <class V>
    void Assign(const V& value)
    {
        AssignCopy(m_item, value);
    }

    // Holds a new copy of *source, or nothing for null, for records that are
    // copied only by construction. The copy is made before the one held goes,
    // so source may be it.
    void Replace(const T* source)
    {
        T* copy = CloneOrNull(source);
        delete m_item;
        m_item = copy;
    }

private:
    T* m_item = nullptr;
};

// A list of sub-records that a record owns, copied and freed with it.
template <class T>
class OwnedList
{
public:
    OwnedList() = default;
    OwnedList(const OwnedList& other)
        : m_items(CloneList(other.m_items))
    {
    }
    OwnedList& operator=(const OwnedList& other)
    {
        if (this != &other)
            AssignListCopy(m_items, other.m_items);
        return *this;
    }
    ~OwnedList() { DeleteAll(m_items); }

    const QList<T*>& Items() const { return m_items; }
    // Both take the items over.
    void Append(T* item) { m_items.append(item); }
    void Prepend(const QList<T*>& items) { m_items = items + m_items; }

private:
    QList<T*> m_items;
};

// The given pointers without nulls and without repeats, in first-seen order.
template <class T>
QList<T*> Distinct(const QList<T*>& items)
{
    QList<T*> result;
    QSet<T*> seen;
    for (T* item : items) {
        if (item && !seen.contains(item)) {
            seen.insert(item);
            result.append(item);
        }
    }
    return result;
}

} // namespace RecordOwnership
