#pragma once

#include <functional>

// The one way the client ends itself: the code becomes the process's exit
// code (0 quit or forced logout, 10 lost heartbeat). Tests put a recorder in
// place of the real end.
class ClientExit
{
public:
    using Handler = std::function<void(int code)>;

    static void Exit(int code);
    // An empty handler brings the real end back.
    static void SetHandler(Handler handler);

private:
    static Handler& Current();
};
