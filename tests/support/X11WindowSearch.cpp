/*
 * Searches the window tree of an X display by title, lists its top-level windows and finds the one
 * that holds a given window. Each public function runs its walk inside IgnoringClosedWindows(),
 * which swaps the process-wide Xlib error handler for the time of the walk. A window that vanishes
 * midway is then skipped or gives 0.
 */
#include "X11WindowSearch.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace TestSupport {

namespace {

// Room for one handler only, so walks must neither nest nor run in two threads at once: a nested
// one would save IgnoreClosedWindows() here and make it call itself.
XErrorHandler g_previousHandler = nullptr;

// Other programs' windows on the shared test display may close while the tree
// is walked: the error their stale ids raise would otherwise end this process.
int IgnoreClosedWindows(Display* display, XErrorEvent* error)
{
    // The failed Xlib call still returns 0 to the walk, which is how the callers notice the closed
    // window.
    if (error->error_code == BadWindow)
        return 0;
    return g_previousHandler ? g_previousHandler(display, error) : 0;
}

Window Search(Display* display, Window window, Atom netName, const QByteArray& title)
{
    XTextProperty property;
    if (XGetTextProperty(display, window, &property, netName) && property.value) {
        // Compared byte for byte, so the title must be in the encoding of the property, UTF-8 for
        // _NET_WM_NAME.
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
        // Depth first, a window before its children, ending at the first match; 0 means none.
        for (unsigned int i = 0; i < count && !found; ++i)
            found = Search(display, children[i], netName, title);
        if (children)
            XFree(children);
    }
    return found;
}

// Runs the walk with the errors of closed windows ignored.
template <class Walk>
auto IgnoringClosedWindows(Display* display, Walk walk)
{
    // Errors of requests sent earlier arrive now, while the former handler is still in place.
    XSync(display, False);
    g_previousHandler = XSetErrorHandler(IgnoreClosedWindows);
    auto result = walk();
    XSync(display, False); // errors of the walk arrive while they are ignored
    XSetErrorHandler(g_previousHandler);
    g_previousHandler = nullptr;
    return result;
}

} // namespace

Window FindWindowByTitle(Display* display, Window window, const QByteArray& title)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    return IgnoringClosedWindows(display, [&] { return Search(display, window, netName, title); });
}

QList<Window> StackingOrder(Display* display, bool viewableOnly)
{
    return IgnoringClosedWindows(display, [&] {
        QList<Window> order;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        // XQueryTree() lists children from the bottom of the stack to the top, so the last entry
        // is the topmost window.
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count; ++i) {
                XWindowAttributes attributes;
                // With viewableOnly, a window closed since the query fails the attributes call and
                // is left out.
                if (!viewableOnly
                    || (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable))
                    order.append(children[i]);
            }
        }
        if (children)
            XFree(children);
        return order;
    });
}

Window TopLevelOf(Display* display, Window window)
{
    return IgnoringClosedWindows(display, [&] {
        Window top = window;
        // Climbs until the parent is the root: for window 5 inside frame 3 on root 1, the answer
        // is 3.
        for (;;) {
            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            // Also ends the climb when the root itself was passed: its parent is 0, and querying
            // that fails.
            if (!XQueryTree(display, top, &root, &parent, &children, &count))
                return Window(0);
            if (children)
                XFree(children);
            if (parent == root)
                return top;
            top = parent;
        }
    });
}

} // namespace TestSupport
