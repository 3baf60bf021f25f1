/*
 * Holds text values by key; an absent key and one stored with empty text read alike through
 * GetValueByKey.
 */
#include "CommInfo.h"

CommInfo::CommInfo(const CommInfo* other)
    : m_info(other->m_info)
{
}

void CommInfo::AddCommInfo(const QMap<QString, QString>& values)
{
    // Keys that values does not mention keep their text: this merges, it does not replace.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_info.insert(it.key(), it.value());
}

int CommInfo::GetInfoSize() const
{
    return m_info.size();
}

QString CommInfo::GetValueByKey(const QString& key) const
{
    return m_info.value(key);
}

void CommInfo::SetValueByKey(const QString& key, const QString& value)
{
    m_info.insert(key, value);
}

QMap<QString, QString> CommInfo::InfoMap() const
{
    return m_info;
}
