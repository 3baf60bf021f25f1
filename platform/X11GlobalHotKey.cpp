/*
 * Grabs key combinations on the X root window and turns their presses into HotKeyEvents. Register
 * translates the virtual key to a key code, grabs it and stores a binding in m_table, then hooks
 * this object into the application's native events. A key press seen by that filter goes to
 * DeliverKeyPress, which looks it up in the table and sends the event to the receiver. Grabs and
 * table must agree, so a binding is stored after its grab succeeds, and both Grab and Ungrab cover
 * the same lock-key variants.
 */
#include "X11GlobalHotKey.h"

#include "HotKeyEvent.h"
#include "X11KeyMap.h"
#include "X11Native.h"

#include <QGuiApplication>
#include <QtDebug>

#include <cstdlib>

// X headers last: their macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

X11GlobalHotKey::~X11GlobalHotKey()
{
    // The pointer is null if no filter was installed or the application is already gone.
    if (m_filterApp)
        m_filterApp->removeNativeEventFilter(this);
}

bool X11GlobalHotKey::HasDisplay()
{
    return X11Native::IsPlatformX11() && X11Native::GetConnection() && X11Native::GetDisplay();
}

bool X11GlobalHotKey::Register(QObject* receiver, int id, quint32 modifiers, quint32 virtualKey)
{
    if (!receiver) {
        qWarning("hot key %d not registered: no receiver", id);
        return false;
    }
    if (!HasDisplay()) {
        qWarning("hot key %d not registered: no X11 display", id);
        return false;
    }
    const quint32 keysym = X11KeyMap::VirtualKeyToKeysym(virtualKey);
    // Both a virtual key without a keysym and a keysym missing from the keyboard end as key code
    // 0, which is not a valid key.
    const quint32 keycode = keysym ? XKeysymToKeycode(X11Native::GetDisplay(), keysym) : 0;
    if (keycode == 0) {
        qWarning("hot key %d not registered: virtual key 0x%x is not on this keyboard", id, virtualKey);
        return false;
    }
    const quint16 x11Modifiers = X11KeyMap::ModifiersToX11(modifiers);
    // The table has to answer this: the server refuses a grab held by another client, but not a
    // second one from this connection.
    if (m_table.IsHeldByOther(receiver, id, keycode, x11Modifiers)) {
        qWarning("hot key %d not registered: the combination is registered already", id);
        return false;
    }

    const HotKeyBinding* earlier = m_table.Find(receiver, id);
    const bool sameKey = earlier && earlier->keycode == keycode && earlier->x11Modifiers == x11Modifiers;
    // The new combination is grabbed before the earlier one is released, so a refusal leaves the
    // earlier hot key working. With an unchanged key the grab is simply kept.
    if (!sameKey) {
        if (!Grab(keycode, x11Modifiers)) {
            qWarning("hot key %d not registered: another program holds the combination", id);
            return false;
        }
        if (earlier)
            Ungrab(earlier->keycode, earlier->x11Modifiers);
    }

    HotKeyBinding binding;
    binding.receiver = receiver;
    binding.owner = receiver;
    binding.id = id;
    // The caller's values are kept beside the X ones: the event is built from the former, matching
    // and releasing use the latter.
    binding.modifiers = modifiers;
    binding.virtualKey = virtualKey;
    binding.keycode = keycode;
    binding.x11Modifiers = x11Modifiers;
    m_table.Put(binding);
    InstallFilter();
    return true;
}

bool X11GlobalHotKey::Unregister(QObject* receiver, int id)
{
    const HotKeyBinding* binding = m_table.Find(receiver, id);
    if (!binding)
        return false;
    // The binding comes from the table, so its fields are read before Remove. Without a display
    // there is nothing to release, but the entry still goes.
    if (HasDisplay())
        Ungrab(binding->keycode, binding->x11Modifiers);
    m_table.Remove(receiver, id);
    return true;
}

bool X11GlobalHotKey::nativeEventFilter(const QByteArray& eventType, void* message, long* result)
{
    Q_UNUSED(result);
    if (eventType != "xcb_generic_event_t" || m_table.IsEmpty())
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client and is masked off: 0x82 becomes 2, a key
    // press.
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    // True stops Qt from handling the press any further.
    return DeliverKeyPress(press->detail, press->state);
}

