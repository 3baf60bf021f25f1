#include "CVAgent.h"
#include "LogHelper.h"
#include "TerminationSignals.h"

#include <QCoreApplication>

#include <csignal>
#include <malloc.h>

using Corvane::LogHelper;

int main(int argc, char** argv)
{
    // A child that dies while a line is on its way must not take Corvane with it.
    std::signal(SIGPIPE, SIG_IGN);
    // Relayed output passes through buffers of up to a few megabytes (what
    // waits for a slow reader) that come and go on every pass: kept in the
    // heap instead of being mapped, faulted in and given back each time
    // (32 MiB is the most the threshold takes).
    ::mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    ::mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
    QCoreApplication app(argc, argv);
    // Log-out, shutdown or Ctrl+C end the whole system the way the client's normal end does.
    QObject::connect(TerminationSignals::Install(), &TerminationSignals::S_Terminate, [](int signalNumber) {
        // The desktop's normal way to end the system: no fault.
        LogHelper::GetInstance()->WriteLog(__FILE__, __LINE__,
            QStringLiteral("Corvane ends on signal %1").arg(signalNumber));
        CVAgent::GetInstance()->RunExit(CVAgent::kClientNormalEnd, true);
    });
    CVAgent::GetInstance()->Start();
    // Corvane leaves only through CVAgent::RunExit.
    return app.exec();
}
