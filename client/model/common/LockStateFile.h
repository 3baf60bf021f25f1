#pragma once

#include <QString>

// Whether the agent left his desk locked, kept in his own data folder so that
// a client Corvane starts again after a crash comes back locked. It holds the
// account only, never a password.
class LockStateFile
{
public:
    enum State
    {
        Unlocked, // no file
        Locked,   // the file names this account
        Broken,   // a file that cannot be read or is not ours: taken as locked
    };

    explicit LockStateFile(const QString& account);

    // The account of the current login (its data folder's), or empty.
    static QString CurrentAccount();

    static QString FileName() { return QStringLiteral("screenlock.state"); }
    QString Path() const;

    // Written atomically; false (logged) when the folder cannot take it.
    bool Write() const;
    // True when no file is left.
    bool Remove() const;
    // A broken file is logged once for each read.
    State Read() const;
    bool IsLocked() const { return Read() != Unlocked; }

    // At a login: a start again by Corvane (with the login values) opens
    // locked when the account was left locked; the agent's own start ends
    // what a session before it left behind.
    static bool LocksAtLogin(const QString& account, bool restartedLoggedIn);

private:
    QString Folder() const;

    QString m_account;
};
