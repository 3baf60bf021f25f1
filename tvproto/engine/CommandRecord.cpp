/*
 * Turns each command into one log line and, where keeping is switched on, also stores the command
 * itself under a lock.
 */
#include "CommandRecord.h"

#include "DataSink.h"
#include "SecretMask.h"

#include <QMutexLocker>
#include <QtGlobal>
#include <QStringList>

CommandRecord* CommandRecord::GetInstance()
{
    static CommandRecord* instance = new CommandRecord();
    return instance;
}

CommandRecord::CommandRecord()
    : m_keep(qEnvironmentVariableIntValue("TVPROTO_KEEP_COMMANDS") == 1)
{
}

void CommandRecord::Add(const ProtoCommand& command)
{
    // Fixed at construction, so it is read without the lock. The kept copy holds the arguments
    // unmasked.
    if (m_keep) {
        QMutexLocker lock(&m_mutex);
        m_commands.append(command);
    }
    DataSink::GetInstance()->WriteProtocolLog(LogLine(command));
}

QList<ProtoCommand> CommandRecord::Commands() const
{
    QMutexLocker lock(&m_mutex);
    // Returns a copy, so the caller can walk it while commands are still being added.
    return m_commands;
}

void CommandRecord::Clear()
{
    QMutexLocker lock(&m_mutex);
    m_commands.clear();
}

QString CommandRecord::LogLine(const ProtoCommand& command)
{
    QStringList parts;
    // The mask gets the argument's name along with its value.
    for (const auto& arg : command.args)
        parts << QStringLiteral("%1=%2").arg(arg.first, SecretMask::MaskArg(arg.first, arg.second));
    return QStringLiteral("command %1(%2)").arg(command.name, parts.join(QStringLiteral(", ")));
}
