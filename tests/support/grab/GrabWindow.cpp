// tv_grab_window <title> <file.png> [wait ms] [settle ms] [x,y]: waits for a
// top-level window of that title on the X display, lets it run for the settle
// time, clicks at x,y of the window when given, and saves a picture of it (the
// demo's screenshots).
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include "X11WindowSearch.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <title> <file.png> [wait ms] [settle ms] [x,y]\n", argv[0]);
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
    Window window = 0;
    QElapsedTimer clock;
    clock.start();
    while (!(window = FindShown(display, title)) && clock.elapsed() < waitMs)
        QThread::msleep(200);
    if (!window) {
        std::fprintf(stderr, "no window titled %s\n", argv[1]);
        return 1;
    }
    // Let the window run (the demo's events arrive over time) and paint itself.
    QThread::msleep(argc > 4 ? unsigned(atoi(argv[4])) : 0u);
    if (argc > 5) {
        const QList<QByteArray> point = QByteArray(argv[5]).split(',');
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), point.value(0).toInt(),
                              point.value(1).toInt(), &x, &y, &child);
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
    }
    QThread::msleep(1500);
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(WId(window));
    XCloseDisplay(display);
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot save %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %dx%d\n", argv[2], picture.width(), picture.height());
    return 0;
}
