#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

class PasswordDerivation;
class QObject;
class QThreadPool;
struct ScenarioAccount;

// Passwords the agents changed, kept by the service across restarts of the
// client: a small file of the stand-in's own in the application-data root,
// owner-only, holding per account a salt, a count of rounds and the key
// derived from the password with them, never the password.
// An account without an entry still has its scenario password; a damaged
// file or entry, or one that claims more rounds than the store writes,
// refuses the login instead.
//
// A derivation takes about a second: it runs on a worker thread of the
// store's own, one after another in the order asked, and the answer comes
// back on the thread of the given context object (which must outlive it),
// so the client's GUI thread turns on meanwhile. The file is read and
// written on the asking thread.
class PasswordStore
{
public:
    static PasswordStore* GetInstance();

    // Whether the password is the account's. A right password whose entry is
    // of the older, fast kind has its entry written again in the slow one.
    void Check(const ScenarioAccount& account, const QString& password, QObject* context,
               std::function<void(bool right)> done);

    enum class ChangeOutcome { Kept, WrongPassword, NotKept };
    // Keeps the new password when the old one is right; NotKept (with a log
    // line) when it could not be written.
    void Change(const ScenarioAccount& account, const QString& oldPassword, const QString& newPassword,
                QObject* context, std::function<void(ChangeOutcome)> done);

    static QString FilePath();
    // Derives by that one from now on (nullptr: the store's own) and returns
    // the one in place before, never null; the caller keeps the derivation
    // alive as long as a check or change may still run on it.
    static const PasswordDerivation* SetDerivation(const PasswordDerivation* derivation);
    // The rounds a new entry gets, which are also the most an entry may claim.
    static int Rounds();

private:
    PasswordStore();
    static QJsonObject NewEntry(const QString& password);

    QThreadPool* m_worker;
};
