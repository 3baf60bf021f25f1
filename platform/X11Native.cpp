/*
 * Asks Qt's platform plugin for native X11 handles by resource name. Both helpers first check that
 * the application object exists and that the platform is xcb, so callers elsewhere get null or 0.
 */
#include "X11Native.h"

#include <QGuiApplication>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>

namespace {
void* IntegrationResource(const char* name)
{
    if (!qGuiApp || !X11Native::IsPlatformX11())
        return nullptr;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native ? native->nativeResourceForIntegration(name) : nullptr;
}
} // namespace

bool X11Native::IsPlatformX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

Display* X11Native::GetDisplay()
{
    return static_cast<Display*>(IntegrationResource("display"));
}

xcb_connection_t* X11Native::GetConnection()
{
    return static_cast<xcb_connection_t*>(IntegrationResource("connection"));
}

namespace {
// A value the platform plugin keeps for the primary screen, as a number.
quint32 ScreenResource(const char* name)
{
    if (!qGuiApp || !X11Native::IsPlatformX11())
        return 0;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!native || !screen)
        return 0;
    // The plugin hands the number over in the pointer itself, so it is cast by way of quintptr and
    // never dereferenced. X ids and times fit in 32 bits, and a null answer becomes 0.
    return quint32(reinterpret_cast<quintptr>(native->nativeResourceForScreen(name, screen)));
}
} // namespace

quint32 X11Native::AppRootWindow()
{
    return ScreenResource("rootwindow");
}

quint32 X11Native::ServerTime()
{
    return ScreenResource("gettimestamp");
}
