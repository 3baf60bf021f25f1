#include "IProtocolAgent.h"

#include <QCoreApplication>

// Starts the protocol agent as the client does and idles in the event loop,
// so the agent answers the supervisor's keep-alives on standard input.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    IProtocolAgent::GetInstance()->Init();
    return app.exec();
}
