#include "PasswordStore.h"

#include "DataSink.h"
#include "PasswordDerivation.h"
#include "Scenario.h"

#include "AppDataRoot.h"
#include "LogHelper.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QThreadPool>

#include <atomic>
#include <cmath>

namespace {

const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// Slow on purpose: a copied file must not give the password away to a
// search through likely ones.
class Pbkdf2Derivation final : public PasswordDerivation
{
public:
    int Rounds() const override { return 200000; }
    QByteArray Key(const QByteArray& salt, const QString& password, int rounds) const override
    {
        constexpr int kKeyBytes = 32;
        return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, rounds,
                                                  kKeyBytes)
            .toHex();
    }
};

const PasswordDerivation& OwnDerivation()
{
    static const Pbkdf2Derivation own;
    return own;
}

std::atomic<const PasswordDerivation*> g_derivation{nullptr};

const PasswordDerivation& Derivation()
{
    const PasswordDerivation* derivation = g_derivation.load(std::memory_order_acquire);
    return derivation ? *derivation : OwnDerivation();
}

QByteArray Derived(const QByteArray& salt, const QString& password, int rounds)
{
    return Derivation().Key(salt, password, rounds);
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

// A stored value for a log line, as the file holds it.
QString Claimed(const QJsonValue& value)
{
    const double number = value.toDouble();
    if (value.isDouble() && std::floor(number) == number && std::fabs(number) < 1e18)
        return QString::number(qint64(number));
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// What the file holds for an account, read on the asking thread.
struct Stored
{
    enum Kind { Refused, Plain, Fast, Slow } kind = Refused;
    QString accountId;
    // The scenario's password, for an account without an entry.
    QString plain;
    QJsonObject entry;
    QByteArray salt;
    QByteArray digest;
    int rounds = 0;
};

Stored ReadStored(const ScenarioAccount& account)
{
    Stored stored;
    stored.accountId = account.id;
    QJsonObject entries;
    if (!ReadEntries(&entries))
        return stored;
    if (!entries.contains(account.id)) {
        stored.kind = Stored::Plain;
        stored.plain = account.password;
        return stored;
    }
    stored.entry = entries.value(account.id).toObject();
    stored.salt = stored.entry.value(QStringLiteral("salt")).toString().toLatin1();
    stored.digest = stored.entry.value(QStringLiteral("digest")).toString().toLatin1();
    if (stored.salt.isEmpty() || stored.digest.isEmpty()) {
        Report(QStringLiteral("changed password entry of %1 damaged; login refused").arg(account.id));
        return stored;
    }
    const QJsonValue rounds = stored.entry.value(QStringLiteral("rounds"));
    if (rounds.isUndefined()) {
        stored.kind = Stored::Fast;
        return stored;
    }
    stored.rounds = rounds.toInt(0);
    // More rounds than this store writes is no entry of its own: a damaged
    // or planted one, which would hold every login for seconds.
    if (stored.rounds < 1 || stored.rounds > PasswordStore::Rounds()) {
        Report(QStringLiteral("changed password entry of %1 claims %2 rounds, not 1 to %3 as this store writes; "
                              "login refused")
                   .arg(account.id, Claimed(rounds))
                   .arg(PasswordStore::Rounds()));
        return stored;
    }
    stored.kind = Stored::Slow;
    return stored;
}

// On the worker: whether the password matches what was stored.
bool Verify(const Stored& stored, const QString& password)
{
    switch (stored.kind) {
    case Stored::Plain:
        return stored.plain == password;
    case Stored::Fast:
        return OldDigest(stored.salt, password) == stored.digest;
    case Stored::Slow:
        return Derived(stored.salt, password, stored.rounds) == stored.digest;
    case Stored::Refused:
        break;
    }
    return false;
}

// Puts the entry in place of the account's in the file; false when it could not be written.
bool Keep(const QString& accountId, const QJsonObject& entry)
{
    // The other accounts' entries stay as they are, whatever they hold.
    QJsonObject entries;
    if (!ReadEntries(&entries))
        return false;
    entries.insert(accountId, entry);
    return WriteEntries(entries);
}

// A fast entry found right is written again in the slow kind.
void Upgrade(const Stored& checked, const QJsonObject& entry)
{
    // Unless the entry changed meanwhile. The login goes on even when the
    // upgrade cannot be written; it is tried again next time.
    QJsonObject entries;
    if (!ReadEntries(&entries) || entries.value(checked.accountId).toObject() != checked.entry)
        return;
    if (Keep(checked.accountId, entry))
        DataSink::GetInstance()->WriteProtocolLog(
            QStringLiteral("changed password of %1 kept by the slow derivation now").arg(checked.accountId));
}

} // namespace

PasswordStore::PasswordStore()
    : m_worker(new QThreadPool)
{
    // One after another: answers come in the order asked.
    m_worker->setMaxThreadCount(1);
}

PasswordStore* PasswordStore::GetInstance()
{
    static PasswordStore* instance = new PasswordStore();
    return instance;
}

QString PasswordStore::FilePath()
{
    return TvAppDataRoot() + QStringLiteral("/tvproto-passwords.json");
}

const PasswordDerivation* PasswordStore::SetDerivation(const PasswordDerivation* derivation)
{
    const PasswordDerivation* before = g_derivation.exchange(derivation, std::memory_order_acq_rel);
    return before ? before : &OwnDerivation();
}

int PasswordStore::Rounds()
{
    return Derivation().Rounds();
}

QJsonObject PasswordStore::NewEntry(const QString& password)
{
    const QByteArray salt = NewSalt();
    const PasswordDerivation& derivation = Derivation();
    const int rounds = derivation.Rounds();
    QJsonObject entry;
    entry.insert(QStringLiteral("salt"), QString::fromLatin1(salt));
    entry.insert(QStringLiteral("rounds"), rounds);
    entry.insert(QStringLiteral("digest"), QString::fromLatin1(derivation.Key(salt, password, rounds)));
    return entry;
}

void PasswordStore::Check(const ScenarioAccount& account, const QString& password, QObject* context,
                          std::function<void(bool)> done)
{
    const Stored stored = ReadStored(account);
    m_worker->start([stored, password, context, done]() {
        const bool right = Verify(stored, password);
        // An entry of the older kind is written anew for its owner.
        const QJsonObject upgraded = right && stored.kind == Stored::Fast ? NewEntry(password) : QJsonObject();
        QMetaObject::invokeMethod(context, [stored, right, upgraded, done]() {
            if (!upgraded.isEmpty())
                Upgrade(stored, upgraded);
            done(right);
        }, Qt::QueuedConnection);
    });
}

void PasswordStore::Change(const ScenarioAccount& account, const QString& oldPassword, const QString& newPassword,
                           QObject* context, std::function<void(ChangeOutcome)> done)
{
    const Stored stored = ReadStored(account);
    m_worker->start([stored, oldPassword, newPassword, context, done]() {
        const bool right = Verify(stored, oldPassword);
        const QJsonObject entry = right ? NewEntry(newPassword) : QJsonObject();
        QMetaObject::invokeMethod(context, [accountId = stored.accountId, right, entry, done]() {
            if (!right)
                done(ChangeOutcome::WrongPassword);
            else
                done(Keep(accountId, entry) ? ChangeOutcome::Kept : ChangeOutcome::NotKept);
        }, Qt::QueuedConnection);
    });
}
