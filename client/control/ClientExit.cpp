#include "ClientExit.h"

#include "LockStateFile.h"

void ClientExit::Exit(int code)
{
    // A normal end ends the session, and Corvane the system: nothing is left
    // to come back locked. Any other end is started again and keeps the lock.
    if (code == 0)
        LockStateFile(LockStateFile::CurrentAccount()).Remove();
    emit GetInstance()->S_Exit(code);
}
