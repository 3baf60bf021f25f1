#pragma once

#include "CommInfo.h"
#include "RecordOwnership.h"
#include "TvdataGlobal.h"

// Two further maps of a temporary chat. Owns both.
class TVDATA_EXPORT ConversationExtendInfos
{
public:
    ConversationExtendInfos() = default;

    CommInfo* GetConversationViewInfo() const { return m_conversationViewInfo.get(); }
    void SetConversationViewInfo(const CommInfo& info);
    // "chat_type" and the "visitor_location_*" fields of the invited visitor.
    CommInfo* GetAttrExtendInfos() const { return m_attrExtendInfos.get(); }
    void SetAttrExtendInfos(const CommInfo& info);

private:
    RecordOwnership::Owned<CommInfo> m_conversationViewInfo;
    RecordOwnership::Owned<CommInfo> m_attrExtendInfos;
};
