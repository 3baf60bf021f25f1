#include "ClientProgramSupport.h"

#include <QCoreApplication>
#include <QDir>

namespace ClientProgram {

// The client on the test display and a scenario, with the demo account 8001
// saved for an automatic login in its application-data folder.
bool AutoLoginOnDisplay(const QString& appData, const QString& scenario, const QByteArray& display,
                        QProcessEnvironment* env)
{
    env->insert("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS"));
    env->insert("TVPROTO_SCENARIO", scenario);
    env->insert("APPDATA", appData);
    TestSupport::UseX11Display(env, QString::fromLatin1(display));
    QDir().mkpath(appData + "/TOVIRAIM");
    return TestSupport::WriteAll(appData + "/TOVIRAIM/locSetting.conf",
        "{\"currentaccount\": {\"username\": \"8001\", \"password\": \"" + QByteArray("demo8001").toBase64()
            + "\", \"autologin\": \"1\", \"rememberpassword\": \"1\", \"state\": \"0\"}, \"accountlist\": []}");
}

} // namespace ClientProgram

#ifdef TV_TEST_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "X11WindowSearch.h"

namespace ClientProgram {

unsigned long WaitForShownWindow(_XDisplay* display, const QByteArray& title, int timeoutMs)
{
    Window window = 0;
    const bool shown = TvTestTime::WaitFor(
        [&] {
            window = TestSupport::FindWindowByTitle(display, DefaultRootWindow(display), title);
            XWindowAttributes attributes = {};
            return window && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
        },
        timeoutMs);
    return shown ? window : 0;
}

bool KeepShot(const QImage& picture, const QString& fileName)
{
    const QString kept = QCoreApplication::applicationDirPath() + QStringLiteral("/shots");
    QDir().mkpath(kept);
    return picture.save(kept + QLatin1Char('/') + fileName);
}

QImage WindowPicture(_XDisplay* display, unsigned long window)
{
    XWindowAttributes attributes = {};
    if (!XGetWindowAttributes(display, window, &attributes))
        return QImage();
    XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                              AllPlanes, ZPixmap);
    if (!image)
        return QImage();
    QImage picture(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x)
            picture.setPixel(x, y, QRgb(XGetPixel(image, x, y)) | 0xff000000u);
    }
    XDestroyImage(image);
    return picture;
}

} // namespace ClientProgram
#endif
