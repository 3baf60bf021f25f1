#pragma once

#include "TvCommonGlobal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The login values (agent id, password, server, port) that Corvane hands to
// the client it starts again. They travel through a pipe the client inherits
// and reads once as it starts, never through a command line or an
// environment, which every local user may read; the environment only names
// the pipe's descriptor.
class TVCOMMON_EXPORT LoginHandover
{
public:
    // The environment variable holding the descriptor's number.
    static const char* const kVariable;
    // The most bytes a handover may hold: far more than the values of a
    // message to Corvane (64 KiB of text) make, well within what a pipe takes.
    static constexpr int kMaxBytes = 512 * 1024;
    static constexpr int kValueCount = 4;

    // What Corvane writes into the pipe.
    static QByteArray Encode(const QStringList& values);
    // The four values; empty, with the reason, for bytes that hold anything else.
    static QStringList Decode(const QByteArray& bytes, QString* why);

    // For the started program: the first call reads the descriptor that the
    // environment names to its end, closes it and removes the variable; every
    // call answers what was read (empty when nothing was handed over).
    static QStringList Received();
    // Why a handover named in the environment gave no values, or empty text.
    static QString Problem();
    // Reads the pipe whose descriptor the text names to its end and closes
    // it: the four values, or empty with the reason. Only a pipe whose writer
    // is gone is read, and at most kMaxBytes of it.
    static QStringList ReadFrom(const QByteArray& descriptor, QString* why);

private:
    struct Outcome
    {
        QStringList values;
        QString problem;
    };
    static const Outcome& Taken();
    static Outcome Take();
};
