/*
 * Keeps a chat's participants as owned copies keyed by user id and derives most of the chat's
 * details from them. Agent ids come from FirstAgent, visitor details from GetVisitorInfo or
 * FirstVisitorOtherInfos, and each of these scans m_userList anew on every call. QMap iterates in
 * key order, so "first" means the lowest id in text order, not the earliest added. The text
 * getters give empty text when nobody fits.
 */
#include "ChatInfo.h"

#include "RecordOwnership.h"
#include "RecordText.h"

using namespace RecordOwnership;

namespace {

// Files the copies under each record's own id, not under the source's key, and drops null entries.
// If keys "a" and "b" both lead to records with id "x", the result is one copy, of the record
// under "b", filed under "x".
QMap<QString, ContactInfo*> CopyParticipants(const QMap<QString, ContactInfo*>& source)
{
    // Two source entries can carry the same id (or be one record): the last
    // of them is copied, once.
    QMap<QString, const ContactInfo*> last;
    for (const ContactInfo* user : source) {
        if (user)
            last.insert(user->GetUserId(), user);
    }
    // Allocation waits until the duplicates are gone, since inserting over an existing key would
    // lose the pointer held there.
    QMap<QString, ContactInfo*> copies;
    for (auto it = last.cbegin(); it != last.cend(); ++it)
        copies.insert(it.key(), new ContactInfo(*it.value()));
    return copies;
}

// The user must not be null; the result is null when the other infos or their map are absent.
const CommInfo* OtherInfosMap(const ContactInfo* user)
{
    const ContactOtherInfos* other = user->GetOtherInfos();
    return other ? other->GetAttrInfo() : nullptr;
}

} // namespace

ChatInfo::ChatInfo(const ChatInfo& other)
    : m_attrInfo(other.m_attrInfo)
    , m_userList(CopyParticipants(other.m_userList))
{
}

ChatInfo& ChatInfo::operator=(const ChatInfo& other)
{
    // Assigning a chat to itself must change nothing: without this check it would forget the
    // watching administrators and delete participants that callers still point to.
    if (this != &other) {
        m_attrInfo = other.m_attrInfo;
        QMap<QString, ContactInfo*> users = CopyParticipants(other.m_userList);
        // The new copies exist before the old participants are deleted, and the next line replaces
        // the old pointers.
        DeleteAll(m_userList);
        m_userList = users;
        m_watchAdminUsers.clear();
    }
    return *this;
}

ChatInfo::~ChatInfo()
{
    DeleteAll(m_userList);
}

void ChatInfo::SetAttrInfo(const CommInfo& info)
{
    m_attrInfo.Assign(info);
}

void ChatInfo::AddUserInfo(const ContactInfo& user)
{
    const QString id = user.GetUserId();
    // Unlike operator[], value() gives null for an unknown id without adding an entry.
    ContactInfo* held = m_userList.value(id);
    if (held) {
        // Overwritten in place: a pointer taken from GetUserList stays valid.
        *held = user;
    } else {
        auto* copy = new ContactInfo(user);
        m_userList.insert(id, copy);
    }
}

QString ChatInfo::GetChatId() const
{
    return m_attrInfo ? m_attrInfo->GetValueByKey(QStringLiteral("chatId")) : QString();
}

// Ids compare as text: of agents "7" and "12", "12" is returned, or "7" if "12" merely watches.
ContactInfo* ChatInfo::FirstAgent() const
{
    for (ContactInfo* user : m_userList) {
        if (user && user->GetUserType() == E_USER_CUSTOMER && !user->IsWatcher())
            return user;
    }
    return nullptr;
}

ContactInfo* ChatInfo::GetVisitorInfo() const
{
    for (ContactInfo* user : m_userList) {
        if (user && user->GetUserType() == E_USER_VISITOR)
            return user;
    }
    return nullptr;
}

// May settle on another visitor than GetVisitorInfo: if "v1" has no such map and "v2" has one,
// GetChatUrl reads from "v2" while GetViewId gives "v1".
const CommInfo* ChatInfo::FirstVisitorOtherInfos() const
{
    for (const ContactInfo* user : m_userList) {
        if (!user || user->GetUserType() != E_USER_VISITOR)
            continue;
        // The first map found ends the search, even if it lacks the key the caller wants.
        if (const CommInfo* other = OtherInfosMap(user))
            return other;
    }
    return nullptr;
}

// Empty when the chat has no agent or when all its agents merely watch.
QString ChatInfo::GetCustomerId() const
{
    const ContactInfo* agent = FirstAgent();
    return agent ? agent->GetUserId() : QString();
}

QString ChatInfo::GetCustomerViewUserid() const
{
    const ContactInfo* agent = FirstAgent();
    return agent ? agent->GetViewUserId() : QString();
}

QString ChatInfo::GetViewId() const
{
    const ContactInfo* visitor = GetVisitorInfo();
    return visitor ? visitor->GetUserId() : QString();
}

QString ChatInfo::GetChatUrl() const
{
    const CommInfo* other = FirstVisitorOtherInfos();
    return other ? other->GetValueByKey(QStringLiteral("chat_url")) : QString();
}

QString ChatInfo::GetVisitorLocation() const
{
    const CommInfo* other = FirstVisitorOtherInfos();
    if (!other)
        return QString();
    return RecordText::LocationText(other->GetValueByKey(QStringLiteral("visitor_location_country")),
                                    other->GetValueByKey(QStringLiteral("visitor_location_province")),
                                    other->GetValueByKey(QStringLiteral("visitor_location_city")),
                                    other->GetValueByKey(QStringLiteral("visitor_ip")));
}

QString ChatInfo::GetDisplayName() const
{
    const ContactInfo* visitor = GetVisitorInfo();
    return visitor ? visitor->GetDisplayName() : QString();
}

QString ChatInfo::GetChatType() const
{
    // Only the first visitor counts here, unlike GetChatUrl.
    const ContactInfo* visitor = GetVisitorInfo();
    const CommInfo* other = visitor ? OtherInfosMap(visitor) : nullptr;
    return other ? other->GetValueByKey(QStringLiteral("chat_type")) : QString();
}

// Compares the records' own ids instead of looking up the key, so the record decides where the two
// differ.
bool ChatInfo::IsWatch(QString id) const
{
    for (const ContactInfo* user : m_userList) {
        if (user && user->GetUserId() == id && user->GetUserType() == E_USER_CUSTOMER
            && user->IsWatcher())
            return true;
    }
    return false;
}

// Kept apart from the participants: IsWatch does not consult this list. An id added twice is held
// twice.
void ChatInfo::AddWatchAdminUser(const QString& id)
{
    m_watchAdminUsers.append(id);
}

bool ChatInfo::IsWatchAdminUser(const QString& id) const
{
    return m_watchAdminUsers.contains(id);
}
