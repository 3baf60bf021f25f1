/*
 * Stores each of the five maps on its own, so setting one leaves the other four as they were;
 * SeconddataInfo with an argument sets, without one it reads.
 */
#include "CExtendInfo.h"

#include "RecordOwnership.h"

using namespace RecordOwnership;

void CExtendInfo::SetExtendInfo(const CommInfo& info)
{
    m_extendInfo.Assign(info);
}

void CExtendInfo::SetDataInfo(const CommInfo& info)
{
    m_dataInfo.Assign(info);
}

void CExtendInfo::SeconddataInfo(const CommInfo& info)
{
    m_seconddataInfo.Assign(info);
}

void CExtendInfo::SetAttrInfo(const CommInfo& info)
{
    m_attrInfo.Assign(info);
}

void CExtendInfo::SetParamsInfo(const CommInfo& info)
{
    m_paramsInfo.Assign(info);
}
