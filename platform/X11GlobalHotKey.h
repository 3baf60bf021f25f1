#pragma once

#include "HotKeyTable.h"
#include "IGlobalHotKey.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QVector>

// Hot keys as passive key grabs on the X root window, taken on Qt's own X
// connection. Presses arrive through a native event filter and are sent to
// the receiver as HotKeyEvent. Without an X11 display nothing can be
// registered.
class X11GlobalHotKey : public IGlobalHotKey, public QAbstractNativeEventFilter
{
public:
    X11GlobalHotKey() = default;
    ~X11GlobalHotKey() override;
    X11GlobalHotKey(const X11GlobalHotKey&) = delete;
    X11GlobalHotKey& operator=(const X11GlobalHotKey&) = delete;

    bool Register(QObject* receiver, int id, quint32 modifiers, quint32 virtualKey) override;
    bool Unregister(QObject* receiver, int id) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

    // Sends the HotKeyEvent of a key press with this X key code and state to
    // its receiver; false when the press is none of the registered keys.
    bool DeliverKeyPress(quint32 keycode, quint16 state);

private:
    static bool HasDisplay();
    bool Grab(quint32 keycode, quint16 x11Modifiers);
    void Ungrab(quint32 keycode, quint16 x11Modifiers);
    // The combination once with each state of Caps Lock and Num Lock, which
    // X counts as modifiers and would otherwise keep the key from matching.
    QVector<quint16> LockVariants(quint16 x11Modifiers);
    quint16 NumLockMask();
    void InstallFilter();

    HotKeyTable m_table;
    QPointer<QCoreApplication> m_filterApp;
    quint16 m_numLockMask = 0;
};
