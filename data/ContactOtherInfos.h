#pragma once

#include "CommInfo.h"
#include "RecordOwnership.h"
#include "TvdataGlobal.h"

// Holder of a chat participant's visitor-side fields ("visitor_name",
// "visitor_location_city", "chat_url", "chat_type", ...). Owns its map.
class TVDATA_EXPORT ContactOtherInfos
{
public:
    ContactOtherInfos() = default;

    CommInfo* GetAttrInfo() const { return m_attrInfo.get(); }
    void SetAttrInfo(const CommInfo& info);

private:
    RecordOwnership::Owned<CommInfo> m_attrInfo;
};
