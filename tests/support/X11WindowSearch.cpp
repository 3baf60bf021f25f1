#include "X11WindowSearch.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace TestSupport {

namespace {

XErrorHandler g_previousHandler = nullptr;

// Other programs' windows on the shared test display may close while the tree
// is walked: the error their stale ids raise would otherwise end this process.
int IgnoreClosedWindows(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow)
        return 0;
    return g_previousHandler ? g_previousHandler(display, error) : 0;
}

Window Search(Display* display, Window window, Atom netName, const QByteArray& title)
{
    XTextProperty property;
    if (XGetTextProperty(display, window, &property, netName) && property.value) {
        const QByteArray name(reinterpret_cast<const char*>(property.value), int(property.nitems));
        XFree(property.value);
        if (name == title)
            return window;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i)
            found = Search(display, children[i], netName, title);
        if (children)
            XFree(children);
    }
    return found;
}

} // namespace

Window FindWindowByTitle(Display* display, Window window, const QByteArray& title)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    XSync(display, False);
    g_previousHandler = XSetErrorHandler(IgnoreClosedWindows);
    const Window found = Search(display, window, netName, title);
    XSync(display, False); // errors of the search arrive while they are ignored
    XSetErrorHandler(g_previousHandler);
    g_previousHandler = nullptr;
    return found;
}

} // namespace TestSupport
