#include "ProcessLine.h"

#include <cstdio>

namespace {
const char kPrefix[] = "TV: ";

// What the line pattern always took for blanks: ASCII white space only.
bool IsBlank(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || (u >= '\t' && u <= '\r');
}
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
    if (!line.startsWith(kPrefix) || ContentSize(line) > kMaxLineBytes)
        return false;
    const QString rest = QString::fromUtf8(line.mid(int(sizeof(kPrefix)) - 1)).trimmed();
    // "Sender:(.*);Receiver:(.*);Body:(.*);" with greedy captures, found by scanning
    // back from the end: a pattern engine gives up on lines of a few megabytes.
    const int senderEnd = MarkerEnd(rest, 0, QLatin1String("Sender"));
    const int last = rest.lastIndexOf(QLatin1Char(';'));
    if (senderEnd < 0 || last < senderEnd)
        return false;
    int bodyEnd = 0;
    const int body = LastMarker(rest, QLatin1String("Body"), senderEnd, last, &bodyEnd);
    int receiverEnd = 0;
    const int receiver = body < 0 ? -1 : LastMarker(rest, QLatin1String("Receiver"), senderEnd, body, &receiverEnd);
    if (receiver < 0)
        return false;
    if (message) {
        message->sender = rest.mid(senderEnd, receiver - senderEnd).trimmed();
        message->receiver = rest.mid(receiverEnd, body - receiverEnd).trimmed();
        message->body = rest.mid(bodyEnd, last - bodyEnd).trimmed();
    }
    return true;
}

int ProcessLine::ContentSize(const QByteArray& line)
{
    int size = line.size();
    if (size > 0 && line.at(size - 1) == '\n')
        --size;
    if (size > 0 && line.at(size - 1) == '\r')
        --size;
    return size;
}

int ProcessLine::MarkerEnd(const QString& text, int from, QLatin1String name)
{
    int at = from;
    while (at < text.size() && IsBlank(text.at(at)))
        ++at;
    if (!text.midRef(at).startsWith(name))
        return -1;
    at += name.size();
    while (at < text.size() && IsBlank(text.at(at)))
        ++at;
    return at < text.size() && text.at(at) == QLatin1Char(':') ? at + 1 : -1;
}

int ProcessLine::LastMarker(const QString& text, QLatin1String name, int from, int limit, int* end)
{
    for (int at = text.lastIndexOf(QLatin1Char(';'), limit - 1); at >= from;
         at = at > 0 ? text.lastIndexOf(QLatin1Char(';'), at - 1) : -1) {
        const int markerEnd = MarkerEnd(text, at + 1, name);
        if (markerEnd >= 0 && markerEnd <= limit) {
            *end = markerEnd;
            return at;
        }
    }
    return -1;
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
