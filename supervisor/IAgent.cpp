#include "IAgent.h"

#include "ChildProcess.h"
#include "ChildPrograms.h"
#include "KillProcessHelper.h"
#include "LogHelper.h"
#include "LogMask.h"
#include "ProcessLine.h"

#include <QCoreApplication>

IAgent::IAgent(const QString& name)
    : m_name(name)
{
}

IAgent::~IAgent()
{
    Stop();
}

IAgent* IAgent::Create(const QString& name, const QString& program, const QStringList& arguments, int startWaitMs)
{
    auto* agent = new IAgent(name);
    agent->m_process = new ChildProcess(agent);
    agent->m_process->setProcessChannelMode(QProcess::MergedChannels);
    connect(agent->m_process, &QProcess::readyReadStandardOutput, agent, &IAgent::Output);
    connect(agent->m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), agent,
            &IAgent::Finished);
    agent->m_process->start(program, arguments, QIODevice::ReadWrite);
    if (!agent->m_process->waitForStarted(startWaitMs)) {
        delete agent;
        return nullptr;
    }
    return agent;
}

qint64 IAgent::ProcessId() const
{
    return m_process ? m_process->processId() : 0;
}

void IAgent::Stop()
{
    if (!m_process)
        return;
    QProcess* process = m_process;
    m_process = nullptr;
    disconnect(process, nullptr, this, nullptr);
    if (process->processId() > 0) {
        KillProcessHelper::KillProcess(static_cast<int>(process->processId()), 0);
        // Freed once reaped: deleting a running QProcess would wait for it.
        process->setParent(QCoreApplication::instance());
        connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                &QObject::deleteLater);
    } else {
        process->deleteLater();
    }
}

void IAgent::Execute(const QString& line)
{
    if (!m_process)
        return;
    if (m_process->state() == QProcess::Running) {
        // QProcess queues the bytes and writes them as the pipe takes them, so a
        // child that does not read never stalls the supervisor; it only loses
        // lines once too much waits for it.
        if (m_process->bytesToWrite() > kMaxPendingBytes) {
            LogHelper::GetInstance()->WriteErrorLog(__FILE__, __LINE__,
                QStringLiteral("IAgent::Execute %1 does not read its input, line dropped:\r\n%2")
                    .arg(m_name, LogMask::MaskLine(line)));
            return;
        }
        QByteArray bytes = line.toUtf8();
        bytes.append('\n');
        const QByteArray filler = QByteArray(ProcessLine::FillerLine()) + '\n';
        for (int i = 0; i < 5; ++i)
            bytes.append(filler);
        m_process->write(bytes);
    }
    LogHelper::GetInstance()->WriteProtocolLog(__FILE__, __LINE__,
        QStringLiteral("IAgent::Execute type :%1\r\nbody:\r\n%2\r\n").arg(m_name, LogMask::MaskLine(line)),
        QStringLiteral("CV_Send"));
}

void IAgent::Kill()
{
    if (m_process && m_process->processId() > 0)
        KillProcessHelper::KillProcess(static_cast<int>(m_process->processId()), 0);
}

void IAgent::Finished(int exitCode, QProcess::ExitStatus status)
{
    emit DoExit(exitCode, status == QProcess::CrashExit);
}

void IAgent::Output()
{
    // A handler may stop this very agent; then the rest is not read.
    while (m_process && m_process->canReadLine()) {
        const QByteArray line = m_process->readLine();
        ProcessMessage message;
        if (ProcessLine::Parse(line, &message))
            emit DoReceive(message.sender, message.receiver, message.body);
    }
}

IAgent* CreateAgent(const QString& name, const QStringList& arguments, int startWaitMs)
{
    const QString program = ChildPrograms::ProgramPath(name);
    if (program.isEmpty())
        return nullptr;
    return IAgent::Create(name, program, arguments, startWaitMs);
}
