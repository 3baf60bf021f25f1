#pragma once

#include <QString>

struct ScenarioAccount;

// Passwords the agents changed, kept by the service across restarts of the
// client: a small file of the stand-in's own in the application-data root,
// owner-only, holding a salted digest per account, never the password.
// An account without an entry still has its scenario password; a damaged
// file or entry refuses the login instead.
class PasswordStore
{
public:
    static PasswordStore* GetInstance();

    bool Matches(const ScenarioAccount& account, const QString& password) const;
    // False (and a log line) when the new password could not be kept.
    bool Change(const ScenarioAccount& account, const QString& newPassword);

    // The file, also for tests.
    static QString FilePath();

private:
    PasswordStore() = default;
};
