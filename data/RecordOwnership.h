#pragma once

#include <QList>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <utility>

// Helpers for records that own the maps and sub-records they point to, and
// the one rule for freeing what a record or a store owns (DeleteAll).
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

// The record type a container holds (a list's element, a map's value).
template <class Container>
using RecordOf = std::decay_t<decltype(*std::cbegin(std::declval<const Container&>()))>;

// Frees each distinct record of a container once, however often it is held
// (a list may name one record twice, a map hold it under two keys), in the
// order first met; nulls and the records kept are skipped.
template <class Container, class Kept>
void DeleteDistinct(const Container& records, const Kept& kept)
{
    using Record = RecordOf<Container>;
    // Most containers hold a handful: looking back is cheaper than a set.
    constexpr int kLookBack = 16;
    const int count = int(std::distance(std::cbegin(records), std::cend(records)));
    if (count <= kLookBack && std::cbegin(kept) == std::cend(kept)) {
        Record seen[kLookBack] = {};
        int freed = 0;
        for (Record record : records) {
            if (!record || std::find(seen, seen + freed, record) != seen + freed)
                continue;
            seen[freed++] = record;
            delete record;
        }
        return;
    }
    QSet<Record> done(std::cbegin(kept), std::cend(kept));
    done.reserve(done.size() + count);
    for (Record record : records) {
        if (!record || done.contains(record))
            continue;
        done.insert(record);
        delete record;
    }
}

// The one way a container of owned records is freed: the container is
// emptied first, so nothing reaches a freed record through it while the
// destructors run, then each distinct record goes once (DeleteDistinct).
template <class Container>
void DeleteAll(Container& container)
{
    const Container doomed = std::exchange(container, Container());
    DeleteDistinct(doomed, QList<RecordOf<Container>>());
}

// The same, for a container being replaced: records the new one still holds
// (kept) stay.
template <class Container, class Kept>
void DeleteAllBut(Container& container, const Kept& kept)
{
    const Container doomed = std::exchange(container, Container());
    DeleteDistinct(doomed, kept);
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
