// The one reader of the 32-bit window properties (a window's process id, a
// window manager's check window), on a real X server.
#include "TestSupport.h"
#include "TvTestTime.h"
#include "X11WindowProperty.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// X headers last: their macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// One case: a property is stored with storedType, format and values, then read back as askedType.
// expected is 0 where the reader has to find nothing.
struct StoredProperty
{
    const char* name;
    Atom storedType; // None: the property is not set
    int format;
    std::vector<unsigned long> values; // as Xlib takes 32-bit values: longs
    Atom askedType;
    unsigned long expected;
};

// gtest prints a case through this overload; without one it would show the bytes of the struct.
void PrintTo(const StoredProperty& c, std::ostream* os)
{
    *os << c.name;
}

// A connection to the display with one small window on it, both owned here. Either may be missing
// after construction, so Get() and Id() are to be checked before use. Copies are forbidden, as two
// owners would close the same connection twice.
class PropertyWindow
{
public:
    explicit PropertyWindow(const QString& display)
        : m_display(XOpenDisplay(display.toLocal8Bit().constData()))
    {
        if (m_display)
            m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 10, 10, 0, 0, 0);
    }
    ~PropertyWindow()
    {
        if (!m_display)
            return;
        // The window goes first, since destroying it needs the open connection.
        if (m_window)
            XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }
    PropertyWindow(const PropertyWindow&) = delete;
    PropertyWindow& operator=(const PropertyWindow&) = delete;

    Display* Get() const { return m_display; }
    Window Id() const { return m_window; }

private:
    Display* m_display = nullptr;
    Window m_window = 0;
};

int IgnoreBadWindow(Display*, XErrorEvent* error)
{
    return error->error_code == BadWindow ? 0 : 1;
}

// A test display busy with other suites may turn a connection away for a
// moment: the window is asked for again until it comes. Null if it never does.
std::unique_ptr<PropertyWindow> OpenWindow(const QString& display)
{
    std::unique_ptr<PropertyWindow> opened;
    const bool open = TvTestTime::WaitFor(
        [&] {
            // A new try replaces the last one, whose destructor closes whatever it had opened, so
            // failed tries do not pile up connections.
            opened = std::make_unique<PropertyWindow>(display);
            return opened->Get() && opened->Id();
        },
        TvTestTime::Scaled(20000));
    // After a timeout opened may still hold a try without a connection or window; null is returned
    // instead, so a caller needs only one check.
    return open ? std::move(opened) : nullptr;
}

class PlatformX11Property : public ::testing::TestWithParam<StoredProperty>
{
};

} // namespace

TEST_P(PlatformX11Property, OneValueOfTheAskedTypeIsRead)
{
    const QString display = TestSupport::XvfbDisplay();
    if (display.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    const std::unique_ptr<PropertyWindow> opened = OpenWindow(display);
    ASSERT_TRUE(opened) << "no window on the test display " << display.toStdString();
    const PropertyWindow& window = *opened;
    const StoredProperty& c = GetParam();
    const Atom property = XInternAtom(window.Get(), "TV_TEST_ONE_VALUE", False);
    // Each case has a window of its own, so with None nothing is left from an earlier case under
    // the same property name.
    if (c.storedType != None) {
        std::vector<unsigned char> bytes(c.values.size());
        const unsigned char* data = reinterpret_cast<const unsigned char*>(c.values.data());
        // For format 32 Xlib reads an array of longs, even where a long has 64 bits, and the
        // values can be passed as they are. For format 8 it reads single bytes, so each value is
        // narrowed first: {42} becomes one byte.
        if (c.format == 8) {
            for (size_t i = 0; i < c.values.size(); ++i)
                bytes[i] = static_cast<unsigned char>(c.values[i]);
            data = bytes.data();
        }
        XChangeProperty(window.Get(), window.Id(), property, c.storedType, c.format, PropModeReplace, data,
                        int(c.values.size()));
    }
    // Requests are only queued by Xlib; this sends them and waits until the server has handled
    // them.
    XSync(window.Get(), False);
    EXPECT_EQ(X11WindowProperty::ReadOne(window.Get(), window.Id(), property, c.askedType), c.expected);
}

// "bytes" has the asked type but the wrong format, and "empty" exists without a value: both read
// as 0, like the missing one. Of two values the first counts. gtest allows only letters, digits
// and underscores in test names, while some of these hold spaces, so they go through CaseName().
INSTANTIATE_TEST_SUITE_P(
    Stored, PlatformX11Property,
    ::testing::Values(StoredProperty{"pid", XA_CARDINAL, 32, {4242}, XA_CARDINAL, 4242},
                      StoredProperty{"window", XA_WINDOW, 32, {0x1a00005}, XA_WINDOW, 0x1a00005},
                      StoredProperty{"first of two", XA_CARDINAL, 32, {7, 9}, XA_CARDINAL, 7},
                      StoredProperty{"other type", XA_CARDINAL, 32, {4242}, XA_WINDOW, 0},
                      StoredProperty{"bytes", XA_CARDINAL, 8, {42}, XA_CARDINAL, 0},
                      StoredProperty{"empty", XA_CARDINAL, 32, {}, XA_CARDINAL, 0},
                      StoredProperty{"missing", None, 32, {}, XA_CARDINAL, 0}),
    [](const ::testing::TestParamInfo<StoredProperty>& info) { return TestSupport::CaseName(info.param.name); });

// A window that closed while it was asked about gives nothing, as do an
// atom the server does not know and no display.
TEST(PlatformX11, AWindowPropertyOfNoWindowReadsAsNothing)
{
    const QString display = TestSupport::XvfbDisplay();
    if (display.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    const std::unique_ptr<PropertyWindow> opened = OpenWindow(display);
    ASSERT_TRUE(opened) << "no window on the test display " << display.toStdString();
    const PropertyWindow& window = *opened;
    const Atom property = XInternAtom(window.Get(), "TV_TEST_ONE_VALUE", False);
    // The live window does have a value, so a 0 further down comes from the window, atom or
    // display asked with.
    unsigned long value = 4242;
    XChangeProperty(window.Get(), window.Id(), property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
    // Created and destroyed at once, this gives an id that the server did hand to a window but
    // that names none any more. The sync makes sure the window is gone before it is asked about.
    const Window gone = XCreateSimpleWindow(window.Get(), DefaultRootWindow(window.Get()), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(window.Get(), gone);
    XSync(window.Get(), False);
    // Xlib's default handler ends the program on an error such as BadWindow, so another one is in
    // place for this one read.
    const XErrorHandler previous = XSetErrorHandler(IgnoreBadWindow);
    EXPECT_EQ(X11WindowProperty::ReadOne(window.Get(), gone, property, XA_CARDINAL), 0ul);
    // Errors arrive with a delay: any still on its way has to come in before the former handler is
    // back.
    XSync(window.Get(), False);
    XSetErrorHandler(previous);
    EXPECT_EQ(X11WindowProperty::ReadOne(window.Get(), window.Id(), None, XA_CARDINAL), 0ul);
    EXPECT_EQ(X11WindowProperty::ReadOne(nullptr, window.Id(), property, XA_CARDINAL), 0ul);
    // The same window still gives its value, so the reads before it harmed neither the connection
    // nor the property.
    EXPECT_EQ(X11WindowProperty::ReadOne(window.Get(), window.Id(), property, XA_CARDINAL), 4242ul);
}
