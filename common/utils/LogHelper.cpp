#include "LogHelper.h"

#include "AppDataRoot.h"
#include "DiskWriteAlarm.h"
#include "LocalClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>

std::atomic<LogHelper*> LogHelper::m_instance{nullptr};

// Deletes the logger when the process ends, so its files are closed cleanly.
struct LogHelperCleanup
{
    ~LogHelperCleanup()
    {
        delete LogHelper::m_instance.exchange(nullptr);
    }
};

namespace {

LogHelperCleanup g_cleanup;

// A type becomes part of a file name: it must not lead out of the log folder.
QString FileNameToken(QString type)
{
    type.replace(QLatin1Char('/'), QLatin1Char('_'));
    type.replace(QLatin1Char('\\'), QLatin1Char('_'));
    type.replace(QChar(0), QLatin1Char('_'));
    return type;
}

} // namespace

LogHelper::LogHelper()
{
    connect(this, &LogHelper::S_MsgLogSend, this, &LogHelper::R_MsgLogHandle);
}

LogHelper::~LogHelper()
{
    QMutexLocker locker(&m_fileLock);
    for (QFile* file : qAsConst(m_files)) {
        file->close();
        delete file;
    }
    m_files.clear();
}

LogHelper* LogHelper::GetInstance()
{
    LogHelper* instance = m_instance.load(std::memory_order_acquire);
    if (instance)
        return instance;
    static QBasicMutex creation;
    QMutexLocker locker(&creation);
    instance = m_instance.load(std::memory_order_acquire);
    if (!instance) {
        instance = new LogHelper;
        // Entries are written by the thread the logger lives in: a worker that
        // asks first and then ends would leave every later entry undelivered.
        if (QCoreApplication* app = QCoreApplication::instance())
            instance->moveToThread(app->thread());
        m_instance.store(instance, std::memory_order_release);
    }
    return instance;
}

void LogHelper::Init(const QString& value)
{
    m_isLog = (value == QLatin1String("1"));
}

bool LogHelper::IsLog() const
{
    return m_isLog;
}

void LogHelper::SetIsLog(bool on)
{
    m_isLog = on;
}

void LogHelper::WriteLog(const QString& fileName, int line, const QString& message)
{
    QMutexLocker locker(&m_writeLock);
    emit S_MsgLogSend(FormatEntry(QStringLiteral("MessageLog"), fileName, line, message), QString());
}

void LogHelper::WriteErrorLog(const QString& fileName, int line, const QString& message)
{
    emit S_MsgLogSend(FormatEntry(QStringLiteral("ErrorLog"), fileName, line, message), QStringLiteral("Error"));
}

void LogHelper::WriteProtocolLog(const QString& fileName, int line, const QString& message, const QString& type)
{
    // An entry the handler would drop is not dressed and masked first: the
    // stand-in writes one for every event.
    if (!m_isLog && type != QLatin1String("Notice"))
        return;
    emit S_MsgLogSend(FormatEntry(QStringLiteral("MessageLog"), fileName, line, message), type);
}

QString LogHelper::MaskSecrets(const QString& text)
{
    // Names that hold a secret: anything with password, pwd or token in it, the "check" digest, and
    // the Chinese words for password. A name must not continue a longer word on its left.
#define TV_SECRET_NAME "(?:[A-Za-z0-9_]*(?:password|passwd|pwd|token)[A-Za-z0-9_]*|check|密码|口令)"
#define TV_NAME_START "(?<![A-Za-z0-9_])"
    static const QRegularExpression jsonMember(
        QStringLiteral("(\"" TV_SECRET_NAME "\"\\s*:\\s*\")(?:[^\"\\\\]|\\\\.)*(\")"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression xmlElement(
        QStringLiteral("(<(" TV_SECRET_NAME ")(?:\\s[^>]*)?>)[^<]*(</\\2\\s*>)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression assignment(
        QStringLiteral("(" TV_NAME_START TV_SECRET_NAME "\\s*=\\s*)[^&\\s\"'<>;,]+"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression colon(
        QStringLiteral("(" TV_NAME_START TV_SECRET_NAME "\\s*[:\uFF1A]\\s*)(?![\\s\"])[^\\s,;&\"'<>]+"),
        QRegularExpression::CaseInsensitiveOption);
#undef TV_NAME_START
#undef TV_SECRET_NAME

    QString masked = text;
    masked.replace(jsonMember, QStringLiteral("\\1***\\2"));
    masked.replace(xmlElement, QStringLiteral("\\1***\\3"));
    masked.replace(assignment, QStringLiteral("\\1***"));
    masked.replace(colon, QStringLiteral("\\1***"));
    return masked;
}

QString LogHelper::FormatEntry(const QString& heading, const QString& fileName, int line, const QString& message)
{
    const QString time = LocalClock::NowText(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz"));
    // One multi-argument fill: a place marker inside the message stays as it is.
    return QStringLiteral("\n****time****：%1\n****fileName****: %2\n****Line****:%3\n****%4****:\n%5")
        .arg(time, fileName, QString::number(line), heading, MaskSecrets(message));
}

void LogHelper::RollOver(const QString& path)
{
    // Renames are immediate here, so no pauses are needed between the steps.
    const QString name2 = path + QStringLiteral(".2");
    const QString name1 = path + QStringLiteral(".1");
    if (QFile::exists(name2))
        QFile::remove(name2);
    if (QFile::exists(name1))
        QFile::rename(name1, name2);
    if (QFile::exists(path))
        QFile::rename(path, name1);
}

QFile* LogHelper::OpenLogFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && info.size() > kRollOverSize)
        RollOver(path);
    auto* file = new QFile(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        DiskWriteAlarm::GetInstance()->Report(path, file->errorString());
        delete file;
        return nullptr;
    }
    // The records hold chats and visitors' details: the agent's modes, as its other data has.
    TvOwnerOnlyFile(path);
    m_files.insert(path, file);
    return file;
}

void LogHelper::R_MsgLogHandle(QString msgLog, QString type)
{
    // "Log_Notice.log" is written with logging off too: the few records the
    // agent must be able to find afterwards (a damaged settings file replaced by defaults).
    if (!m_isLog && type != QLatin1String("Notice"))
        return;
    QMutexLocker locker(&m_fileLock);
    const QString folder = TvAppDataRoot() + QStringLiteral("/Log");
    const QString path = QStringLiteral("%1/Log_%2.log").arg(folder, FileNameToken(type));
    DiskWriteAlarm* alarm = DiskWriteAlarm::GetInstance();
    QString full;
    if (alarm->Refuses(path, &full)) {
        alarm->Report(path, full);
        return;
    }
    QFile* file = m_files.value(path);
    if (!file) {
        TvOwnerOnlyFolder(folder);
        file = OpenLogFile(path);
    }
    if (!file)
        return;
    const QByteArray entry = msgLog.toUtf8() + '\n';
    // A full disk takes nothing: the agent is told once, not at every entry.
    if (file->write(entry) != entry.size() || !file->flush())
        alarm->Report(path, file->errorString());
}
