#include "X11IdleTime.h"

#include <QX11Info>

// X headers last: their macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

quint32 X11IdleTime::IdleSeconds()
{
    if (!QX11Info::isPlatformX11())
        return 0;
    Display* display = QX11Info::display();
    int eventBase = 0;
    int errorBase = 0;
    if (!display || !XScreenSaverQueryExtension(display, &eventBase, &errorBase))
        return 0;
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info)
        return 0;
    quint32 seconds = 0;
    if (XScreenSaverQueryInfo(display, QX11Info::appRootWindow(), info))
        seconds = quint32(info->idle / 1000);
    XFree(info);
    return seconds;
}
