#include "X11WindowProperty.h"

// X headers last: their macros clash with Qt's names.
#include <X11/Xlib.h>

unsigned long X11WindowProperty::ReadOne(Display* display, unsigned long window, unsigned long property,
                                         unsigned long type)
{
    if (!display || property == None)
        return 0;
    Atom found = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    // Xlib hands 32-bit values over as longs.
    if (XGetWindowProperty(display, window, property, 0, 1, False, type, &found, &format, &count, &after, &data)
            == Success
        && data && found == type && format == 32 && count == 1)
        value = *reinterpret_cast<unsigned long*>(data);
    if (data)
        XFree(data);
    return value;
}
