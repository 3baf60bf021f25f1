#include "VisitorCols.h"

#include "RecordOwnership.h"

using namespace RecordOwnership;

VisitorCols::VisitorCols(const VisitorCols& other)
    : m_attrInfo(CloneOrNull(other.m_attrInfo))
    , m_dataInfo(CloneOrNull(other.m_dataInfo))
    , m_items(CloneList(other.m_items))
{
}

VisitorCols& VisitorCols::operator=(const VisitorCols& other)
{
    if (this != &other) {
        AssignCopyOrClear(m_attrInfo, other.m_attrInfo);
        AssignCopyOrClear(m_dataInfo, other.m_dataInfo);
        AssignListCopy(m_items, other.m_items);
    }
    return *this;
}

VisitorCols::~VisitorCols()
{
    delete m_attrInfo;
    delete m_dataInfo;
    DeleteAll(m_items);
}

void VisitorCols::SetAttrInfo(const CommInfo& info)
{
    AssignCopy(m_attrInfo, info);
}

void VisitorCols::SetDataInfo(const CommInfo& info)
{
    AssignCopy(m_dataInfo, info);
}

void VisitorCols::AddItem(const CommInfo& item)
{
    m_items.append(new CommInfo(item));
}

QString VisitorCols::AttrValue(const QString& key) const
{
    return m_attrInfo ? m_attrInfo->GetValueByKey(key) : QString();
}

QString VisitorCols::GetText() const
{
    return AttrValue(QStringLiteral("selfText"));
}

QString VisitorCols::GetColType() const
{
    return AttrValue(QStringLiteral("colType"));
}

QString VisitorCols::GetColName() const
{
    return m_dataInfo ? m_dataInfo->GetValueByKey(QStringLiteral("colName")) : QString();
}

int VisitorCols::GetSortIndex() const
{
    if (!m_attrInfo)
        return -1;
    return m_attrInfo->GetValueByKey(QStringLiteral("sortIndex")).toInt();
}

bool VisitorCols::IsHidden() const
{
    return !(m_attrInfo && m_attrInfo->GetValueByKey(QStringLiteral("hidden")) == QLatin1String("1"));
}
