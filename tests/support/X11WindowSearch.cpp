#include "X11WindowSearch.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace TestSupport {

Window FindWindowByTitle(Display* display, Window window, const QByteArray& title)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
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
            found = FindWindowByTitle(display, children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}

} // namespace TestSupport
