#include "DataSink.h"

#include "LogHelper.h"
#include "UIUserInfo.h"

#include <QLoggingCategory>

namespace {
// Quiet unless QT_LOGGING_RULES asks: the client's output goes to the supervisor.
Q_LOGGING_CATEGORY(lcProtocol, "tvproto.protocol", QtWarningMsg)
}

DataSink* DataSink::GetInstance()
{
    static DataSink* instance = new DataSink();
    return instance;
}

void DataSink::SaveLocalSetting(const QString& userName)
{
    WriteProtocolLog(QStringLiteral("login account %1").arg(userName));
}

void DataSink::SetCurrentUser(const UIUserInfo& user)
{
    WriteProtocolLog(QStringLiteral("current user %1").arg(user.UserId()));
}

void DataSink::InitPersonalConfig(const QString& userId)
{
    Q_UNUSED(userId)
}

void DataSink::LoadServerSettings(const CommInfo& companyConfig, const QStringList& permissions)
{
    WriteProtocolLog(QStringLiteral("company configuration: %1 keys, %2 permissions")
                         .arg(companyConfig.GetInfoSize())
                         .arg(permissions.size()));
}

void DataSink::LoadCommonWords(const QString& userId)
{
    Q_UNUSED(userId)
}

void DataSink::FillColleagues(const QList<CommInfo>& colleagues)
{
    WriteProtocolLog(QStringLiteral("colleagues: %1").arg(colleagues.size()));
}

void DataSink::FillSites(const QList<CommInfo>& sites)
{
    WriteProtocolLog(QStringLiteral("sites: %1").arg(sites.size()));
}

void DataSink::FillVisitorColumns() {}

void DataSink::FillWaitQueue() {}

void DataSink::FillCurrentChats() {}

void DataSink::AddVisitor(const CommInfo& visitor)
{
    WriteProtocolLog(QStringLiteral("visitor arrives %1").arg(visitor.GetValueByKey(QStringLiteral("vid"))));
}

void DataSink::RemoveVisitor(const QString& vid)
{
    WriteProtocolLog(QStringLiteral("visitor leaves %1").arg(vid));
}

void DataSink::AddChat(const CommInfo& chat)
{
    WriteProtocolLog(QStringLiteral("chat opens %1").arg(chat.GetValueByKey(QStringLiteral("chatId"))));
}

void DataSink::RemoveChat(const QString& chatId)
{
    WriteProtocolLog(QStringLiteral("chat ends %1").arg(chatId));
}

void DataSink::AddWaitQueueEntry(const CommInfo& entry)
{
    WriteProtocolLog(QStringLiteral("queue entry %1").arg(entry.GetValueByKey(QStringLiteral("vid"))));
}

void DataSink::RemoveWaitQueueEntry(const QString& vid)
{
    WriteProtocolLog(QStringLiteral("queue entry leaves %1").arg(vid));
}

void DataSink::DoGetSettingFinished(const QString& code, const QString& reason, const QString& body)
{
    Q_UNUSED(body)
    WriteProtocolLog(QStringLiteral("settings answer %1 %2").arg(code, reason));
}

void DataSink::WriteProtocolLog(const QString& line)
{
    qCInfo(lcProtocol).noquote() << line;
    // Written only while the system setting "islog" has switched the log on.
    LogHelper::GetInstance()->WriteProtocolLog(QStringLiteral("tvproto"), __LINE__, line, QStringLiteral("Protocol"));
}
