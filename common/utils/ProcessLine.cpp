#include "ProcessLine.h"

#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
const char kPrefix[] = "TV: ";

// What the line pattern always took for blanks: ASCII white space only.
bool IsBlank(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || (u >= '\t' && u <= '\r');
}

// Text is QLatin1String or QStringView: the markers and blanks are ASCII, so
// scanning either gives the same places.
template <typename Text>
int LastSemicolon(Text text, int from)
{
    for (int at = from; at >= 0; --at) {
        if (text.at(at) == QLatin1Char(';'))
            return at;
    }
    return -1;
}

int LastSemicolon(QLatin1String text, int from)
{
    if (from < 0)
        return -1;
    const void* at = memrchr(text.data(), ';', size_t(from) + 1);
    return at ? int(static_cast<const char*>(at) - text.data()) : -1;
}

bool IsAscii(const char* data, int size)
{
    // Eight bytes at a time: the bodies are long runs of Base64.
    quint64 high = 0;
    int i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, sizeof word);
        high |= word;
    }
    for (; i < size; ++i)
        high |= static_cast<uchar>(data[i]);
    return (high & Q_UINT64_C(0x8080808080808080)) == 0;
}

// ASCII without a ";", in one pass of sixteen (or eight) bytes at a time.
bool IsAsciiWithoutSemicolon(const char* data, int size)
{
    const quint64 ones = Q_UINT64_C(0x0101010101010101);
    const quint64 highs = Q_UINT64_C(0x8080808080808080);
    int i = 0;
#if defined(__SSE2__)
    const __m128i semicolon = _mm_set1_epi8(';');
    for (; i + 16 <= size; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        // A high bit set: a byte beyond ASCII, or a ";" (all ones where it matched).
        if (_mm_movemask_epi8(_mm_or_si128(bytes, _mm_cmpeq_epi8(bytes, semicolon))) != 0)
            return false;
    }
#endif
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, sizeof word);
        // Bytes that were ";" are zero here; with no high bit set, the zero test below is exact.
        const quint64 semicolons = word ^ (ones * ';');
        if ((word | ((semicolons - ones) & ~semicolons)) & highs)
            return false;
    }
    for (; i < size; ++i) {
        if (static_cast<uchar>(data[i]) >= 0x80 || data[i] == ';')
            return false;
    }
    return true;
}

// Just past "<blanks>name<blanks>:" at from, or -1.
template <typename Text>
int MarkerEnd(Text text, int from, QLatin1String name)
{
    int at = from;
    while (at < text.size() && IsBlank(text.at(at)))
        ++at;
    if (at + name.size() > text.size() || text.mid(at, name.size()) != name)
        return -1;
    at += name.size();
    while (at < text.size() && IsBlank(text.at(at)))
        ++at;
    return at < text.size() && text.at(at) == QLatin1Char(':') ? at + 1 : -1;
}

// The last ";" at or after from that opens a marker ending at or before limit, or -1.
template <typename Text>
int LastMarker(Text text, QLatin1String name, int from, int limit, int* end)
{
    for (int at = LastSemicolon(text, limit - 1); at >= from; at = LastSemicolon(text, at - 1)) {
        const int markerEnd = MarkerEnd(text, at + 1, name);
        if (markerEnd >= 0 && markerEnd <= limit) {
            *end = markerEnd;
            return at;
        }
    }
    return -1;
}

// The place of one capture, trimmed, from its first character to just past its last.
struct Span
{
    int from = 0;
    int to = 0;
};

// "Sender:(.*);Receiver:(.*);Body:(.*);" with greedy, trimmed captures, found
// by scanning back from the end: a pattern engine gives up on lines of a few
// megabytes. The captures are sender, receiver and body, in text's places.
template <typename Text>
bool Scan(Text text, Span* captures)
{
    int first = 0;
    int size = text.size();
    while (first < size && IsBlank(text.at(first)))
        ++first;
    while (size > first && IsBlank(text.at(size - 1)))
        --size;
    text = text.left(size);
    const int senderEnd = MarkerEnd(text, first, QLatin1String("Sender"));
    const int last = LastSemicolon(text, size - 1);
    if (senderEnd < 0 || last < senderEnd)
        return false;
    int bodyEnd = 0;
    const int body = LastMarker(text, QLatin1String("Body"), senderEnd, last, &bodyEnd);
    int receiverEnd = 0;
    const int receiver = body < 0 ? -1 : LastMarker(text, QLatin1String("Receiver"), senderEnd, body, &receiverEnd);
    if (receiver < 0)
        return false;
    auto trimmed = [&text](int from, int to) {
        while (from < to && IsBlank(text.at(from)))
            ++from;
        while (to > from && IsBlank(text.at(to - 1)))
            --to;
        return Span{from, to};
    };
    captures[0] = trimmed(senderEnd, receiver);
    captures[1] = trimmed(receiverEnd, body);
    captures[2] = trimmed(bodyEnd, last);
    return true;
}

