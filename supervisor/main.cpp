#include "CVAgent.h"

#include <QCoreApplication>

#include <csignal>

int main(int argc, char** argv)
{
    // A child that dies while a line is on its way must not take Corvane with it.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    CVAgent::GetInstance()->Start();
    // Corvane leaves only through CVAgent::RunExit.
    return app.exec();
}
