#pragma once

#include "TvdataGlobal.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

class UIChatUserInfo;

// One chat as the views see it: identifiers, the agent who holds it, the
// visitor's location, message counters, three flags and the participants,
// which the chat owns. Copies are deep. Copied by construction, or refilled
// with CopyFrom.
class TVDATA_EXPORT UIChatInfo : public QObject
{
    Q_OBJECT

public:
    UIChatInfo();
    UIChatInfo(const UIChatInfo& other);
    // A null pointer gives a default chat.
    explicit UIChatInfo(const UIChatInfo* other);
    UIChatInfo& operator=(const UIChatInfo&) = delete;
    ~UIChatInfo() override;
    // Becomes a copy of other, as the copy constructor would make it; keeps
    // its own participant objects where it can, so a refill allocates nothing.
    void CopyFrom(const UIChatInfo& other);

    QString ChatId() const;
    void ChatId(QString value);
    QString CustomerID() const;
    void CustomerID(QString value);
    QString CustomerName() const;
    void CustomerName(QString value);
    QString CreateTime() const;
    void CreateTime(QString value);
    QString UserMsgCount() const;
    void UserMsgCount(QString value);
    QString VisitorMsgCount() const;
    void VisitorMsgCount(QString value);
    QString ChatUrl() const;
    void ChatUrl(QString value);
    QString Visitor_location_province() const;
    void Visitor_location_province(QString value);
    QString Visitor_location_city() const;
    void Visitor_location_city(QString value);
    QString Visitor_location_country() const;
    void Visitor_location_country(QString value);
    QString Visitor_ip() const;
    void Visitor_ip(QString value);
    QString Chat_type() const;
    void Chat_type(QString value);
    QString SiteId() const;
    void SiteId(QString value);
    bool TempChat() const;
    void TempChat(bool value);
    bool NewChat() const;
    void NewChat(bool value);
    bool Flash() const;
    void Flash(bool value);
    QString TransferUserId() const;
    void TransferUserId(QString value);

    // The participants; the pointers stay the chat's.
    QList<UIChatUserInfo*> ChatUserList() const;
    // The chat owns the given participants from now on. The ones it held
    // before are handed back to the caller, who got them from the getter.
    void ChatUserList(QList<UIChatUserInfo*> users);
    // The chat takes ownership.
    void AddChatUser(UIChatUserInfo* user);

    // Queries answer the chat's own participants (or null / false); "Vid"
    // compares the view id (UserId), "UserId" the lasting id (StaticId).
    bool HasVisitorByVid(const QString& vid) const;
    bool HasVisitorByUserId(const QString& userId) const;
    UIChatUserInfo* GetChatUserInfoByVid(const QString& vid) const;
    UIChatUserInfo* GetChatUserInfoByUserId(const QString& userId) const;
    UIChatUserInfo* GetVisitorInfo() const;
    UIChatUserInfo* GetCustomerInfo() const;
    // The visitor participant's display name, else the chat id.
    QString GetDisplayName() const;
    // True when an agent participant with that id watches the chat.
    bool IsWatch(const QString& userId) const;

private:
    void CopyUsers(const UIChatInfo& other);
    void FreeUsers();
    // Every participant non-null and listed once.
    bool PlainUsers() const;

    struct Fields
    {
        QString m_chatId;
        QString m_customerID;
        QString m_customerName;
        QString m_createTime;
        QString m_userMsgCount;
        QString m_visitorMsgCount;
        QString m_chatUrl;
        QString m_visitor_location_province;
        QString m_visitor_location_city;
        QString m_visitor_location_country;
        QString m_visitor_ip;
        QString m_chat_type;
        QString m_siteId;
        bool m_tempChat = false;
        bool m_newChat = false;
        // Set so a chat asks for attention unless the store says otherwise.
        bool m_flash = true;
        QString m_transferUserId;
    };
    Fields m_fields;
    QList<UIChatUserInfo*> m_chatUserList;
};

Q_DECLARE_METATYPE(UIChatInfo)
