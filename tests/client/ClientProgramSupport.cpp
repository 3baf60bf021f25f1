#include "ClientProgramSupport.h"

#ifdef TV_TEST_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ClientProgram {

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
