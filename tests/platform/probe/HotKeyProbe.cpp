// Test helper. Reads commands on standard input, one per line, and answers
// each with one line:
//   register <id> <modifiers> <virtual key>  -> "register ok" | "register fail"
//   unregister <id>                          -> "unregister ok" | "unregister fail"
//   press <modifiers> <virtual key> [caps]   -> "hotkey <id> <modifiers> <virtual key>" | "hotkey none"
//   idle                                     -> "idle <seconds>"
//   native                                   -> "native <display> <connection> <root>", each
//                                               "same" or "differs" from Qt's X11 extras' answer
//   quit
// "press" types the combination through XTest (with Caps Lock on when asked)
// and waits for the hot key to reach the window.
#include "HotKeyEvent.h"
#include "IGlobalHotKey.h"
#include "IIdleTime.h"
#include "X11GlobalHotKey.h"
#include "X11KeyMap.h"
#include "X11Native.h"
#include "TvTestTime.h"

#include <QApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QX11Info>

#include <cstdio>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// Turns the latest hot key event into the answer line and ends the wait of WaitForHotKey, if one
// is running.
class ProbeWindow : public QWidget
{
public:
    QString lastHotKey;
    // Points to the loop on WaitForHotKey's stack while that function waits, and is null
    // otherwise, so an event arriving outside a wait is only recorded.
    QEventLoop* waiting = nullptr;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == HotKeyEvent::EventType()) {
            // The cast relies on the type check just above; event types are plain numbers, so
            // nothing else guards it.
            const auto* hotKey = static_cast<HotKeyEvent*>(e);
            lastHotKey = QStringLiteral("hotkey %1 %2 %3")
                             .arg(hotKey->Id())
                             .arg(hotKey->Modifiers())
                             .arg(hotKey->VirtualKey());
            if (waiting)
                waiting->quit();
            return true;
        }
        return QWidget::event(e);
    }
};

void Answer(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Standard output is a pipe here and therefore fully buffered; without the flush the test
    // would wait for a line still held in this process.
    fflush(stdout);
}

// XTest takes key codes, so the keysym goes through the server's current keyboard mapping. The
// last argument is a delay in milliseconds, and CurrentTime is 0: no delay.
void Tap(Display* display, KeySym keysym, bool down)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down ? True : False, CurrentTime);
}

// Modifiers go down first and come up in reverse order around the key. For Control plus Shift:
// Control down, Shift down, key down, key up, Shift up, Control up.
void TypeCombination(quint32 modifiers, quint32 virtualKey, bool capsLock)
{
    Display* display = QX11Info::display();
    QList<KeySym> held;
    if (modifiers & IGlobalHotKey::ModControl)
        held << XK_Control_L;
    if (modifiers & IGlobalHotKey::ModAlt)
        held << XK_Alt_L;
    if (modifiers & IGlobalHotKey::ModShift)
        held << XK_Shift_L;
    if (modifiers & IGlobalHotKey::ModWin)
        held << XK_Super_L;
    // Caps Lock toggles on a full press and release, so this turns it on only if it was off
    // before.
    if (capsLock) {
        Tap(display, XK_Caps_Lock, true);
        Tap(display, XK_Caps_Lock, false);
    }
    for (KeySym key : held)
        Tap(display, key, true);
    const KeySym key = X11KeyMap::VirtualKeyToKeysym(virtualKey);
    Tap(display, key, true);
    Tap(display, key, false);
    for (auto it = held.crbegin(); it != held.crend(); ++it)
        Tap(display, *it, false);
    // The second toggle restores the lock state, which belongs to the display and would outlast
    // this command.
    if (capsLock) {
        Tap(display, XK_Caps_Lock, true);
        Tap(display, XK_Caps_Lock, false);
    }
    // Xlib queues requests on the client side; this sends them before the wait begins.
    XFlush(display);
}

// Answers "hotkey none" when the time runs out, because lastHotKey is then still empty. The limit
// of 5000 is below the 15000 the test allows for a line, so the test gets this answer rather than
// its own timeout.
QString WaitForHotKey(ProbeWindow& window)
{
    window.lastHotKey.clear();
    QEventLoop loop;
    window.waiting = &loop;
    // With the loop as context object, the timer is dropped if the loop is destroyed first.
    QTimer::singleShot(TvTestTime::Scaled(5000), &loop, &QEventLoop::quit);
    loop.exec();
    window.waiting = nullptr;
    return window.lastHotKey.isEmpty() ? QStringLiteral("hotkey none") : window.lastHotKey;
}

// A blank line, an unknown command or a wrong word count ends in "unknown", since value(0) of an
// empty list is an empty string.
void Run(const QStringList& words, ProbeWindow& window, X11GlobalHotKey& hotKey)
{
    const QString command = words.value(0);
    if (command == QLatin1String("register") && words.size() == 4) {
        const bool ok = hotKey.Register(&window, words[1].toInt(), words[2].toUInt(), words[3].toUInt());
        Answer(ok ? QStringLiteral("register ok") : QStringLiteral("register fail"));
    } else if (command == QLatin1String("unregister") && words.size() == 2) {
        const bool ok = hotKey.Unregister(&window, words[1].toInt());
        Answer(ok ? QStringLiteral("unregister ok") : QStringLiteral("unregister fail"));
    } else if (command == QLatin1String("press") && words.size() >= 3) {
        TypeCombination(words[1].toUInt(), words[2].toUInt(), words.value(3) == QLatin1String("caps"));
        // The wait runs a nested event loop that can also read input, so a caller should read this
        // answer before sending more, as Probe::Ask does.
        Answer(WaitForHotKey(window));
    } else if (command == QLatin1String("idle")) {
        Answer(QStringLiteral("idle %1").arg(IIdleTime::Instance().IdleSeconds()));
    } else if (command == QLatin1String("native")) {
        const auto same = [](bool equal) { return equal ? QStringLiteral("same") : QStringLiteral("differs"); };
        Answer(QStringLiteral("native %1 %2 %3")
                   .arg(same(X11Native::GetDisplay() == QX11Info::display()))
                   .arg(same(X11Native::GetConnection() == QX11Info::connection()))
                   .arg(same(X11Native::AppRootWindow() == QX11Info::appRootWindow())));
    } else if (command == QLatin1String("quit")) {
        // Sends no answer; the caller sees the exit code 0 instead.
        QCoreApplication::quit();
    } else {
        Answer(QStringLiteral("unknown"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The line differs from "ready", so Probe::Start returns false.
    if (!QX11Info::isPlatformX11()) {
        Answer(QStringLiteral("no x11"));
        return 2;
    }
    ProbeWindow window;
    X11GlobalHotKey hotKey;
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            // At end of file the descriptor stays readable, and the notifier would keep firing.
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, int(n));
        int end;
        // A read may end inside a line: "idle\nqu" runs idle and keeps "qu" until the rest
        // arrives.
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            // Removed before Run, so a nested read during "press" cannot find the same line again.
            pending.remove(0, end + 1);
            Run(line.split(' ', Qt::SkipEmptyParts), window, hotKey);
        }
    });
    Answer(QStringLiteral("ready"));
    return app.exec();
}
