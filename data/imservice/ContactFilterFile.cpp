/*
 * Turns a map of user id to shown or hidden into JSON text and back, and keeps that text in a
 * per-user file. Save and Load find the file through FilePath and convert with ToText and
 * FromText. Save also runs FromText on the old content, to decide whether to set it aside before
 * overwriting it.
 */
#include "ContactFilterFile.h"

#include "JsonHelper.h"
#include "LogHelper.h"
#include "SettingsFileSize.h"
#include "UtilsHelper.h"

#include <QDir>
#include <QFile>

#include <json/value.h>
#include <json/writer.h>

#include <string>

namespace {

const char kFilterFileSource[] = "imservice\\ContactFilterFile";

void LogFilterFileError(int line, const QString& message)
{
    LogHelper::GetInstance()->WriteErrorLog(QLatin1String(kFilterFileSource), line, message);
}

} // namespace

QString ContactFilterFile::FilePath(const QString& userId)
{
    const QString folder = UtilsHelper::GetUserDataDir(userId);
    return QDir::cleanPath(QStringLiteral("%1/%2").arg(folder, QStringLiteral("contactfilter.conf")));
}

QString ContactFilterFile::ToText(const QMap<QString, bool>& filter)
{
    Json::Value root; // null: what an empty map writes
    for (auto it = filter.constBegin(); it != filter.constEnd(); ++it) {
        // Ids go out as UTF-8 with an explicit length, so non-ASCII ids survive; {a1: true}
        // becomes a member "a1" with the text "1".
        const QByteArray name = it.key().toUtf8();
        root[std::string(name.constData(), size_t(name.size()))] = it.value() ? "1" : "0";
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Json::StyledWriter writer;
#pragma GCC diagnostic pop
    const std::string text = writer.write(root);
    return QString::fromUtf8(text.data(), int(text.size()));
}

bool ContactFilterFile::FromText(const QString& text, QMap<QString, bool>& out)
{
    Json::Value root;
    // Null is accepted because ToText writes it for an empty map.
    if (!JsonHelper::Parse(text, root) || !(root.isObject() || root.isNull()))
        return false;
    QMap<QString, QString> members;
    JsonHelper::ToMap(root, members); // arrays, objects and null have no text and are left out
    // Only the text "1" loads as shown; "0" and any other text load as hidden.
    for (auto it = members.constBegin(); it != members.constEnd(); ++it)
        out.insert(it.key(), it.value() == QLatin1String("1"));
    return true;
}

void ContactFilterFile::Load(const QString& userId, QMap<QString, bool>& filter)
{
    const QString path = FilePath(userId);
    if (TvIsOversized(path)) {
        LogFilterFileError(__LINE__, QStringLiteral("联系人过滤文件过大, 已忽略, 下次保存前另存为.bad: %1").arg(path));
        return;
    }
    const QString text = UtilsHelper::ReadFile(path);
    // A blank file leaves here, so it is not logged as unparsable.
    if (text.trimmed().isEmpty())
        return;
    if (!FromText(text, filter))
        LogFilterFileError(__LINE__, QStringLiteral("联系人过滤文件无法解析, 已忽略: %1").arg(path));
}

bool ContactFilterFile::Save(const QString& userId, const QMap<QString, bool>& filter)
{
    const QString path = FilePath(userId);
    const bool oversized = TvIsOversized(path);
    const QString old = oversized ? QString() : UtilsHelper::ReadFile(path);
    // Takes the entries of the trial parse and is thrown away; the caller's filter is not touched.
    QMap<QString, bool> probe;
    if (oversized || (!old.trimmed().isEmpty() && !FromText(old, probe))) {
        // Keep what the agent had, in case it can be mended by hand.
        const QString bad = path + QStringLiteral(".bad");
        // QFile::copy refuses to overwrite, so an earlier .bad file has to go first.
        QFile::remove(bad);
        if (!QFile::copy(path, bad))
            LogFilterFileError(__LINE__, QStringLiteral("无法保留损坏的联系人过滤文件: %1").arg(bad));
    }
    return UtilsHelper::WriteFile(path, ToText(filter));
}
