#include "ClientExit.h"

#include "LockStateFile.h"

#include <QCoreApplication>

void ClientExit::Exit(int code)
{
    // A normal end ends the session, and Corvane the system: nothing is left
    // to come back locked. Any other end is started again and keeps the lock.
    if (code == 0)
        LockStateFile(LockStateFile::CurrentAccount()).Remove();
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
