/*
 * Keeps a chat's plain values in one struct, so that they copy in a single assignment, and its
 * participants in a list of raw pointers that the destructor frees. Construction from another chat
 * builds new participants, while CopyFrom overwrites the existing ones if both lists allow it and
 * rebuilds the list otherwise. The queries are linear scans in list order that skip null entries
 * and stop at the first match, so the order of insertion decides between equal candidates.
 */
#include "UIChatInfo.h"

#include "RecordOwnership.h"
#include "TV_Util_Time.h"
#include "UIChatUserInfo.h"

#include <utility>

UIChatInfo::UIChatInfo()
    : QObject(nullptr)
{
}

UIChatInfo::UIChatInfo(const UIChatInfo& other)
    : QObject(nullptr)
    , m_fields(other.m_fields)
{
    CopyUsers(other);
}

// A null source leaves the struct's defaults in place, which means the flash flag is true and the
// other two flags are false.
UIChatInfo::UIChatInfo(const UIChatInfo* other)
    : QObject(nullptr)
{
    if (!other)
        return;
    m_fields = other->m_fields;
    CopyUsers(*other);
}

UIChatInfo::~UIChatInfo()
{
    FreeUsers();
}

void UIChatInfo::FreeUsers()
{
    RecordOwnership::DeleteAll(m_chatUserList);
}

// indexOf gives the first position of a pointer, so a repeated one is caught at its second place:
// in [a, b, a] the entry at 2 is found at 0 and the answer is false.
bool UIChatInfo::PlainUsers() const
{
    for (int i = 0; i < m_chatUserList.size(); ++i) {
        const UIChatUserInfo* user = m_chatUserList.at(i);
        if (!user || m_chatUserList.indexOf(const_cast<UIChatUserInfo*>(user)) != i)
            return false;
    }
    return true;
}

void UIChatInfo::CopyFrom(const UIChatInfo& other)
{
    // Without this test, a self-copy that takes the rebuild path would free the participants and
    // then read them as its source.
    if (&other == this)
        return;
    m_fields = other.m_fields;
    // Overwriting in place pairs the lists by index, so it must give what a rebuild would. A null
    // in the source would be dropped by CopyUsers and change the length, and an object listed
    // twice here would be written twice and keep only the last values.
    if (other.m_chatUserList.size() == m_chatUserList.size() && other.PlainUsers() && PlainUsers()) {
        // Participants are matched by position, not by id. A pointer obtained earlier stays valid
        // on this path, but it may describe another person afterwards.
        for (int i = 0; i < m_chatUserList.size(); ++i)
            m_chatUserList.at(i)->CopyFrom(*other.m_chatUserList.at(i));
        return;
    }
    // On this path the old participants are gone, so pointers taken from the getters before the
    // call must not be used again.
    FreeUsers();
    CopyUsers(other);
}

// Only appends, so the list has to be empty on entry. Null entries are dropped: a source of [a,
// null, b] gives two participants. An object listed twice becomes two separate objects.
void UIChatInfo::CopyUsers(const UIChatInfo& other)
{
    for (const UIChatUserInfo* user : other.m_chatUserList) {
        if (user)
            m_chatUserList.append(new UIChatUserInfo(*user));
    }
}

QString UIChatInfo::ChatId() const { return m_fields.m_chatId; }
void UIChatInfo::ChatId(QString value) { m_fields.m_chatId = std::move(value); }
QString UIChatInfo::CustomerID() const { return m_fields.m_customerID; }
void UIChatInfo::CustomerID(QString value) { m_fields.m_customerID = std::move(value); }
QString UIChatInfo::CustomerName() const { return m_fields.m_customerName; }
void UIChatInfo::CustomerName(QString value) { m_fields.m_customerName = std::move(value); }
QString UIChatInfo::CreateTime() const { return m_fields.m_createTime; }
void UIChatInfo::CreateTime(QString value) { m_fields.m_createTime = std::move(value); }
QString UIChatInfo::UserMsgCount() const { return m_fields.m_userMsgCount; }
void UIChatInfo::UserMsgCount(QString value) { m_fields.m_userMsgCount = std::move(value); }
QString UIChatInfo::VisitorMsgCount() const { return m_fields.m_visitorMsgCount; }
void UIChatInfo::VisitorMsgCount(QString value) { m_fields.m_visitorMsgCount = std::move(value); }
QString UIChatInfo::ChatUrl() const { return m_fields.m_chatUrl; }
void UIChatInfo::ChatUrl(QString value) { m_fields.m_chatUrl = std::move(value); }
QString UIChatInfo::Visitor_location_province() const { return m_fields.m_visitor_location_province; }
void UIChatInfo::Visitor_location_province(QString value) { m_fields.m_visitor_location_province = std::move(value); }
QString UIChatInfo::Visitor_location_city() const { return m_fields.m_visitor_location_city; }
void UIChatInfo::Visitor_location_city(QString value) { m_fields.m_visitor_location_city = std::move(value); }
QString UIChatInfo::Visitor_location_country() const { return m_fields.m_visitor_location_country; }
void UIChatInfo::Visitor_location_country(QString value) { m_fields.m_visitor_location_country = std::move(value); }
QString UIChatInfo::Visitor_ip() const { return m_fields.m_visitor_ip; }
void UIChatInfo::Visitor_ip(QString value) { m_fields.m_visitor_ip = std::move(value); }
QString UIChatInfo::Chat_type() const { return m_fields.m_chat_type; }
void UIChatInfo::Chat_type(QString value) { m_fields.m_chat_type = std::move(value); }
QString UIChatInfo::SiteId() const { return m_fields.m_siteId; }
void UIChatInfo::SiteId(QString value) { m_fields.m_siteId = std::move(value); }
bool UIChatInfo::TempChat() const { return m_fields.m_tempChat; }
void UIChatInfo::TempChat(bool value) { m_fields.m_tempChat = value; }
bool UIChatInfo::NewChat() const { return m_fields.m_newChat; }
void UIChatInfo::NewChat(bool value) { m_fields.m_newChat = value; }
bool UIChatInfo::Flash() const { return m_fields.m_flash; }
void UIChatInfo::Flash(bool value) { m_fields.m_flash = value; }
QString UIChatInfo::TransferUserId() const { return m_fields.m_transferUserId; }
void UIChatInfo::TransferUserId(QString value) { m_fields.m_transferUserId = std::move(value); }

