#pragma once

#include <QJsonObject>
#include <QString>

struct ScenarioAccount;

// Passwords the agents changed, kept by the service across restarts of the
// client: a small file of the stand-in's own in the application-data root,
// owner-only, holding per account a salt, a count of rounds and the key
// derived from the password with them, never the password.
// An account without an entry still has its scenario password; a damaged
// file or entry refuses the login instead.
class PasswordStore
{
public:
    static PasswordStore* GetInstance();

    // A right password whose entry is of the older, fast kind has its entry
    // written again in the slow one.
    bool Matches(const ScenarioAccount& account, const QString& password);
    // False (and a log line) when the new password could not be kept.
    bool Change(const ScenarioAccount& account, const QString& newPassword);

    // The file, also for tests.
    static QString FilePath();

private:
    PasswordStore() = default;
    static QJsonObject NewEntry(const QString& password);
};
