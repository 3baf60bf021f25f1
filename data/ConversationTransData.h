#pragma once

#include "CommInfo.h"
#include "RecordOwnership.h"
#include "TvdataGlobal.h"

// A chat transferred to the agent. Owns both maps.
class TVDATA_EXPORT ConversationTransData
{
public:
    ConversationTransData() = default;

    // "userId" (the visitor's view id), "chatId", "viewUserId".
    CommInfo* GetAttrInfo() const { return m_attrInfo.get(); }
    // "visitor_name", "chat_type".
    CommInfo* GetOtherInfos() const { return m_otherInfos.get(); }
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

    RecordOwnership::Owned<CommInfo> m_attrInfo;
    RecordOwnership::Owned<CommInfo> m_otherInfos;
};
