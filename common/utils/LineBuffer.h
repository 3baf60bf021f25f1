#pragma once

#include "ProcessLine.h"
#include "TvCommonGlobal.h"

#include <QByteArray>

// Bytes read from a stream, split into lines, as every program reads the
// process message lines of another. A line whose content grows beyond the
// maximum before its end has come is dropped, up to its end, as it comes in,
// so the buffer never holds more than the maximum and the latest read. A
// whole line that arrives in one read is handed out as it is, however long:
// its reader refuses it (ProcessLine knows the maximum too).
class TVCOMMON_EXPORT LineBuffer
{
public:
    explicit LineBuffer(int maxLineBytes = ProcessLine::kMaxLineBytes);

    // Room for count more bytes at the end; the lines already handed out are
    // let go first. Write into it, then say how many bytes came with Added.
    char* Space(int count);
    void Added(int count);

    enum Result
    {
        Line,     // the next whole line, its end included
        TooLong,  // a line grew beyond the maximum: line and size give its first bytes (at
                  // most 64) for a report; the rest of it is dropped up to its end
        NeedMore, // no whole line yet
    };
    // What line points at stays valid until the next Space.
    Result Next(const char** line, int* size);
    // Once the stream has ended: the bytes after the last line end as one
    // last line, when there are any and they are not being dropped.
    bool Rest(const char** line, int* size);

    // Reads once from the descriptor, blocking until something comes; false
    // at the end of the stream or on an error.
    bool ReadFrom(int fd);

    // Bytes held, those of lines already handed out included.
    int Held() const { return m_bytes.size(); }
    int MaxLineBytes() const { return m_maxLineBytes; }

    // Empties a buffer kept from pass to pass: its room stays, unless a burst
    // made it large, and it starts with some.
    static void EmptyKeepingRoom(QByteArray& buffer);

private:
    void Empty();

    const int m_maxLineBytes;
    QByteArray m_bytes;
    // Lines before this were handed out.
    int m_at = 0;
    // Where the room Space made begins.
    int m_spaceAt = 0;
    // The rest of a line that was too long is being dropped up to its end.
    bool m_skipping = false;
};
