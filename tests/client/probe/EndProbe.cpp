// A stand-in for the client at its end, for the whole-program tests' own
// check of how they end a client in the sanitizer tree. It takes SIGTERM as
// the client does, on its event loop, and as TV_END_PROBE says leaves blocks
// behind on its way out ("leak") or not ("clean"), or ends at once with
// blocks left behind ("leak-now").
#include "TerminationSignals.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

void* volatile g_lastBlock = nullptr;

// Several blocks, so that none stays reachable by a stale copy of its address.
void LeaveBlocks()
{
    for (int i = 0; i < 16; ++i)
        g_lastBlock = std::malloc(4096);
    g_lastBlock = nullptr;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QByteArray mode = qgetenv("TV_END_PROBE");
    if (mode == "leak-now") {
        LeaveBlocks();
        return 0;
    }
    QObject::connect(TerminationSignals::Install(), &TerminationSignals::S_Terminate, &app, [&app, mode](int) {
        if (mode == "leak")
            LeaveBlocks();
        app.quit();
    });
    std::printf("end probe: ready\n");
    std::fflush(stdout);
    return app.exec();
}
