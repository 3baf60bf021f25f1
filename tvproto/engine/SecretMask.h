#pragma once

#include <QString>

// Keeps passwords, tokens and "check=" values out of the command log lines.
class SecretMask
{
public:
    // True for argument names that hold a secret as a whole.
    static bool IsSecretKey(const QString& key);
    // A secret argument becomes "***"; in any other value the secrets that
    // the log recognises inside text (form pairs, JSON members) are masked.
    static QString MaskArg(const QString& key, const QString& value);
};
