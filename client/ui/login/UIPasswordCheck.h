#pragma once

#include <QString>

// The local checks of a password change, in the order the agent is told of
// them: length of the new password, its confirmation, then the old one
// against the password of the current login.
class UIPasswordCheck
{
public:
    enum Fault { NoFault, TooShort, Mismatch, WrongOld };
    static const int kMinLength = 6;

    // The texts are taken as typed and trimmed here.
    UIPasswordCheck(const QString& oldPassword, const QString& newPassword, const QString& confirmation);

    Fault FirstFault() const;
    QString OldPassword() const { return m_old; }
    QString NewPassword() const { return m_new; }

private:
    QString m_old;
    QString m_new;
    QString m_confirmation;
};
