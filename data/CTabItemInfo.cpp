#include "CTabItemInfo.h"

#include "CommInfo.h"

CTabItemInfo::CTabItemInfo() = default;

CTabItemInfo::CTabItemInfo(const CTabItemInfo& other)
    : m_attrInfo(other.m_attrInfo ? new CommInfo(*other.m_attrInfo) : nullptr)
{
}

CTabItemInfo& CTabItemInfo::operator=(const CTabItemInfo& other)
{
    if (this != &other) {
        CommInfo* copy = other.m_attrInfo ? new CommInfo(*other.m_attrInfo) : nullptr;
        delete m_attrInfo;
        m_attrInfo = copy;
    }
    return *this;
}

CTabItemInfo::~CTabItemInfo()
{
    delete m_attrInfo;
}

void CTabItemInfo::SetAttrInfo(const CommInfo& info)
{
    // Copy before freeing: info may be this tab's own map.
    CommInfo* copy = new CommInfo(info);
    delete m_attrInfo;
    m_attrInfo = copy;
}

CommInfo* CTabItemInfo::GetAttrInfo() const
{
    return m_attrInfo;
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

QString CTabItemInfo::ValueOf(const QString& key) const
{
    return m_attrInfo ? m_attrInfo->GetValueByKey(key) : QString();
}
