#pragma once

#include "TvCommonGlobal.h"

#include <QByteArray>
#include <QString>

// One process message as it travels between the programs of the system:
// "TV: Sender:%1;Receiver:%2;Body:%3;" where the body is the Base64 form of
// the UTF-8 text. The supervisor reads these lines from a child's standard
// output and writes them on to the receiver's standard input unchanged.
struct ProcessMessage
{
    QString sender;
    QString receiver;
    QString body; // still Base64, as it stood in the line
};

// Where the names of a line in the exact form stand (see ProcessLine::ParseExact).
struct ProcessLineFields
{
    int senderAt = 0;
    int senderSize = 0;
    int receiverAt = 0;
    int receiverSize = 0;
    // The line's size without its line end.
    int size = 0;
};

// The start of the last exact line read from one writer, up to its body, and
// where its names stand: the next line with the same start needs only its body read.
struct ProcessLineHead
{
    QByteArray head;
    ProcessLineFields fields;
};

class TVCOMMON_EXPORT ProcessLine
{
public:
    // The line's bytes without the line break.
    static QByteArray Format(const QString& sender, const QString& receiver, const QString& body);

    // Writes the line and a line break to standard output and flushes, so the
    // reader gets the whole line at once.
    static void Write(const QString& sender, const QString& receiver, const QString& body);

    // Reads one line as the supervisor does: "TV: " must stand at the very
    // start, the closing ";" is required, captures are trimmed (the sender runs
    // to the last ";Receiver:" before the last ";Body:", the body to the last
    // ";"). A carriage return before the line feed is dropped. Answers false
    // for any other line and for a line longer than kMaxLineBytes.
    static bool Parse(const QByteArray& line, ProcessMessage* message);

    // True for an ASCII line that Parse reads and that is, up to its line end,
    // exactly what Format makes of the three fields Parse gives: the
    // supervisor passes such a line on as it stands, without decoding it.
    // last, when given, is the writer's ProcessLineHead, used and kept up to date.
    static bool ParseExact(const char* line, int size, ProcessLineFields* fields, ProcessLineHead* last = nullptr);

    // The longest line read, in bytes without its line end. The supervisor
    // drops a longer line, or pending output without a line end beyond it, up
    // to the next line end, and logs that.
    static constexpr int kMaxLineBytes = 16 * 1024 * 1024;
    // The line's size without a closing "\n" or "\r\n".
    static int ContentSize(const QByteArray& line);

    // Base64 text (a trailing ";" or blanks are skipped) to the UTF-8 text it holds.
    static QString DecodeBody(const QString& base64);
    static QString EncodeBody(const QString& text);

    // Lines that follow every relayed message and that every reader skips.
    static const char* FillerLine();

};
