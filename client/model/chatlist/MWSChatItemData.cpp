/*
 * Fills a chat list row from a plain chat entry, turning the entry's stored time texts into times.
 */
#include "MWSChatItemData.h"

#include "UtilsHelper.h"

namespace {

// An empty text yields the now handed in, so a row missing both its received and active times gets
// two equal ones.
ChatMoment TimeOrNow(const QString& msText, const ChatMoment& now)
{
    return msText.isEmpty() ? now : ChatMoment::FromMSecsText(msText);
}

} // namespace

MWSChatItemData::MWSChatItemData() = default;

MWSChatItemData::~MWSChatItemData() = default;

void MWSChatItemData::CopyFromChatItemData(const MChatItemData& source)
{
    CopyIdentity(source);
    SetNewChat(false);
    m_noReply = false;
    m_createTime = UtilsHelper::MSecsToDateTime(source.GetValueByKey(QStringLiteral("CreateTime")));
    // Read once: each local time read asks the system for its time zone.
    const ChatMoment now = ChatMoment::Now();
    m_received = TimeOrNow(source.GetValueByKey(QStringLiteral("ReceiveMessageTime")), now);
    m_active = TimeOrNow(source.GetValueByKey(QStringLiteral("ActiveTime")), now);
}
