#include "LogHelper.h"

#include "AppDataRoot.h"
#include "LogMask.h"
#include "ThreadHandleQueue.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace Corvane {

namespace {
// A record holds a few names and a message's head (each cut on its own
// before it is formatted); what is beyond this is cut all the same.
constexpr int kMaxRecordChars = 4 * LogMask::kMaxChars;
// The switch holds one character; a file far larger is no switch.
constexpr qint64 kMaxSwitchBytes = 4096;
} // namespace

LogHelper* LogHelper::GetInstance()
{
    static LogHelper* instance = [] {
        auto* helper = new LogHelper;
        helper->Init();
        return helper;
    }();
    return instance;
}

void LogHelper::Init()
{
    QDir().mkpath(SwitchDir());
    m_on = false;
    QFile file(SwitchFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // As a person writes it: the line end an editor adds, blanks around the
    // "1" and an editor's byte-order mark do not count.
    QString text = QString::fromUtf8(file.read(kMaxSwitchBytes)).trimmed();
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1).trimmed();
    m_on = text == QLatin1String("1");
    // A switch that says neither on nor off is worth a word.
    if (!m_on && text != QLatin1String("0")) {
        WriteStandardError(__FILE__, __LINE__,
            QStringLiteral("LogHelper::Init the switch file %1 holds \"%2\", neither \"1\" (on) nor \"0\" (off): the log stays off")
                .arg(SwitchFilePath(), text.left(40)));
    }
}

QString LogHelper::GetAppDataDir()
{
    return TvAppDataRoot();
}

QString LogHelper::SwitchDir()
{
    return GetAppDataDir() + QStringLiteral("/corvane");
}

QString LogHelper::SwitchFilePath()
{
    return SwitchDir() + QStringLiteral("/Logconfig.log");
}

QString LogHelper::LogDir()
{
    return GetAppDataDir() + QStringLiteral("/CVLog");
}

void LogHelper::WriteLog(const QString& fileName, int line, const QString& message)
{
    Queue(QStringLiteral("WriteLog"), QStringLiteral("MessageLog"), fileName, line, message, QStringLiteral("info"));
}

void LogHelper::WriteProtocolLog(const QString& fileName, int line, const QString& message, const QString& type)
{
    Queue(QStringLiteral("WriteProtocolLog"), QStringLiteral("MessageLog"), fileName, line, message, type);
}

void LogHelper::WriteErrorLog(const QString& fileName, int line, const QString& message)
{
    if (!m_on)
        WriteStandardError(fileName, line, message);
    Queue(QStringLiteral("WriteErrorLog"), QStringLiteral("ErrorLog"), fileName, line, message, QStringLiteral("error"));
}

void LogHelper::WriteStandardError(const QString& fileName, int line, const QString& message)
{
    // One line each, and short: a child's flood must not become Corvane's.
    constexpr int kMaxChars = 1000;
    QString text = LogMask::MaskHead(message).simplified();
    if (text.size() > kMaxChars)
        text = text.left(kMaxChars) + QStringLiteral("...");
    const QByteArray record = QStringLiteral("Corvane error (%1:%2): %3\n")
                                  .arg(QFileInfo(fileName).fileName())
                                  .arg(line)
                                  .arg(text)
                                  .toUtf8();
    std::fwrite(record.constData(), 1, size_t(record.size()), stderr);
    std::fflush(stderr);
}

bool LogHelper::Flush(int timeoutMs)
{
    if (!m_on)
        return true;
    return ThreadHandleQueue::GetInstance()->WaitUntilDrained(timeoutMs);
}

void LogHelper::Queue(const QString& kind, const QString& heading, const QString& fileName, int line,
                      const QString& message, const QString& type)
{
    if (!m_on)
        return;
    const QString text = QStringLiteral("\r\n****time****\uFF1A") + QDateTime::currentDateTime().toString(Qt::TextDate)
                         + QStringLiteral("\r\n****fileName****: ") + QFileInfo(fileName).fileName()
                         + QStringLiteral("\r\n****Line****:") + QString::number(line) + QStringLiteral("\r\n****")
                         + heading + QStringLiteral("****:\r\n") + LogMask::MaskHead(message, kMaxRecordChars);
    HandleData data;
    data.SetKind(kind);
    data.SetText(text);
    data.SetParameter(QStringLiteral("type"), type);
    ThreadHandleQueue::GetInstance()->Enqueue(data);
}

} // namespace Corvane
