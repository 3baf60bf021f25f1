#include "MWSChatItemData.h"

#include "UtilsHelper.h"

namespace {

QDateTime TimeOrNow(const QString& msText)
{
    return msText.isEmpty() ? QDateTime::currentDateTime() : UtilsHelper::MSecsToDateTime(msText);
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
    m_receiveMessageTime = TimeOrNow(source.GetValueByKey(QStringLiteral("ReceiveMessageTime")));
    m_activeTime = TimeOrNow(source.GetValueByKey(QStringLiteral("ActiveTime")));
}
