#include "ProcessLine.h"

#include <QRegularExpression>

#include <cstdio>

namespace {
const char kPrefix[] = "TV: ";
}

QByteArray ProcessLine::Format(const QString& sender, const QString& receiver, const QString& body)
{
    // Built by concatenation: a sender or receiver can never be mistaken for a place marker.
    const QString line = QStringLiteral("TV: Sender:") + sender + QStringLiteral(";Receiver:") + receiver
                         + QStringLiteral(";Body:") + EncodeBody(body) + QStringLiteral(";");
    return line.toUtf8();
}

void ProcessLine::Write(const QString& sender, const QString& receiver, const QString& body)
{
    QByteArray line = Format(sender, receiver, body);
    line.append('\n');
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
}

bool ProcessLine::Parse(const QByteArray& line, ProcessMessage* message)
{
    if (!line.startsWith(kPrefix))
        return false;
    const QString rest = QString::fromUtf8(line.mid(int(sizeof(kPrefix)) - 1)).trimmed();
    static const QRegularExpression pattern(
        QStringLiteral("^Sender\\s*:(.*);\\s*Receiver\\s*:(.*);\\s*Body\\s*:(.*);"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(rest);
    if (!match.hasMatch())
        return false;
    if (message) {
        message->sender = match.captured(1).trimmed();
        message->receiver = match.captured(2).trimmed();
        message->body = match.captured(3).trimmed();
    }
    return true;
}

QString ProcessLine::DecodeBody(const QString& base64)
{
    QByteArray data = base64.toLatin1();
    // The web-page reader's capture keeps the closing ";": the decoder skips it.
    data.replace(';', QByteArray());
    return QString::fromUtf8(QByteArray::fromBase64(data.trimmed()));
}

QString ProcessLine::EncodeBody(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

const char* ProcessLine::FillerLine()
{
    return "Test: Message Pump Message Pump";
}
