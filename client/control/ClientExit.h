#pragma once

#include "UISingleton.h"

#include <QObject>

// The one way the client ends itself: the code becomes the process's exit
// code (0 quit or forced logout, 10 lost heartbeat). The start joins the end
// it announces to the application's; nothing else ends the process.
class ClientExit : public QObject, public UISingleton<ClientExit>
{
    Q_OBJECT
public:
    static void Exit(int code);

signals:
    void S_Exit(int code);
};
