#include "LineBuffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {
// The buffer is kept from read to read; one that a burst made larger than
// this is given back.
constexpr int kBufferBytes = 1 << 16;
constexpr int kKeptBufferBytes = 1 << 20;
constexpr int kReportedBytes = 64;
} // namespace

LineBuffer::LineBuffer(int maxLineBytes)
    : m_maxLineBytes(maxLineBytes)
{
    Empty();
}

void LineBuffer::EmptyKeepingRoom(QByteArray& buffer)
{
    if (buffer.capacity() > kKeptBufferBytes)
        buffer = QByteArray();
    else
        buffer.resize(0);
    // Reserved memory stays when the buffer is emptied.
    if (buffer.capacity() == 0)
        buffer.reserve(kBufferBytes);
}

void LineBuffer::Empty()
{
    EmptyKeepingRoom(m_bytes);
    m_at = 0;
}

char* LineBuffer::Space(int count)
{
    if (m_at == m_bytes.size())
        Empty();
    else if (m_at > 0)
        m_bytes.remove(0, m_at);
    m_at = 0;
    m_spaceAt = m_bytes.size();
    m_bytes.resize(m_spaceAt + std::max(0, count));
    return m_bytes.data() + m_spaceAt;
}

void LineBuffer::Added(int count)
{
    // Space may have made room for more than came.
    m_bytes.resize(m_spaceAt + std::max(0, std::min(count, m_bytes.size() - m_spaceAt)));
}

LineBuffer::Result LineBuffer::Next(const char** line, int* size)
{
    for (;;) {
        const char* start = m_bytes.constData() + m_at;
        const void* found = std::memchr(start, '\n', size_t(m_bytes.size() - m_at));
        if (!found) {
            if (m_skipping) {
                Empty();
            } else if (m_bytes.size() - m_at > m_maxLineBytes) {
                // Reported from the buffer, which stays until the next Space.
                *line = start;
                *size = std::min(kReportedBytes, m_bytes.size() - m_at);
                m_skipping = true;
                m_at = m_bytes.size();
                return TooLong;
            }
            return NeedMore;
        }
        const int end = int(static_cast<const char*>(found) - m_bytes.constData());
        const int at = m_at;
        m_at = end + 1;
        if (m_skipping) {
            m_skipping = false; // the end of a line that was too long
            continue;
        }
        *line = m_bytes.constData() + at;
        *size = end + 1 - at;
        return Line;
    }
}

bool LineBuffer::Rest(const char** line, int* size)
{
    if (m_skipping || m_at == m_bytes.size())
        return false;
    *line = m_bytes.constData() + m_at;
    *size = m_bytes.size() - m_at;
    m_at = m_bytes.size();
    return true;
}

bool LineBuffer::ReadFrom(int fd)
{
    char* space = Space(kBufferBytes);
    ssize_t got = 0;
    do {
        got = ::read(fd, space, kBufferBytes);
    } while (got < 0 && errno == EINTR);
    Added(int(std::max<ssize_t>(got, 0)));
    return got > 0;
}
