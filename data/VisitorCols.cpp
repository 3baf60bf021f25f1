/*
 * Copies the maps and choices it is given and answers questions about the column from those
 * copies. A map that was never set gives an empty text instead of a null access.
 */
#include "VisitorCols.h"

#include "RecordOwnership.h"

using namespace RecordOwnership;

void VisitorCols::SetAttrInfo(const CommInfo& info)
{
    m_attrInfo.Assign(info);
}

void VisitorCols::SetDataInfo(const CommInfo& info)
{
    m_dataInfo.Assign(info);
}

void VisitorCols::AddItem(const CommInfo& item)
{
    m_items.Append(new CommInfo(item));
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
    // The negation spans both tests: "1" gives false, while "0" or a column without attributes
    // gives true.
    return !(m_attrInfo && m_attrInfo->GetValueByKey(QStringLiteral("hidden")) == QLatin1String("1"));
}
