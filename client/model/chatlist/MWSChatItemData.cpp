#include "MWSChatItemData.h"

#include "UtilsHelper.h"

namespace {

QDateTime TimeOrNow(const QString& msText, const QDateTime& now)
{
    return msText.isEmpty() ? now : UtilsHelper::MSecsToDateTime(msText);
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
    const QDateTime now = QDateTime::currentDateTime();
    m_receiveMessageTime = TimeOrNow(source.GetValueByKey(QStringLiteral("ReceiveMessageTime")), now);
    m_activeTime = TimeOrNow(source.GetValueByKey(QStringLiteral("ActiveTime")), now);
}
