#include "PasswordStore.h"

#include "DataSink.h"
#include "Scenario.h"

#include "AppDataRoot.h"
#include "LogHelper.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>

namespace {

const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

QByteArray Digest(const QByteArray& salt, const QString& password)
{
    return QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256).toHex();
}

QByteArray NewSalt()
{
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    return salt.toHex();
}

void Report(const QString& text)
{
    DataSink::GetInstance()->WriteProtocolLog(text);
    LogHelper::GetInstance()->WriteErrorLog(QStringLiteral("tvproto/PasswordStore"), __LINE__, text);
}

// A file that cannot be read counts as empty; it is replaced at the next change.
QJsonObject ReadEntries()
{
    QFile file(PasswordStore::FilePath());
    if (!file.exists())
        return QJsonObject();
    if (!file.open(QIODevice::ReadOnly)) {
        Report(QStringLiteral("changed passwords not readable: %1").arg(file.errorString()));
        return QJsonObject();
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        Report(QStringLiteral("changed passwords file is not a JSON object; scenario passwords apply"));
        return QJsonObject();
    }
    return document.object();
}

bool WriteEntries(const QJsonObject& entries)
{
    const QString path = PasswordStore::FilePath();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Report(QStringLiteral("changed password not saved: %1").arg(file.errorString()));
        return false;
    }
    file.setPermissions(kOwnerOnly);
    file.write(QJsonDocument(entries).toJson());
    if (!file.commit()) {
        Report(QStringLiteral("changed password not saved: %1").arg(file.errorString()));
        return false;
    }
    QFile::setPermissions(path, kOwnerOnly);
    return true;
}

} // namespace

PasswordStore* PasswordStore::GetInstance()
{
    static PasswordStore* instance = new PasswordStore();
    return instance;
}

QString PasswordStore::FilePath()
{
    return TvAppDataRoot() + QStringLiteral("/tvproto-passwords.json");
}

bool PasswordStore::Matches(const ScenarioAccount& account, const QString& password) const
{
    const QJsonObject entry = ReadEntries().value(account.id).toObject();
    if (entry.isEmpty())
        return account.password == password;
    const QByteArray salt = entry.value(QStringLiteral("salt")).toString().toLatin1();
    const QByteArray digest = entry.value(QStringLiteral("digest")).toString().toLatin1();
    return !salt.isEmpty() && Digest(salt, password) == digest;
}

bool PasswordStore::Change(const ScenarioAccount& account, const QString& newPassword)
{
    QJsonObject entries = ReadEntries();
    const QByteArray salt = NewSalt();
    QJsonObject entry;
    entry.insert(QStringLiteral("salt"), QString::fromLatin1(salt));
    entry.insert(QStringLiteral("digest"), QString::fromLatin1(Digest(salt, newPassword)));
    entries.insert(account.id, entry);
    return WriteEntries(entries);
}
