#include "IAgent.h"

#include "ChildProcess.h"
#include "ChildPrograms.h"
#include "ILineRelay.h"
#include "LogHelper.h"
#include "LogMask.h"
#include "ProcessLine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <QVector>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include <unistd.h>

using Corvane::LogHelper;

namespace {
// One read from a child's output pipe takes up to the pipe's size; a pass
// reads a few times, so a child that writes without pause does not keep the
// others waiting. Between reads the lines already read are passed on, so
// what is held here stays within a line and a read.
constexpr int kReadBytes = 1 << 18;
constexpr int kReadsPerPass = 8;

// How deep the reading of children's output is nested, and the agents that
// got lines meanwhile.
int g_reading = 0;

QVector<QPointer<IAgent>>& Receivers()
{
    static QVector<QPointer<IAgent>> receivers;
    return receivers;
}

} // namespace

IAgent::IAgent(const QString& name)
    : m_name(name)
    , m_stallTimer(new QTimer(this))
    , m_startTimer(new QTimer(this))
{
    m_stallTimer->setSingleShot(true);
    m_stallTimer->setInterval(CorvaneTimings().stallMs);
    connect(m_stallTimer, &QTimer::timeout, this, &IAgent::Stalled);
    m_startTimer->setSingleShot(true);
    connect(m_startTimer, &QTimer::timeout, this, &IAgent::StartOverdue);
}

IAgent::~IAgent()
{
    Stop();
}

IAgent* IAgent::Create(const QString& name, const QString& program, const QStringList& arguments, int startWaitMs,
                       const QByteArray& handed)
{
    // A child gone while a line is on its way gives a write error, not the end of this process.
    std::signal(SIGPIPE, SIG_IGN);
    // A program that is not there fails at once, as the phone helper on a machine without it.
    const QFileInfo file(program);
    if (!file.isFile() || !file.isExecutable())
        return nullptr;
    auto* agent = new IAgent(name);
    agent->m_process = new ChildProcess(agent);
    if (agent->m_process->InputFd() < 0 || agent->m_process->OutputFd() < 0) {
        delete agent;
        return nullptr;
    }
    if (!handed.isEmpty() && !agent->m_process->HandOver(handed)) {
        LogHelper::GetInstance()->WriteErrorLog(__FILE__, __LINE__,
            QStringLiteral("IAgent::Create %1: the login values could not be handed over (%2), started without them")
                .arg(name, QString::fromLocal8Bit(std::strerror(errno))));
    }
    connect(agent->m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), agent,
            &IAgent::Finished);
    connect(agent->m_process, &QProcess::started, agent, &IAgent::Started);
    connect(agent->m_process, &QProcess::errorOccurred, agent, &IAgent::ProcessError);
    agent->m_process->start(program, arguments, QIODevice::ReadOnly);
    agent->m_process->CloseChildEnd();
    if (agent->m_process->state() == QProcess::NotRunning) {
        delete agent;
        return nullptr;
    }
    agent->m_process->NoticeEarlyEnd();
    // The start is not waited for: the other children are relayed meanwhile,
    // and one that does not start in time is ended as its own failure.
    agent->m_startTimer->start(startWaitMs);
    // Lines for the child wait in its input pipe until it runs.
    agent->m_writable = new QSocketNotifier(agent->m_process->InputFd(), QSocketNotifier::Write, agent);
    agent->m_writable->setEnabled(false);
    connect(agent->m_writable, &QSocketNotifier::activated, agent, &IAgent::WriteUnsent);
    agent->m_readable = new QSocketNotifier(agent->m_process->OutputFd(), QSocketNotifier::Read, agent);
    connect(agent->m_readable, &QSocketNotifier::activated, agent, &IAgent::Output);
    return agent;
}

void IAgent::Started()
{
    m_startTimer->stop();
}

