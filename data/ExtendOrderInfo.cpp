/*
 * Manages the options an extension field owns through copying, replacing and deletion. Current
 * options sit in m_items and those replaced through the setter in m_replacedItems; copies of a
 * record take the current ones alone. The two lists must never share a pointer, because the
 * destructor frees both.
 */
#include "ExtendOrderInfo.h"

#include "RecordOwnership.h"

using namespace RecordOwnership;

ExtendOrderInfo::ExtendOrderInfo(const ExtendOrderInfo& other)
{
    CopyFrom(other);
}

ExtendOrderInfo::ExtendOrderInfo(const ExtendOrderInfo* other)
{
    if (other)
        CopyFrom(*other);
}

ExtendOrderInfo& ExtendOrderInfo::operator=(const ExtendOrderInfo& other)
{
    if (this != &other) {
        // Cloned before anything is changed, so if an allocation throws, this record still has its
        // old content.
        QList<CExtendInfoItem*> items = CloneList(other.m_items);
        m_key = other.m_key;
        m_name = other.m_name;
        m_type = other.m_type;
        m_hide = other.m_hide;
        m_cardKey = other.m_cardKey;
        m_cover = other.m_cover;
        // Unlike the Items setter, assignment frees the current options at once, so pointers taken
        // from the getter become invalid.
        DeleteAll(m_items);
        m_items = items;
    }
    return *this;
}

ExtendOrderInfo::~ExtendOrderInfo()
{
    DeleteAll(m_items);
    DeleteAll(m_replacedItems);
}

void ExtendOrderInfo::CopyFrom(const ExtendOrderInfo& other)
{
    m_key = other.m_key;
    m_name = other.m_name;
    m_type = other.m_type;
    m_hide = other.m_hide;
    m_cardKey = other.m_cardKey;
    m_cover = other.m_cover;
    // Overwrites the list without freeing it, which is right only in a constructor, where it is
    // still empty.
    m_items = CloneList(other.m_items);
}

void ExtendOrderInfo::Items(QList<CExtendInfoItem*> items)
{
    // A pointer given twice (or given back from the getter) is owned once.
    const QList<CExtendInfoItem*> taken = Distinct(items);
    // Holding A and B and given B, C, C, the record keeps B and C and parks A. Given A next, it
    // parks B and C, and the loop below takes A off the parked list so that it is not freed twice.
    for (CExtendInfoItem* old : qAsConst(m_items)) {
        if (!taken.contains(old))
            m_replacedItems.append(old);
    }
    for (CExtendInfoItem* item : taken)
        m_replacedItems.removeAll(item);
    m_items = taken;
}

void ExtendOrderInfo::AddItem(const CExtendInfoItem& item)
{
    m_items.append(new CExtendInfoItem(item));
}
