#pragma once

#include "ProtoCommand.h"

#include <QList>
#include <QMutex>

// Every command the client sent, in order: written, with secrets masked, to
// the protocol log, and kept in memory for tests when the environment has
// TVPROTO_KEEP_COMMANDS=1 (the test programs set it for themselves and the
// programs they start). Without it nothing is kept: over an agent's shift
// the commands would pile up with nobody to read them.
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
    CommandRecord();

    const bool m_keep;
    mutable QMutex m_mutex;
    QList<ProtoCommand> m_commands;
};
