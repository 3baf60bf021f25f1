/*
 * Masks secrets by pattern in plain text, and in process message lines by decoding the Base64
 * body, masking it and encoding it again. The line and head methods first compare the length with
 * a limit: short input is handled whole, long input is cut, passed through MaskCut and closed with
 * CutMark. MaskCut builds on Mask, which needs a closing tag to see a password.
 */
#include "LogMask.h"

#include "ProcessLine.h"

#include <QByteArray>
#include <QRegularExpression>

namespace {
const QString kMasked = QStringLiteral("******");

// A Base64 text cut to whole groups of four characters, so its head decodes.
QString WholeGroups(const QString& base64)
{
    // 10 characters give 10 / 4 * 4 = 8; the one to three left over are dropped.
    return base64.left(base64.size() / 4 * 4);
}
} // namespace

QString LogMask::Mask(const QString& text)
{
    static const QRegularExpression password(QStringLiteral("(<\\s*password(\\s[^>]*)?>)[^<]*(<\\s*/\\s*password\\s*>)"),
                                             QRegularExpression::CaseInsensitiveOption);
    // A value ends at the first &, blank, quote, semicolon or angle bracket: token=ab12&x=1
    // becomes token=******&x=1.
    static const QRegularExpression parameter(QStringLiteral("\\b(check|token)=[^&\\s<>\"';]*"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString masked = text;
    masked.replace(password, QStringLiteral("\\1") + kMasked + QStringLiteral("\\3"));
    masked.replace(parameter, QStringLiteral("\\1=") + kMasked);
    return masked;
}

QString LogMask::MaskLine(const QString& line)
{
    // UTF-8 has at least one byte for each QChar, so this line is over the limit in bytes too, and
    // the other overload cuts it instead of calling back here.
    if (line.size() > kMaxChars) {
        const QByteArray bytes = line.toUtf8();
        return MaskLine(bytes.constData(), bytes.size());
    }
    ProcessMessage message;
    if (!ProcessLine::Parse(line.toUtf8(), &message))
        return Mask(line);
    const QString body = ProcessLine::DecodeBody(message.body);
    const QString maskedBody = Mask(body);
    // Nothing masked in the body: the line keeps the form it came in rather than the one Format
    // writes.
    if (maskedBody == body)
        return Mask(line);
    return QString::fromUtf8(ProcessLine::Format(message.sender, message.receiver, maskedBody));
}

QString LogMask::MaskLine(const char* line, int size)
{
    if (size <= kMaxChars)
        return MaskLine(QString::fromUtf8(line, size));
    // The head of the line, its body (if it has begun) masked as text.
    const QString head = QString::fromUtf8(line, kMaxChars);
    static const QRegularExpression form(
        QStringLiteral("^(TV:\\s*Sender\\s*:.*;\\s*Receiver\\s*:.*;\\s*Body\\s*:\\s*)([A-Za-z0-9+/=]*)"));
    const QRegularExpressionMatch match = form.match(head);
    if (!match.hasMatch())
        return MaskCut(head) + CutMark(size, "bytes");
    const QString body = WholeGroups(match.captured(2));
    const QString text = ProcessLine::DecodeBody(body);
    const QString maskedText = MaskCut(text);
    // Encoded again only if masking changed the text; otherwise the Base64 stays as received, up
    // to its last whole group.
    const QString maskedBody = maskedText == text ? body : ProcessLine::EncodeBody(maskedText);
    return Mask(match.captured(1)) + maskedBody + CutMark(size, "bytes");
}

QString LogMask::MaskCut(const QString& head)
{
    // Cut inside a password element: what of it is left goes too.
    static const QRegularExpression openPassword(QStringLiteral("(<\\s*password(\\s[^>/]*)?>)[^<]+$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    // Whole elements go first, so the pattern above is left with one still open at the end.
    QString masked = Mask(head);
    masked.replace(openPassword, QStringLiteral("\\1") + kMasked);
    return masked;
}

QString LogMask::MaskHead(const QString& text, int maxChars)
{
    if (text.size() <= maxChars)
        return Mask(text);
    return MaskCut(text.left(maxChars)) + CutMark(text.size(), "characters");
}

QString LogMask::Head(const QString& text)
{
    if (text.size() <= kMaxChars)
        return text;
    return MaskCut(text.left(kMaxChars)) + CutMark(text.size(), "characters");
}

QString LogMask::Head(const char* text, int size)
{
    if (size <= kMaxChars)
        return QString::fromLatin1(text, size);
    return MaskCut(QString::fromLatin1(text, kMaxChars)) + CutMark(size, "characters");
}

QString LogMask::BodyHead(const QString& base64)
{
    if (base64.size() <= kMaxChars)
        return ProcessLine::DecodeBody(base64);
    // 4096 Base64 characters decode to at most 3072 bytes; the mark gives the length of the
    // Base64, not of the text.
    return MaskCut(ProcessLine::DecodeBody(WholeGroups(base64.left(kMaxChars))))
           + CutMark(base64.size(), "Base64 characters");
}

QString LogMask::BodyHead(const char* base64, int size)
{
    if (size <= kMaxChars)
        return ProcessLine::DecodeBody(QString::fromLatin1(base64, size));
    return MaskCut(ProcessLine::DecodeBody(WholeGroups(QString::fromLatin1(base64, kMaxChars))))
           + CutMark(size, "Base64 characters");
}

QString LogMask::CutMark(qint64 size, const char* unit)
{
    return QStringLiteral(" [... cut: %1 %2 in all]").arg(size).arg(QLatin1String(unit));
}
