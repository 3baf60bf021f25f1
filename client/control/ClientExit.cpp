#include "ClientExit.h"

#include <QCoreApplication>

void ClientExit::Exit(int code)
{
    if (Current()) {
        Current()(code);
        return;
    }
    // main returns what the event loop returns, so Corvane sees this code.
    QCoreApplication::exit(code);
}

void ClientExit::SetHandler(Handler handler)
{
    Current() = std::move(handler);
}

ClientExit::Handler& ClientExit::Current()
{
    static Handler handler;
    return handler;
}
