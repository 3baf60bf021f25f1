#pragma once

#include "CommInfo.h"
#include "ContactOtherInfos.h"
#include "DataEnums.h"
#include "RecordOwnership.h"
#include "TvdataGlobal.h"

// One participant of a chat, an agent or a visitor. Owns both maps.
class TVDATA_EXPORT ContactInfo
{
public:
    ContactInfo() = default;

    // "userId", "viewUserId", "userType", "isWatcher".
    CommInfo* GetAttrInfo() const { return m_attrInfo.get(); }
    ContactOtherInfos* GetOtherInfos() const { return m_otherInfos.get(); }
    // Store copies; used by the protocol layer to fill the record.
    void SetAttrInfo(const CommInfo& info);
    void SetOtherInfos(const ContactOtherInfos& infos);

    // An agent's user id; for a visitor its view id.
    QString GetUserId() const;
    QString GetViewUserId() const;
    // "0" on the wire is a visitor, "1" an agent.
    EUSERTYPE GetUserType() const;
    // The participant only watches the chat.
    bool IsWatcher() const;
    QString GetDisplayName() const;
    // A fixed sample text; nothing builds it from the participant's maps.
    QString GetToolTip() const;

private:
    QString AttrValue(const QString& key) const;

    RecordOwnership::Owned<CommInfo> m_attrInfo;
    RecordOwnership::Owned<ContactOtherInfos> m_otherInfos;
};