// The list is a copy but its pointers are not: adding to or removing from the result leaves the
// chat alone, while a change to a participant shows in the chat.
QList<UIChatUserInfo*> UIChatInfo::ChatUserList() const
{
    return m_chatUserList;
}

// The previous pointers are overwritten without being deleted, so a caller that replaces a filled
// list must fetch it first and free what it no longer needs.
void UIChatInfo::ChatUserList(QList<UIChatUserInfo*> users)
{
    m_chatUserList = std::move(users);
}

// A null is stored as it comes, which is one reason why the walks over this list test each entry.
void UIChatInfo::AddChatUser(UIChatUserInfo* user)
{
    m_chatUserList.append(user);
}

// Only visitors count here, whereas GetChatUserInfoByVid accepts a participant of any type. An
// agent whose UserId equals vid therefore gives false.
bool UIChatInfo::HasVisitorByVid(const QString& vid) const
{
    TV_Util_Time timer(QStringLiteral("UIChatInfo::HasVisitorByVid"));
    for (const UIChatUserInfo* user : m_chatUserList) {
        if (user && user->UserType() == E_USER_VISITOR && user->UserId() == vid)
            return true;
    }
    return false;
}

// The argument is compared with StaticId, so passing the value of a participant's UserId() matches
// only if the two ids happen to be equal.
bool UIChatInfo::HasVisitorByUserId(const QString& userId) const
{
    for (const UIChatUserInfo* user : m_chatUserList) {
        if (user && user->UserType() == E_USER_VISITOR && user->StaticId() == userId)
            return true;
    }
    return false;
}

UIChatUserInfo* UIChatInfo::GetChatUserInfoByVid(const QString& vid) const
{
    for (UIChatUserInfo* user : m_chatUserList) {
        if (user && user->UserId() == vid)
            return user;
    }
    return nullptr;
}

UIChatUserInfo* UIChatInfo::GetChatUserInfoByUserId(const QString& userId) const
{
    for (UIChatUserInfo* user : m_chatUserList) {
        if (user && user->StaticId() == userId)
            return user;
    }
    return nullptr;
}

// With several visitors in the chat, the one added first is returned, and GetDisplayName takes its
// name from that one too.
UIChatUserInfo* UIChatInfo::GetVisitorInfo() const
{
    for (UIChatUserInfo* user : m_chatUserList) {
        if (user && user->UserType() == E_USER_VISITOR)
            return user;
    }
    return nullptr;
}

// Relies on the customer id being the UserId of the participant who holds the chat. The user type
// is not checked, and the result is null if that participant is not in the list.
UIChatUserInfo* UIChatInfo::GetCustomerInfo() const
{
    return GetChatUserInfoByVid(m_fields.m_customerID);
}

// The chat id is used only when there is no visitor at all. If a visitor is present, its name is
// returned as it is.
QString UIChatInfo::GetDisplayName() const
{
    const UIChatUserInfo* visitor = GetVisitorInfo();
    return visitor ? visitor->GetDisplayName() : m_fields.m_chatId;
}

// The three conditions must hold for the same entry, so a visitor marked as a watcher does not
// count, nor does an agent who is in the chat without the flag.
bool UIChatInfo::IsWatch(const QString& userId) const
{
    for (const UIChatUserInfo* user : m_chatUserList) {
        if (user && user->IsWatcher() && user->UserId() == userId
            && user->UserType() == E_USER_CUSTOMER)
            return true;
    }
    return false;
}
