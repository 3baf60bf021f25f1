#pragma once

#include <QEvent>

// The press of a registered hot key, sent to the receiver named at
// registration. It carries what the hot-key message of the desktop carries:
// the registration id, and a parameter whose low word holds the modifier bits
// (IGlobalHotKey::ModAlt ...) and whose high word holds the virtual-key code.
// A window handles it in event(); tests send one to stand for a key press.
class HotKeyEvent : public QEvent
{
public:
    HotKeyEvent(int id, quint32 lParam);

    static QEvent::Type EventType();
    static quint32 MakeLParam(quint32 modifiers, quint32 virtualKey);

    int Id() const { return m_id; }
    quint32 LParam() const { return m_lParam; }
    quint32 VirtualKey() const { return (m_lParam >> 16) & 0xFFFFu; }
    quint32 Modifiers() const { return m_lParam & 0xFFFFu; }

private:
    int m_id;
    quint32 m_lParam;
};
