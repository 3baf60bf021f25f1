#pragma once

#include <QByteArray>
#include <QString>

// How the password store turns a password into the key it keeps: its own
// PBKDF2 with SHA-256, unless another derivation is put in place
// (PasswordStore::SetDerivation).
class PasswordDerivation
{
public:
    virtual ~PasswordDerivation() = default;

    // The rounds a new entry gets, which are also the most an entry may claim.
    virtual int Rounds() const = 0;
    // The key of the password over that many rounds, as hex digits; runs on
    // the store's worker thread.
    virtual QByteArray Key(const QByteArray& salt, const QString& password, int rounds) const = 0;
};
