#pragma once

#include "CommInfo.h"
#include "RecordOwnership.h"
#include "TvdataGlobal.h"

// One record of extension data: the object read from an extension file and
// its "ext", "data", "seconddata" and "params_ext" members. Owns all five maps.
class TVDATA_EXPORT CExtendInfo
{
public:
    CExtendInfo() = default;

    CommInfo* GetExtendInfo() const { return m_extendInfo.get(); }
    void SetExtendInfo(const CommInfo& info);
    CommInfo* GetDataInfo() const { return m_dataInfo.get(); }
    void SetDataInfo(const CommInfo& info);
    CommInfo* SeconddataInfo() const { return m_seconddataInfo.get(); }
    void SeconddataInfo(const CommInfo& info);
    CommInfo* GetAttrInfo() const { return m_attrInfo.get(); }
    void SetAttrInfo(const CommInfo& info);
    CommInfo* GetParamsInfo() const { return m_paramsInfo.get(); }
    void SetParamsInfo(const CommInfo& info);

private:
    RecordOwnership::Owned<CommInfo> m_extendInfo;
    RecordOwnership::Owned<CommInfo> m_dataInfo;
    RecordOwnership::Owned<CommInfo> m_seconddataInfo;
    RecordOwnership::Owned<CommInfo> m_attrInfo;
    RecordOwnership::Owned<CommInfo> m_paramsInfo;
};
