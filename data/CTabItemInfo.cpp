/*
 * Reads a tab's name, address and type from one attribute map, all through ValueOf.
 */
#include "CTabItemInfo.h"

#include "CommInfo.h"

// Defined here, where the map's type is complete.
CTabItemInfo::CTabItemInfo() = default;
CTabItemInfo::CTabItemInfo(const CTabItemInfo& other) = default;
CTabItemInfo& CTabItemInfo::operator=(const CTabItemInfo& other) = default;
CTabItemInfo::~CTabItemInfo() = default;

void CTabItemInfo::SetAttrInfo(const CommInfo& info)
{
    m_attrInfo.Assign(info);
}

CommInfo* CTabItemInfo::GetAttrInfo() const
{
    return m_attrInfo.get();
}

QString CTabItemInfo::GetName() const
{
    return ValueOf(QStringLiteral("name"));
}

QString CTabItemInfo::GetUrl() const
{
    return ValueOf(QStringLiteral("url"));
}

QString CTabItemInfo::GetType() const
{
    return ValueOf(QStringLiteral("type"));
}

// Gives empty text both for a key the map lacks and while no map is set, so callers cannot tell
// the two apart but need no null check.
QString CTabItemInfo::ValueOf(const QString& key) const
{
    return m_attrInfo ? m_attrInfo->GetValueByKey(key) : QString();
}
