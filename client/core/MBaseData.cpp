/*
 * Stores and looks up values under lower-cased keys; an absent key reads as a null string.
 */
#include "MBaseData.h"

MBaseData::MBaseData() = default;

MBaseData::MBaseData(const MBaseData& /*other*/)
    : QObject(nullptr)
{
}

MBaseData::~MBaseData() = default;

void MBaseData::SetValueByKey(const QString& key, const QString& value)
{
    m_valueMap.insert(key.toLower(), value);
}

QString MBaseData::GetValueByKey(const QString& key) const
{
    return m_valueMap.value(key.toLower());
}

QMap<QString, QString> MBaseData::GetValueMap() const
{
    return m_valueMap;
}

void MBaseData::SetValueMap(const QMap<QString, QString>& values)
{
    m_valueMap.clear();
    // Keys differing only in case merge, the later in map order winning: "Name", then "name",
    // keeps the latter's value.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_valueMap.insert(it.key().toLower(), it.value());
}
