#include "X11IdleTime.h"

#include "X11Native.h"

#include <QLibrary>
#include <QtDebug>

// X headers last: their macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {
// The screen-saver extension's client library, loaded at the first question:
// it and the X extension library it needs are two libraries fewer for the
// client to load before its login window shows.
struct ScreenSaverLibrary
{
    decltype(&XScreenSaverQueryExtension) queryExtension = nullptr;
    decltype(&XScreenSaverAllocInfo) allocInfo = nullptr;
    decltype(&XScreenSaverQueryInfo) queryInfo = nullptr;

    bool IsLoaded() const { return queryExtension && allocInfo && queryInfo; }
};

ScreenSaverLibrary Load()
{
    ScreenSaverLibrary functions;
    // Never unloaded: the QLibrary object goes, the library stays mapped.
    QLibrary library(QStringLiteral("Xss"), 1);
    if (!library.load()) {
        qWarning("idle time unknown: %s", qPrintable(library.errorString()));
        return functions;
    }
    functions.queryExtension =
        reinterpret_cast<decltype(&XScreenSaverQueryExtension)>(library.resolve("XScreenSaverQueryExtension"));
    functions.allocInfo = reinterpret_cast<decltype(&XScreenSaverAllocInfo)>(library.resolve("XScreenSaverAllocInfo"));
    functions.queryInfo = reinterpret_cast<decltype(&XScreenSaverQueryInfo)>(library.resolve("XScreenSaverQueryInfo"));
    if (!functions.IsLoaded())
        qWarning("idle time unknown: %s lacks the screen-saver functions", qPrintable(library.fileName()));
    return functions;
}

const ScreenSaverLibrary& Library()
{
    static const ScreenSaverLibrary library = Load();
    return library;
}
} // namespace

quint32 X11IdleTime::IdleSeconds()
{
    if (!X11Native::IsPlatformX11())
        return 0;
    Display* display = X11Native::GetDisplay();
    if (!display)
        return 0;
    const ScreenSaverLibrary& library = Library();
    int eventBase = 0;
    int errorBase = 0;
    if (!library.IsLoaded() || !library.queryExtension(display, &eventBase, &errorBase))
        return 0;
    XScreenSaverInfo* info = library.allocInfo();
    if (!info)
        return 0;
    quint32 seconds = 0;
    if (library.queryInfo(display, X11Native::AppRootWindow(), info))
        seconds = quint32(info->idle / 1000);
    XFree(info);
    return seconds;
}
