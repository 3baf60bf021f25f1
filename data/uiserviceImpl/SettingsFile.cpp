#include "SettingsFile.h"

#include "AppDataRoot.h"
#include "JsonHelper.h"
#include "LogHelper.h"
#include "SettingsFileSignal.h"
#include "UtilsHelper.h"

#include <QFile>
#include <QFileInfo>

#include <json/writer.h>

namespace {

const QFile::Permissions kOwnerFile = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

SettingsFile::SettingsFile(const char* sourceName, qint64 maxBytes)
    : m_sourceName(sourceName)
    , m_maxBytes(maxBytes)
{
}

bool SettingsFile::Read(const QString& path, Json::Value& root)
{
    root = Json::Value();
    const QFileInfo info(path);
    if (info.exists() && !info.isReadable()) {
        MarkBroken(path, QStringLiteral("无法读取"));
        return false;
    }
    if (info.exists() && info.size() > m_maxBytes) {
        MarkBroken(path, QStringLiteral("文件过大, %1字节, 最多%2字节").arg(info.size()).arg(m_maxBytes));
        return false;
    }
    const QString text = UtilsHelper::ReadFile(path);
    if (text.trimmed().isEmpty())
        return false;
    if (!JsonHelper::Parse(text, root)) {
        root = Json::Value();
        MarkBroken(path, QStringLiteral("内容不是JSON"));
        return false;
    }
    return true;
}

bool SettingsFile::ReadObject(const QString& path, Json::Value& root)
{
    if (!Read(path, root))
        return false;
    if (!root.isObject()) {
        MarkBroken(path, QStringLiteral("内容不是JSON对象"));
        root = Json::Value();
        return false;
    }
    return true;
}

bool SettingsFile::ReadArray(const QString& path, Json::Value& root)
{
    if (!Read(path, root))
        return false;
    if (!root.isArray() && !root.isNull()) {
        MarkBroken(path, QStringLiteral("内容不是JSON数组"));
        root = Json::Value();
        return false;
    }
    return true;
}

bool SettingsFile::Write(const QString& path, const Json::Value& root, Access access)
{
    // Kept as bytes: the styled layout is ASCII only (everything else is
    // escaped), so the text's UTF-8 is the writer's own output.
    const std::string text = StyledBytes(root);
    if (qint64(text.size()) > m_maxBytes)
        return TooLarge(path);
    // Nothing is written that the next start would refuse to read.
    if (!BytesReadBack(text)) {
        Log(__LINE__, QStringLiteral("配置文件写出后无法读回, 不写入, 原文件保留: %1").arg(path));
        return false;
    }
    return Replace(path, QByteArray::fromRawData(text.data(), int(text.size())), access);
}

bool SettingsFile::WriteStyled(const QString& path, const QByteArray& text, Access access)
{
    if (text.isEmpty() || qint64(text.size()) > m_maxBytes)
        return TooLarge(path);
    return Replace(path, text, access);
}

bool SettingsFile::TooLarge(const QString& path) const
{
    // The next start would refuse to read it.
    Log(__LINE__, QStringLiteral("配置文件超过%1字节, 不写入, 原文件保留: %2").arg(m_maxBytes).arg(path));
    return false;
}

bool SettingsFile::Replace(const QString& path, const QByteArray& text, Access access)
{
    if (IsBroken(path)) {
        if (!KeepAside(path))
            return false; // never write over content that could not be kept
        Mended(path);
    }
    if (access == OwnerOnly && !QFileInfo::exists(path)) {
        // Create the file owner-only before anything is written into it; the
        // atomic replacement keeps the permissions of the file it replaces.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.close();
        QFile::setPermissions(path, kOwnerFile);
    }
    const bool written = UtilsHelper::WriteFileBytes(path, text);
    if (access == OwnerOnly && QFileInfo::exists(path))
        QFile::setPermissions(path, kOwnerFile);
    return written;
}

QString SettingsFile::StyledText(const Json::Value& root)
{
    return QString::fromStdString(StyledBytes(root));
}

std::string SettingsFile::StyledBytes(const Json::Value& root)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Json::StyledWriter writer;
#pragma GCC diagnostic pop
    return writer.write(root);
}

bool SettingsFile::ReadsBack(const QString& text)
{
    return BytesReadBack(text.toStdString());
}

bool SettingsFile::BytesReadBack(const std::string& text)
{
    // The text the reader makes of it again: types the writer does not tell
    // apart (a small unsigned and a signed number) compare alike.
    Json::Value read;
    const QByteArray bytes = QByteArray::fromRawData(text.data(), int(text.size()));
    return JsonHelper::ParseBytes(bytes, read) && StyledBytes(read) == text;
}

QString SettingsFile::OwnerOnlyFolder(const QString& folder)
{
    return TvOwnerOnlyFolder(folder);
}

bool SettingsFile::IsBroken(const QString& path)
{
    QMutexLocker locker(&m_brokenLock);
    return m_broken.contains(path);
}

void SettingsFile::Mended(const QString& path)
{
    QMutexLocker locker(&m_brokenLock);
    m_broken.remove(path);
}

void SettingsFile::MarkBroken(const QString& path, const QString& why)
{
    {
        QMutexLocker locker(&m_brokenLock);
        m_broken.insert(path);
    }
    const QString text = QStringLiteral("配置文件无法使用(%1), 使用默认值, 下次保存前另存为.bad: %2").arg(why, path);
    Log(__LINE__, text);
    // Also with logging off, and the agent is told.
    LogHelper::GetInstance()->WriteProtocolLog(QLatin1String(m_sourceName), __LINE__, text, QStringLiteral("Notice"));
    SettingsFileSignal::GetInstance()->Damaged(path);
}

bool SettingsFile::KeepAside(const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    const QString bad = path + QStringLiteral(".bad");
    QFile::remove(bad);
    if (QFile::rename(path, bad))
        return true;
    Log(__LINE__, QStringLiteral("无法另存损坏的配置文件, 不写入: %1").arg(path));
    return false;
}

void SettingsFile::Log(int line, const QString& message) const
{
    LogHelper::GetInstance()->WriteErrorLog(QLatin1String(m_sourceName), line, message);
}
