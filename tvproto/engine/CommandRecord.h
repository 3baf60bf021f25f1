#pragma once

#include "ProtoCommand.h"

#include <QList>
#include <QMutex>

// Every command the client sent, in order: kept in memory for tests and
// written, with secrets masked, to the protocol log.
class CommandRecord
{
public:
    static CommandRecord* GetInstance();

    void Add(const ProtoCommand& command);
    QList<ProtoCommand> Commands() const;
    void Clear();
    // The log line of a command (secrets masked).
    static QString LogLine(const ProtoCommand& command);

private:
    CommandRecord() = default;

    mutable QMutex m_mutex;
    QList<ProtoCommand> m_commands;
};
