// tv_grab_window <title> <file.png> [wait ms] [settle ms] [step ...]: waits for
// a top-level window of that title on the X display, lets it run for the
// settle time, does the steps in order and saves a picture of what the screen
// shows of the window, pop-ups over it included (the demo's screenshots).
// Steps: "x,y" clicks at x,y of the window; "esc" presses Escape;
// "save=<title>" pictures that window instead (waited for); "crop=x,y,w,h"
// keeps only that part of the picture.
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QThread>

#include "X11WindowSearch.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>

namespace {

// A mapped window of the title.
Window FindShown(Display* display, const QByteArray& title)
{
    const Window window = TestSupport::FindWindowByTitle(display, DefaultRootWindow(display), title);
    XWindowAttributes attributes;
    return window && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable ? window
                                                                                                            : 0;
}

Window WaitShown(Display* display, const QByteArray& title, int waitMs)
{
    Window window = 0;
    QElapsedTimer clock;
    clock.start();
    while (!(window = FindShown(display, title)) && clock.elapsed() < waitMs)
        QThread::msleep(200);
    return window;
}

// Where the window lies on the screen.
QRect OnScreen(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return QRect();
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return QRect(x, y, attributes.width, attributes.height);
}

void ClickAt(Display* display, Window window, const QByteArray& point)
{
    const QList<QByteArray> xy = point.split(',');
    const QRect area = OnScreen(display, window);
    XTestFakeMotionEvent(display, -1, area.x() + xy.value(0).toInt(), area.y() + xy.value(1).toInt(), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

void PressEscape(Display* display)
{
    const KeyCode key = XKeysymToKeycode(display, XK_Escape);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    XFlush(display);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <title> <file.png> [wait ms] [settle ms] [x,y | esc | save=<title> | crop=x,y,w,h ...]\n",
                     argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const QByteArray title(argv[1]);
    const int waitMs = argc > 3 ? atoi(argv[3]) : 60000;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const Window window = WaitShown(display, title, waitMs);
    if (!window) {
        std::fprintf(stderr, "no window titled %s\n", argv[1]);
        return 1;
    }
    // Let the window run (the demo's events arrive over time) and paint itself.
    QThread::msleep(argc > 4 ? unsigned(atoi(argv[4])) : 0u);
    Window saved = window;
    QRect crop;
    for (int i = 5; i < argc; ++i) {
        const QByteArray step(argv[i]);
        if (step == "esc") {
            PressEscape(display);
        } else if (step.startsWith("save=")) {
            saved = WaitShown(display, step.mid(5), waitMs);
            if (!saved) {
                std::fprintf(stderr, "no window titled %s\n", step.mid(5).constData());
                return 1;
            }
            continue;
        } else if (step.startsWith("crop=")) {
            const QList<QByteArray> part = step.mid(5).split(',');
            crop = QRect(part.value(0).toInt(), part.value(1).toInt(), part.value(2).toInt(), part.value(3).toInt());
            continue;
        } else {
            ClickAt(display, window, step);
        }
        QThread::msleep(1000);
    }
    QThread::msleep(1500);
    QRect area = OnScreen(display, saved);
    if (crop.isValid())
        area = crop.translated(area.topLeft()).intersected(area);
    XCloseDisplay(display);
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot save %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %dx%d\n", argv[2], picture.width(), picture.height());
    return 0;
}