void IAgent::StartOverdue()
{
    if (!m_process || m_process->state() != QProcess::Starting)
        return;
    LogHelper::GetInstance()->WriteErrorLog(__FILE__, __LINE__,
        QStringLiteral("IAgent::Create %1 did not start within %2 ms, its process is ended")
            .arg(m_name).arg(m_startTimer->interval()));
    Kill();
}

void IAgent::ProcessError(QProcess::ProcessError error)
{
    // Other errors come with the end of a process that ran, through Finished.
    if (error != QProcess::FailedToStart || !m_process)
        return;
    m_startTimer->stop();
    LogHelper::GetInstance()->WriteErrorLog(__FILE__, __LINE__,
        QStringLiteral("IAgent::Create %1 could not be started: %2").arg(m_name, m_process->errorString()));
    emit DoStartFailed();
}

qint64 IAgent::ProcessId() const
{
    return m_process ? m_process->processId() : 0;
}

void IAgent::Stop()
{
    if (!m_process)
        return;
    CloseInput();
    StopReading();
    ChildProcess* process = m_process;
    m_process = nullptr;
    disconnect(process, nullptr, this, nullptr);
    m_stallTimer->stop();
    m_startTimer->stop();
    // Nothing more reaches this child: whoever waits for it goes on.
    emit Drained();
    if (process->processId() > 0) {
        process->Kill();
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
    Relay(line.toUtf8());
}

void IAgent::Relay(const char* line, int size)
{
    if (!m_process)
        return;
    // A starting child's pipe takes the line already.
    if (m_process->state() != QProcess::NotRunning)
        WriteLine(line, size);
    LogHelper* log = LogHelper::GetInstance();
    if (log->IsOn()) {
        log->WriteProtocolLog(__FILE__, __LINE__,
            QStringLiteral("IAgent::Execute type :%1\r\nbody:\r\n%2\r\n")
                .arg(m_name, LogMask::MaskLine(line, size)),
            QStringLiteral("CV_Send"));
    }
}

void IAgent::WriteLine(const char* line, int size)
{
    // The bytes wait here until the pipe takes them; the children writing to
    // a slow reader are held instead (HoldFor), so only a child that stopped
    // reading for good, or closed its input, loses lines.
    if (!m_writable)
        return;
    if (m_stalled && IsBackedUp()) {
        if (m_dropped++ == 0) {
            LogHelper::GetInstance()->WriteErrorLog(__FILE__, __LINE__,
                QStringLiteral("IAgent::Execute %1 stopped reading its input, lines to it are dropped").arg(m_name));
        }
        return;
    }
    // The lines relayed in one pass of the event loop go to the child in one
    // write, not one small write (and one wake-up of the child) each.
    static const QByteArray tail = '\n' + (QByteArray(ProcessLine::FillerLine()) + '\n').repeated(5);
    if (m_unsent.IsEmpty()) {
        if (g_reading > 0)
            Receivers().append(this);
        else
            QMetaObject::invokeMethod(this, &IAgent::SendUnsent, Qt::QueuedConnection);
    }
    m_unsent.Append(line, size);
    m_unsent.Append(tail.constData(), tail.size());
    if (IsBackedUp() && !m_stallTimer->isActive() && !m_stalled)
        m_stallTimer->start();
}

void IAgent::SetLimits(qint64 maxPendingBytes, int stallMs)
{
    m_maxPendingBytes = maxPendingBytes;
    m_stallTimer->setInterval(stallMs);
}

void IAgent::SendUnsent()
{
    if (!m_process || m_process->state() == QProcess::NotRunning || !m_writable)
        CloseInput();
    else if (!m_writable->isEnabled()) // else the pipe is full: written once it takes more
        WriteUnsent();
}

void IAgent::WriteUnsent()
{
    if (!m_process || !m_writable)
        return;
    // Straight into the pipe, as much as it takes; the rest waits for it to take more.
    bool wrote = false;
    const Corvane::SendQueue::Written written = m_unsent.WriteTo(m_process->InputFd(), &wrote);
    if (written == Corvane::SendQueue::Written::Closed) {
        CloseInput();
        return;
    }
    m_writable->setEnabled(written == Corvane::SendQueue::Written::Partly);
    if (wrote)
        Written();
}

void IAgent::CloseInput()
{
    // What was queued is lost with the child, as it would be in the pipe.
    m_unsent.Clear();
    if (!m_writable)
        return;
    // Off before the pipe closes; it may be in the middle of its own signal.
    m_writable->setEnabled(false);
    m_writable->deleteLater();
    m_writable = nullptr;
    if (m_process)
        m_process->CloseInput();
    // Whoever waits for this child goes on.
    emit Drained();
}

qint64 IAgent::PendingBytes() const
{
    return m_process ? m_unsent.Size() : 0;
}

bool IAgent::IsBackedUp() const
{
    return m_process && PendingBytes() > m_maxPendingBytes;
}

void IAgent::HoldFor(IAgent* receiver)
{
    if (!receiver || receiver == this || receiver->m_stalled || m_heldBy || m_ended)
        return;
    m_heldBy = receiver;
    // What the child writes meanwhile stays in its pipe.
    if (m_readable)
        m_readable->setEnabled(false);
    LogHelper* log = LogHelper::GetInstance();
    if (log->IsOn()) {
        log->WriteLog(__FILE__, __LINE__,
            QStringLiteral("IAgent::HoldFor %1 waits for %2 to read its input").arg(m_name, receiver->Name()));
    }
    connect(receiver, &IAgent::Drained, this, &IAgent::Release, Qt::UniqueConnection);
    connect(receiver, &QObject::destroyed, this, &IAgent::Release, Qt::UniqueConnection);
}

void IAgent::Release()
{
    if (m_heldBy)
        disconnect(m_heldBy, nullptr, this, nullptr);
    m_heldBy = nullptr;
    if (m_readable)
        m_readable->setEnabled(true);
    // Queued: the receiver may be in the middle of its own write.
    QMetaObject::invokeMethod(this, &IAgent::Output, Qt::QueuedConnection);
}

void IAgent::Written()
{
    if (!m_process)
        return;
    if (m_stalled) {
        LogHelper::GetInstance()->WriteErrorLog(__FILE__, __LINE__,
            QStringLiteral("IAgent::Written %1 reads again, %2 lines were dropped").arg(m_name).arg(m_dropped));
        m_stalled = false;
        m_dropped = 0;
    }
    // Down to half the limit, so the writers are not switched on and off per line.
    if (IsDrained()) {
        m_stallTimer->stop();
        emit Drained();
    } else if (m_stallTimer->isActive()) {
        m_stallTimer->start();
    }
}

bool IAgent::IsDrained() const
{
    return !m_process || PendingBytes() <= m_maxPendingBytes / 2;
}

void IAgent::Stalled()
{
    if (!m_process || IsDrained())
        return;
    m_stalled = true;
    LogHelper::GetInstance()->WriteErrorLog(__FILE__, __LINE__,
        QStringLiteral("IAgent::Stalled %1 has read nothing for %2 ms with %3 bytes pending")
            .arg(m_name).arg(m_stallTimer->interval()).arg(PendingBytes()));
    emit Drained();
}

void IAgent::Kill()
{
    if (m_process)
        m_process->Kill();
}

void IAgent::Finished(int exitCode, QProcess::ExitStatus status)
{
    m_startTimer->stop();
    // The lines the child wrote before its end come before its end, all of
    // them: a child held for a slow receiver is let go, as it writes no more
    // than what its pipe already holds, and its agent is replaced next.
    m_ended = true;
    if (m_heldBy)
        disconnect(m_heldBy, nullptr, this, nullptr);
    m_heldBy = nullptr;
    Output();
    emit DoExit(exitCode, status == QProcess::CrashExit);
}

void IAgent::Output()
{
    // The lines relayed while reading go out together once the read is done,
    // rather than one pass of the event loop later.
    ++g_reading;
    ReadLines();
    if (--g_reading > 0)
        return;
    const QVector<QPointer<IAgent>> receivers = std::exchange(Receivers(), {});
    for (const QPointer<IAgent>& receiver : receivers) {
        if (receiver)
            receiver->SendUnsent();
    }
}

void IAgent::ReadLines()
{
    // A handler may stop this very agent, or hold it for a slow receiver;
    // then the rest waits.
    int reads = 0;
    while (m_process && !m_heldBy) {
        // In the buffer: the handlers copy what they keep.
        const char* line = nullptr;
        int size = 0;
        switch (m_output.Next(&line, &size)) {
        case LineBuffer::NeedMore:
            if (reads++ == kReadsPerPass)
                return;
            if (!TakeOutput()) {
                // At the end of the output, a last line that lacks its line
                // end (the child ended while writing it) is read as it stands.
                if (!m_readable && m_output.Rest(&line, &size))
                    ReadLine(line, size);
                return;
            }
            break;
        case LineBuffer::TooLong:
            LogHelper::GetInstance()->WriteErrorLog(__FILE__, __LINE__,
                QStringLiteral("IAgent::Output %1 wrote more than %2 bytes without a line end, dropped up to the next one: %3")
                    .arg(m_name).arg(m_output.MaxLineBytes()).arg(LineHead(QByteArray(line, size))));
            break;
        case LineBuffer::Line:
            ReadLine(line, size);
            break;
        }
    }
}

bool IAgent::TakeOutput()
{
    if (!m_process || !m_readable)
        return false;
    // Read straight behind what is left of a line.
    char* space = m_output.Space(kReadBytes);
    ssize_t got = 0;
    do {
        got = ::read(m_process->OutputFd(), space, size_t(kReadBytes));
    } while (got < 0 && errno == EINTR);
    const int error = got < 0 ? errno : 0;
    m_output.Added(int(std::max<ssize_t>(got, 0)));
    if (got > 0)
        return true;
    // The end of the output (the child and what it started are gone), or a broken pipe.
    if (got == 0 || error != EAGAIN)
        StopReading();
    return false;
}

void IAgent::StopReading()
{
    if (!m_readable)
        return;
    // Off at once, freed later: it may be in the middle of its own signal.
    m_readable->setEnabled(false);
    m_readable->deleteLater();
    m_readable = nullptr;
}

void IAgent::ReadLine(const char* data, int size)
{
    ProcessLineFields fields;
    if (m_lineRelay && ProcessLine::ParseExact(data, size, &fields, &m_lastHead) && m_lineRelay->PassOn(this, data, fields))
        return;
    const QByteArray line = QByteArray::fromRawData(data, size);
    ProcessMessage message;
    if (ProcessLine::Parse(line, &message)) {
        emit DoReceive(message.sender, message.receiver, message.body);
        return;
    }
    // Other output (filler lines, diagnostics) is no message; a broken message is worth a line.
    if (!line.startsWith("TV:"))
        return;
    LogHelper::GetInstance()->WriteErrorLog(__FILE__, __LINE__,
        QStringLiteral("IAgent::Output %1 wrote a line that is no process message (%2 bytes, at most %3), dropped: %4")
            .arg(m_name).arg(ProcessLine::ContentSize(line)).arg(ProcessLine::kMaxLineBytes).arg(LineHead(line)));
}

QString IAgent::LineHead(const QByteArray& line)
{
    // The body may hold a password: the log gets only what stands before it.
    QByteArray head = line.left(64);
    const int body = head.indexOf("Body");
    if (body >= 0)
        head.truncate(body);
    return LogMask::Mask(QString::fromUtf8(head).trimmed());
}

IAgent* CreateAgent(const QString& name, const QStringList& arguments, int startWaitMs, const QByteArray& handed)
{
    const QString program = ChildPrograms::ProgramPath(name);
    if (program.isEmpty())
        return nullptr;
    return IAgent::Create(name, program, arguments, startWaitMs, handed);
}
