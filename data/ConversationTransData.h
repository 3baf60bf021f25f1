#pragma once

#include "CommInfo.h"
#include "TvdataGlobal.h"

// A chat transferred to the agent. Owns both maps.
class TVDATA_EXPORT ConversationTransData
{
public:
    ConversationTransData() = default;
    ConversationTransData(const ConversationTransData& other);
    ConversationTransData& operator=(const ConversationTransData& other);
    ~ConversationTransData();

    // "userId" (the visitor's view id), "chatId", "viewUserId".
    CommInfo* GetAttrInfo() const { return m_attrInfo; }
    // "visitor_name", "chat_type".
    CommInfo* GetOtherInfos() const { return m_otherInfos; }
    // Store copies; used by the protocol layer to fill the record.
    void SetAttrInfo(const CommInfo& info);
    void SetOtherInfos(const CommInfo& info);

    QString GetUserId() const;
    QString GetChatId() const;
    QString GetViewUserId() const;
    QString GetChatType() const;
    QString GetDisplayName() const;

private:
    QString AttrValue(const QString& key) const;
    QString OtherValue(const QString& key) const;

    CommInfo* m_attrInfo = nullptr;
    CommInfo* m_otherInfos = nullptr;
};
