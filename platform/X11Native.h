#pragma once

#include <QtGlobal>

typedef struct _XDisplay Display;
typedef struct xcb_connection_t xcb_connection_t;

// The application's X11 display, connection and root window, asked of the
// platform plugin directly: Qt's X11 extras library answers the same but is
// one more library to load at every start.
class X11Native
{
public:
    static bool IsPlatformX11();
    static Display* GetDisplay();
    static xcb_connection_t* GetConnection();
    // 0 without a screen.
    static quint32 AppRootWindow();
    // The X server's time now, in its milliseconds; 0 without X. A round trip:
    // the server has carried out every request sent before it.
    static quint32 ServerTime();
};
