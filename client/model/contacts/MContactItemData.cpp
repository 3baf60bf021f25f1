/*
 * Stores the fields of one contact tree node and registers its pointer type with the meta-object
 * system. SetName can signal a rename, while SetNodeInfo fills a node silently.
 */
#include "MContactItemData.h"

#include <QMetaType>

namespace {
// The bus carries this record by pointer and declares it only, so the type
// is registered where it is complete.
const int kContactItemDataRegistered = qRegisterMetaType<MContactItemData*>("MContactItemData*");
} // namespace

MContactItemData::MContactItemData() = default;

MContactItemData::MContactItemData(const MContactItemData& other)
    : MBaseData(other)
{
    SetValueMap(other.GetValueMap());
    // Nothing can be connected to an object still under construction, so a signal from here
    // reaches nobody.
    SetName(other.m_name);
    m_nodeType = other.m_nodeType;
    m_reserved = other.m_reserved;
    m_parentId = other.m_parentId;
    m_staticId = other.m_staticId;
    m_userId = other.m_userId;
    m_key = other.m_key;
    m_chatId = other.m_chatId;
}

MContactItemData::~MContactItemData() = default;

void MContactItemData::SetNodeInfo(const QString& key, const QString& userId, const QString& staticId,
                                   const QString& chatId, const QString& name, const QString& reserved,
                                   const QString& parentId, int nodeType)
{
    m_key = key;
    m_userId = userId;
    m_staticId = staticId;
    m_chatId = chatId;
    m_name = name;
    m_reserved = reserved;
    m_parentId = parentId;
    m_nodeType = nodeType;
}

void MContactItemData::SetName(const QString& name)
{
    // The signal goes out before the store, so a directly connected slot calling GetName still
    // sees the old name. Changing "Bob" to "bob" is stored without a signal.
    if (m_name.compare(name, Qt::CaseInsensitive) != 0)
        emit S_OnNameChanged(m_name, name);
    m_name = name;
}
