/*
 * Picks by argument name between hiding the whole value and masking only the secrets found inside
 * its text.
 */
#include "SecretMask.h"

#include "LogHelper.h"

bool SecretMask::IsSecretKey(const QString& key)
{
    const QString lower = key.toLower();
    return lower.contains(QLatin1String("password")) || lower.contains(QLatin1String("token"))
        || lower == QLatin1String("check");
}

QString SecretMask::MaskArg(const QString& key, const QString& value)
{
    // An empty secret stays empty, so the log shows that none was given.
    if (IsSecretKey(key))
        return value.isEmpty() ? value : QStringLiteral("***");
    return LogHelper::MaskSecrets(value);
}
