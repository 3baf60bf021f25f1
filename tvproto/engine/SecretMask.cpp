#include "SecretMask.h"

#include <QRegularExpression>

namespace {
const QString kMask = QStringLiteral("***");
}

bool SecretMask::IsSecretKey(const QString& key)
{
    const QString lower = key.toLower();
    return lower.contains(QLatin1String("password")) || lower.contains(QLatin1String("token"))
        || lower == QLatin1String("check");
}

QString SecretMask::MaskText(const QString& text)
{
    static const QRegularExpression pairs(
        QStringLiteral("((?:^|[?&;\\s\"'])(?:check|token|password|pwd)=)[^&;\\s\"']*"),
        QRegularExpression::CaseInsensitiveOption);
    QString masked = text;
    masked.replace(pairs, QStringLiteral("\\1") + kMask);
    return masked;
}

QString SecretMask::MaskArg(const QString& key, const QString& value)
{
    if (IsSecretKey(key))
        return value.isEmpty() ? value : kMask;
    return MaskText(value);
}
