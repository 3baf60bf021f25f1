#pragma once

#include "CommInfo.h"
#include "TvdataGlobal.h"

// One record of extension data: the object read from an extension file and
// its "ext", "data", "seconddata" and "params_ext" members. Owns all five maps.
class TVDATA_EXPORT CExtendInfo
{
public:
    CExtendInfo() = default;
    CExtendInfo(const CExtendInfo& other);
    CExtendInfo& operator=(const CExtendInfo& other);
    ~CExtendInfo();

    CommInfo* GetExtendInfo() const { return m_extendInfo; }
    void SetExtendInfo(const CommInfo& info);
    CommInfo* GetDataInfo() const { return m_dataInfo; }
    void SetDataInfo(const CommInfo& info);
    CommInfo* SeconddataInfo() const { return m_seconddataInfo; }
    void SeconddataInfo(const CommInfo& info);
    CommInfo* GetAttrInfo() const { return m_attrInfo; }
    void SetAttrInfo(const CommInfo& info);
    CommInfo* GetParamsInfo() const { return m_paramsInfo; }
    void SetParamsInfo(const CommInfo& info);

private:
    CommInfo* m_extendInfo = nullptr;
    CommInfo* m_dataInfo = nullptr;
    CommInfo* m_seconddataInfo = nullptr;
    CommInfo* m_attrInfo = nullptr;
    CommInfo* m_paramsInfo = nullptr;
};
