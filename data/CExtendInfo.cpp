#include "CExtendInfo.h"

#include "RecordOwnership.h"

using namespace RecordOwnership;

CExtendInfo::CExtendInfo(const CExtendInfo& other)
    : m_extendInfo(CloneOrNull(other.m_extendInfo))
    , m_dataInfo(CloneOrNull(other.m_dataInfo))
    , m_seconddataInfo(CloneOrNull(other.m_seconddataInfo))
    , m_attrInfo(CloneOrNull(other.m_attrInfo))
    , m_paramsInfo(CloneOrNull(other.m_paramsInfo))
{
}

CExtendInfo& CExtendInfo::operator=(const CExtendInfo& other)
{
    if (this != &other) {
        AssignCopyOrClear(m_extendInfo, other.m_extendInfo);
        AssignCopyOrClear(m_dataInfo, other.m_dataInfo);
        AssignCopyOrClear(m_seconddataInfo, other.m_seconddataInfo);
        AssignCopyOrClear(m_attrInfo, other.m_attrInfo);
        AssignCopyOrClear(m_paramsInfo, other.m_paramsInfo);
    }
    return *this;
}

CExtendInfo::~CExtendInfo()
{
    delete m_extendInfo;
    delete m_dataInfo;
    delete m_seconddataInfo;
    delete m_attrInfo;
    delete m_paramsInfo;
}

void CExtendInfo::SetExtendInfo(const CommInfo& info)
{
    AssignCopy(m_extendInfo, info);
}

void CExtendInfo::SetDataInfo(const CommInfo& info)
{
    AssignCopy(m_dataInfo, info);
}

void CExtendInfo::SeconddataInfo(const CommInfo& info)
{
    AssignCopy(m_seconddataInfo, info);
}

void CExtendInfo::SetAttrInfo(const CommInfo& info)
{
    AssignCopy(m_attrInfo, info);
}

void CExtendInfo::SetParamsInfo(const CommInfo& info)
{
    AssignCopy(m_paramsInfo, info);
}
