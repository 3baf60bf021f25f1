#pragma once

#include "CommInfo.h"
#include "ContactInfo.h"
#include "TvdataGlobal.h"

#include <QMap>
#include <QStringList>

// One open chat with its participants, agents and visitors, keyed by their
// "userId". Owns its attribute map and every participant.
class TVDATA_EXPORT ChatInfo
{
public:
    ChatInfo() = default;
    // Deep copy; the watching administrators are not copied.
    ChatInfo(const ChatInfo& other);
    ChatInfo& operator=(const ChatInfo& other);
    ~ChatInfo();

    CommInfo* GetAttrInfo() const { return m_attrInfo.get(); }
    void SetAttrInfo(const CommInfo& info);

    // The participants; the pointers stay the chat's.
    QMap<QString, ContactInfo*> GetUserList() const { return m_userList; }
    // Stores a copy under its "userId", in place of one held under that id.
    void AddUserInfo(const ContactInfo& user);

    QString GetChatId() const;
    // Ids of the first agent who does not merely watch.
    QString GetCustomerId() const;
    QString GetCustomerViewUserid() const;
    // "userId" of the first visitor.
    QString GetViewId() const;
    QString GetChatUrl() const;
    QString GetVisitorLocation() const;
    QString GetDisplayName() const;
    // The first visitor (the chat keeps it), or null.
    ContactInfo* GetVisitorInfo() const;
    QString GetChatType() const;
    // Whether the id is an agent participant who watches the chat.
    bool IsWatch(QString id) const;
    void AddWatchAdminUser(const QString& id);

private:
    bool IsWatchAdminUser(const QString& id) const;
    ContactInfo* FirstAgent() const;
    // The first visitor whose other infos hold a map, and that map.
    const CommInfo* FirstVisitorOtherInfos() const;

    RecordOwnership::Owned<CommInfo> m_attrInfo;
    QMap<QString, ContactInfo*> m_userList;
    QStringList m_watchAdminUsers;
};
