#include "PasswordStore.h"

#include "DataSink.h"
#include "Scenario.h"

#include "AppDataRoot.h"
#include "LogHelper.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPasswordDigestor>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>

namespace {

const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// Slow on purpose: a copied file must not give the password away to a
// search through likely ones.
constexpr int kRounds = 200000;
constexpr int kKeyBytes = 32;
// Beyond this a login would hang: such a count is a damaged entry.
constexpr int kMostRounds = 10 * kRounds;

QByteArray Derived(const QByteArray& salt, const QString& password, int rounds)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, rounds, kKeyBytes)
        .toHex();
}

// The entries written before the slow derivation: one salted hash. Read only
// to let their owner in once, and then replaced.
QByteArray OldDigest(const QByteArray& salt, const QString& password)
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

// False for a file that cannot be read or holds no object: it is damaged,
// kept as it is (a copy beside it as ".bad") and no password is taken from
// the scenario in its place, as a damaged account store refuses logins.
bool ReadEntries(QJsonObject* entries)
{
    *entries = QJsonObject();
    const QString path = PasswordStore::FilePath();
    QFile file(path);
    if (!file.exists())
        return true;
    QString why;
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
    } else {
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        if (document.isObject()) {
            *entries = document.object();
            return true;
        }
        why = QStringLiteral("not a JSON object");
    }
    const QString bad = path + QStringLiteral(".bad");
    if (!QFile::exists(bad) && QFile::copy(path, bad))
        QFile::setPermissions(bad, kOwnerOnly);
    Report(QStringLiteral("changed passwords file damaged (%1), kept as it is and beside it as %2; "
                          "no login or change until it is mended").arg(why, bad));
    return false;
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

QJsonObject PasswordStore::NewEntry(const QString& password)
{
    const QByteArray salt = NewSalt();
    QJsonObject entry;
    entry.insert(QStringLiteral("salt"), QString::fromLatin1(salt));
    entry.insert(QStringLiteral("rounds"), kRounds);
    entry.insert(QStringLiteral("digest"), QString::fromLatin1(Derived(salt, password, kRounds)));
    return entry;
}

bool PasswordStore::Matches(const ScenarioAccount& account, const QString& password)
{
    QJsonObject entries;
    if (!ReadEntries(&entries))
        return false;
    if (!entries.contains(account.id))
        return account.password == password;
    const QJsonObject entry = entries.value(account.id).toObject();
    const QByteArray salt = entry.value(QStringLiteral("salt")).toString().toLatin1();
    const QByteArray digest = entry.value(QStringLiteral("digest")).toString().toLatin1();
    if (salt.isEmpty() || digest.isEmpty()) {
        Report(QStringLiteral("changed password entry of %1 damaged; login refused").arg(account.id));
        return false;
    }
    const QJsonValue rounds = entry.value(QStringLiteral("rounds"));
    if (rounds.isUndefined()) {
        if (OldDigest(salt, password) != digest)
            return false;
        // The login goes on even when the upgrade cannot be written; it is tried again next time.
        entries.insert(account.id, NewEntry(password));
        if (WriteEntries(entries))
            DataSink::GetInstance()->WriteProtocolLog(
                QStringLiteral("changed password of %1 kept by the slow derivation now").arg(account.id));
        return true;
    }
    const int count = rounds.toInt(0);
    if (count < 1 || count > kMostRounds) {
        Report(QStringLiteral("changed password entry of %1 damaged; login refused").arg(account.id));
        return false;
    }
    return Derived(salt, password, count) == digest;
}

bool PasswordStore::Change(const ScenarioAccount& account, const QString& newPassword)
{
    // The other accounts' entries stay as they are, whatever they hold.
    QJsonObject entries;
    if (!ReadEntries(&entries))
        return false;
    entries.insert(account.id, NewEntry(newPassword));
    return WriteEntries(entries);
}