// The size without a closing "\n" or "\r\n".
int WithoutLineEnd(const char* line, int size)
{
    if (size > 0 && line[size - 1] == '\n')
        --size;
    if (size > 0 && line[size - 1] == '\r')
        --size;
    return size;
}

// After the start of an exact line up to its body: whether the rest (size
// bytes, without the line end) is a body that the line pattern takes whole,
// so the line is exact too. With no ";" before the closing one, the last body
// and receiver markers are those of the start, and the body loses nothing to trimming.
bool IsExactBody(const char* rest, int size)
{
    if (size < 1 || rest[size - 1] != ';' || !IsAsciiWithoutSemicolon(rest, size - 1))
        return false;
    return size == 1 || (!IsBlank(QLatin1Char(rest[0])) && !IsBlank(QLatin1Char(rest[size - 2])));
}

// Whether the text of size bytes holds marker at the place at.
bool HasAt(const char* text, int size, int at, QLatin1String marker)
{
    return at + marker.size() <= size && std::memcmp(text + at, marker.data(), size_t(marker.size())) == 0;
}
} // namespace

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
    const int start = int(sizeof(kPrefix)) - 1;
    Span captures[3];
    // Most lines are ASCII (names and Base64): they are scanned as bytes and
    // only the three captures become text.
    if (IsAscii(line.constData() + start, line.size() - start)) {
        const QLatin1String rest(line.constData() + start, line.size() - start);
        if (!Scan(rest, captures))
            return false;
        if (message) {
            auto take = [&rest](const Span& span) { return QString(rest.mid(span.from, span.to - span.from)); };
            message->sender = take(captures[0]);
            message->receiver = take(captures[1]);
            message->body = take(captures[2]);
        }
        return true;
    }
    // Other text may hold blanks beyond ASCII: trimmed as a whole text.
    const QString rest = QString::fromUtf8(line.mid(start)).trimmed();
    if (!Scan(QStringView(rest), captures))
        return false;
    if (message) {
        auto take = [&rest](const Span& span) { return rest.mid(span.from, span.to - span.from).trimmed(); };
        message->sender = take(captures[0]);
        message->receiver = take(captures[1]);
        message->body = take(captures[2]);
    }
    return true;
}

bool ProcessLine::ParseExact(const char* line, int lineSize, ProcessLineFields* fields, ProcessLineHead* last)
{
    static const QLatin1String senderMark("TV: Sender:");
    static const QLatin1String receiverMark(";Receiver:");
    static const QLatin1String bodyMark(";Body:");
    const int size = WithoutLineEnd(line, lineSize);
    if (size > kMaxLineBytes)
        return false;
    // The head's size as it is kept: QLatin1String(QByteArray) would look for its end byte by byte.
    const QLatin1String head = last ? QLatin1String(last->head.constData(), last->head.size()) : QLatin1String();
    if (!head.isEmpty() && HasAt(line, size, 0, head)
        && IsExactBody(line + last->head.size(), size - last->head.size())) {
        if (fields) {
            *fields = last->fields;
            fields->size = size;
        }
        return true;
    }
    if (!HasAt(line, size, 0, senderMark) || !IsAscii(line, size))
        return false;
    // Read as Parse reads it; the line is exact when the fields stand right
    // after their markers and the body's ";" ends it, so nothing was trimmed.
    const int start = int(sizeof(kPrefix)) - 1;
    Span captures[3];
    if (!Scan(QLatin1String(line + start, size - start), captures))
        return false;
    for (Span& capture : captures) {
        capture.from += start;
        capture.to += start;
    }
    const Span& sender = captures[0];
    const Span& receiver = captures[1];
    const Span& body = captures[2];
    if (sender.from != senderMark.size() || receiver.from != sender.to + receiverMark.size()
        || body.from != receiver.to + bodyMark.size() || body.to + 1 != size || !HasAt(line, size, sender.to, receiverMark)
        || !HasAt(line, size, receiver.to, bodyMark))
        return false;
    const ProcessLineFields found{sender.from, sender.to - sender.from, receiver.from, receiver.to - receiver.from, size};
    if (fields)
        *fields = found;
    if (last) {
        last->head = QByteArray(line, body.from);
        last->fields = found;
    }
    return true;
}

int ProcessLine::ContentSize(const QByteArray& line)
{
    return WithoutLineEnd(line.constData(), line.size());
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
