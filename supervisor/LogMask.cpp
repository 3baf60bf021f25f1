#include "LogMask.h"

#include "ProcessLine.h"

#include <QRegularExpression>

namespace {
const QString kMasked = QStringLiteral("******");
}

QString LogMask::Mask(const QString& text)
{
    static const QRegularExpression password(QStringLiteral("(<\\s*password(\\s[^>]*)?>)[^<]*(<\\s*/\\s*password\\s*>)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression parameter(QStringLiteral("\\b(check|token)=[^&\\s<>\"';]*"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString masked = text;
    masked.replace(password, QStringLiteral("\\1") + kMasked + QStringLiteral("\\3"));
    masked.replace(parameter, QStringLiteral("\\1=") + kMasked);
    return masked;
}

QString LogMask::MaskLine(const QString& line)
{
    ProcessMessage message;
    if (!ProcessLine::Parse(line.toUtf8(), &message))
        return Mask(line);
    const QString body = ProcessLine::DecodeBody(message.body);
    const QString maskedBody = Mask(body);
    if (maskedBody == body)
        return Mask(line);
    return QString::fromUtf8(ProcessLine::Format(message.sender, message.receiver, maskedBody));
}
