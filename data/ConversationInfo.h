#pragma once

#include "CommInfo.h"
#include "ConversationExtendInfos.h"
#include "RecordOwnership.h"
#include "TvdataGlobal.h"

// A temporary chat, one being set up by an invitation. Owns its maps.
class TVDATA_EXPORT ConversationInfo
{
public:
    ConversationInfo() = default;

    ConversationExtendInfos* GetExtendInfos() const { return m_extendInfos.get(); }
    void SetExtendInfos(const ConversationExtendInfos& infos);
    // "chatId", "viewId", "viewUserId".
    CommInfo* GetAttrInfo() const { return m_attrInfo.get(); }
    void SetAttrInfo(const CommInfo& info);
    // A mark of the protocol layer; the conversation service matches it.
    bool GetFlag() const { return m_flag; }
    void SetFlag(bool flag) { m_flag = flag; }

    QString GetChatId() const;
    QString GetViewId() const;
    QString GetViewUserId() const;
    QString GetChatType() const;
    QString GetDisplayName() const;

private:
    QString AttrValue(const QString& key) const;
    QString ExtendValue(const QString& key) const;

    RecordOwnership::Owned<ConversationExtendInfos> m_extendInfos;
    RecordOwnership::Owned<CommInfo> m_attrInfo;
    bool m_flag = false;
};
