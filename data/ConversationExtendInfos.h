#pragma once

#include "CommInfo.h"
#include "TvdataGlobal.h"

// Two further maps of a temporary chat. Owns both.
class TVDATA_EXPORT ConversationExtendInfos
{
public:
    ConversationExtendInfos() = default;
    ConversationExtendInfos(const ConversationExtendInfos& other);
    ConversationExtendInfos& operator=(const ConversationExtendInfos& other);
    ~ConversationExtendInfos();

    CommInfo* GetConversationViewInfo() const { return m_conversationViewInfo; }
    void SetConversationViewInfo(const CommInfo& info);
    // "chat_type" and the "visitor_location_*" fields of the invited visitor.
    CommInfo* GetAttrExtendInfos() const { return m_attrExtendInfos; }
    void SetAttrExtendInfos(const CommInfo& info);

private:
    CommInfo* m_conversationViewInfo = nullptr;
    CommInfo* m_attrExtendInfos = nullptr;
};
