#pragma once

#include "CommInfo.h"
#include "TvdataGlobal.h"

// Holder of a chat participant's visitor-side fields ("visitor_name",
// "visitor_location_city", "chat_url", "chat_type", ...). Owns its map.
class TVDATA_EXPORT ContactOtherInfos
{
public:
    ContactOtherInfos() = default;
    ContactOtherInfos(const ContactOtherInfos& other);
    ContactOtherInfos& operator=(const ContactOtherInfos& other);
    ~ContactOtherInfos();

    CommInfo* GetAttrInfo() const { return m_attrInfo; }
    void SetAttrInfo(const CommInfo& info);

private:
    CommInfo* m_attrInfo = nullptr;
};
