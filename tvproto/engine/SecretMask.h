#pragma once

#include <QString>

// Keeps passwords, tokens and "check=" values out of logs.
class SecretMask
{
public:
    // True for argument names that hold a secret as a whole.
    static bool IsSecretKey(const QString& key);
    // The value of a "password=", "token=" or "check=" pair inside a form or
    // address is replaced; everything else stays.
    static QString MaskText(const QString& text);
    static QString MaskArg(const QString& key, const QString& value);
};