bool X11GlobalHotKey::DeliverKeyPress(quint32 keycode, quint16 state)
{
    const HotKeyBinding* binding = m_table.Match(keycode, state);
    if (!binding)
        return false;
    // Copy out: the receiver may register or release keys while handling it.
    const QPointer<QObject> receiver = binding->receiver;
    const int id = binding->id;
    const quint32 lParam = HotKeyEvent::MakeLParam(binding->modifiers, binding->virtualKey);
    if (receiver) {
        HotKeyEvent hotKey(id, lParam);
        // sendEvent returns after the handler has run and does not take ownership, so the event
        // can live on the stack.
        QCoreApplication::sendEvent(receiver, &hotKey);
    }
    // The press belongs to a registered key, so it is consumed even when the receiver is gone.
    return true;
}

bool X11GlobalHotKey::Grab(quint32 keycode, quint16 x11Modifiers)
{
    xcb_connection_t* connection = X11Native::GetConnection();
    const xcb_window_t root = X11Native::AppRootWindow();
    // All requests go out before the first check, so the variants share the wait for the server.
    QVector<xcb_void_cookie_t> cookies;
    for (quint16 variant : LockVariants(x11Modifiers)) {
        // owner_events off: the press comes to the root window even when one
        // of our own windows has the focus.
        cookies.append(xcb_grab_key_checked(connection, 0, root, variant, xcb_keycode_t(keycode),
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool ok = true;
    for (const xcb_void_cookie_t& cookie : cookies) {
        // Null means success; an error is allocated for the caller, who frees it. The loop goes on
        // after a failure so that each reply is collected.
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            ok = false;
            free(error);
        }
    }
    // All variants or none: a partial grab would make the key depend on Caps Lock or Num Lock.
    if (!ok)
        Ungrab(keycode, x11Modifiers);
    return ok;
}

void X11GlobalHotKey::Ungrab(quint32 keycode, quint16 x11Modifiers)
{
    xcb_connection_t* connection = X11Native::GetConnection();
    const xcb_window_t root = X11Native::AppRootWindow();
    // Releasing a variant this client does not hold changes nothing. The
    // checks wait for the server, so the key is free for another program
    // once this returns.
    QVector<xcb_void_cookie_t> cookies;
    for (quint16 variant : LockVariants(x11Modifiers))
        cookies.append(xcb_ungrab_key_checked(connection, xcb_keycode_t(keycode), root, variant));
    // Errors are dropped; free accepts the null of a success.
    for (const xcb_void_cookie_t& cookie : cookies)
        free(xcb_request_check(connection, cookie));
}

QVector<quint16> X11GlobalHotKey::LockVariants(quint16 x11Modifiers)
{
    const quint16 numLock = NumLockMask();
    QVector<quint16> variants{x11Modifiers, quint16(x11Modifiers | LockMask)};
    // Control is 4 and Caps Lock 2, so with Num Lock on 16 the variants are 4, 6, 20 and 22. If
    // the combination already contains the Num Lock bit, the extra two would be duplicates.
    if (numLock && !(numLock & x11Modifiers)) {
        variants.append(x11Modifiers | numLock);
        variants.append(x11Modifiers | numLock | LockMask);
    }
    return variants;
}

quint16 X11GlobalHotKey::NumLockMask()
{
    // The first answer is kept, so Ungrab releases the same variants that Grab took.
    if (m_numLockMask)
        return m_numLockMask;
    Display* display = X11Native::GetDisplay();
    const KeyCode numLockCode = XKeysymToKeycode(display, XK_Num_Lock);
    if (XModifierKeymap* map = XGetModifierMapping(display)) {
        // The map has eight rows of max_keypermod key codes. Unused slots are 0, so a missing Num
        // Lock key must not be searched for. A hit in row 4 gives 1 << 4, which is Mod2Mask.
        for (int modifier = 0; modifier < 8 && numLockCode; ++modifier) {
            for (int i = 0; i < map->max_keypermod; ++i) {
                if (map->modifiermap[modifier * map->max_keypermod + i] == numLockCode)
                    m_numLockMask = quint16(1u << modifier);
            }
        }
        XFreeModifiermap(map);
    }
    if (!m_numLockMask)
        m_numLockMask = Mod2Mask; // where Num Lock sits on nearly every keyboard map
    return m_numLockMask;
}

void X11GlobalHotKey::InstallFilter()
{
    QCoreApplication* app = QCoreApplication::instance();
    // Register calls this each time, so an application that already has the filter is left alone.
    if (!app || m_filterApp == app)
        return;
    app->installNativeEventFilter(this);
    m_filterApp = app;
}
