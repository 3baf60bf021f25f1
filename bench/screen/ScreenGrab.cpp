/*
 * Reads the root window's pixels and sends pointer, button and key events over one X connection.
 * When the connection could not be opened, the calls here do nothing or return empty values. Each
 * input call ends with XSync, so the server has taken the events before it returns, though the
 * program they reach may react later.
 */
#include "ScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>

namespace {

// A window that goes between the listing and the look at it is no fault of
// the probe's: Xlib's own handler would end the process.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

ScreenGrab::ScreenGrab(const QString& display)
    : m_display(XOpenDisplay(display.toLatin1().constData()))
{
    // The handler holds for the whole process, other X connections included.
    XSetErrorHandler(IgnoreError);
}

ScreenGrab::~ScreenGrab()
{
    if (m_display)
        XCloseDisplay(m_display);
}

QSize ScreenGrab::ScreenSize() const
{
    if (!m_display)
        return QSize();
    return QSize(DisplayWidth(m_display, DefaultScreen(m_display)), DisplayHeight(m_display, DefaultScreen(m_display)));
}

QImage ScreenGrab::Grab(const QRect& wanted) const
{
    if (!m_display)
        return QImage();
    // XGetImage fails on a rectangle reaching past the screen, so it is clipped. The result can be
    // smaller than asked: 20 columns from x=1590 on a screen 1600 wide give 10.
    const QRect area = wanted.intersected(QRect(QPoint(0, 0), ScreenSize()));
    if (area.isEmpty())
        return QImage();
    XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), area.x(), area.y(), unsigned(area.width()),
                              unsigned(area.height()), AllPlanes, ZPixmap);
    if (!image)
        return QImage();
    QImage out(area.size(), QImage::Format_RGB32);
    // Copied row by row, as the server's rows may be padded. The fourth byte comes over as it is,
    // which is why RowInk masks it.
    if (image->bits_per_pixel == 32) {
        for (int y = 0; y < area.height(); ++y)
            memcpy(out.scanLine(y), image->data + y * image->bytes_per_line, size_t(area.width()) * 4);
    } else {
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                out.setPixel(x, y, uint(XGetPixel(image, x, y)) | 0xff000000u);
    }
    // Frees the pixel data too, so it has to follow the copying.
    XDestroyImage(image);
    return out;
}

void ScreenGrab::MoveTo(const QPoint& at)
{
    if (!m_display)
        return;
    // Remembers where the pointer was sent; Pointer() does not ask the server.
    m_pointer = at;
    XTestFakeMotionEvent(m_display, -1, at.x(), at.y(), CurrentTime);
    XSync(m_display, False);
}

void ScreenGrab::Press(int button, bool twice)
{
    if (!m_display)
        return;
    // Both presses go out with no pause, for a double click where the pointer stands.
    for (int n = 0; n < (twice ? 2 : 1); ++n) {
        XTestFakeButtonEvent(m_display, unsigned(button), True, CurrentTime);
        XTestFakeButtonEvent(m_display, unsigned(button), False, CurrentTime);
    }
    XSync(m_display, False);
}

void ScreenGrab::Key(const char* keysym)
{
    if (!m_display)
        return;
    // Only the key itself is sent, without modifiers, so a capital's name presses the plain key.
    const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(keysym));
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    XSync(m_display, False);
}

QList<QRect> ScreenGrab::TopWindows() const
{
    QList<QRect> windows;
    if (!m_display)
        return windows;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
        return windows;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // A window gone since the listing fails here and is skipped.
        if (XGetWindowAttributes(m_display, children[i], &attributes) && attributes.map_state == IsViewable)
            windows << QRect(attributes.x, attributes.y, attributes.width, attributes.height);
    }
    if (children)
        XFree(children);
    // Largest area first; windows of equal area come in no set order.
    std::sort(windows.begin(), windows.end(),
              [](const QRect& a, const QRect& b) { return a.width() * a.height() > b.width() * b.height(); });
    return windows;
}
