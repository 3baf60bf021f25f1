/*
 * Builds the hot-key event, with one Qt event type per process and a parameter packed from two
 * 16-bit halves.
 */
#include "HotKeyEvent.h"

HotKeyEvent::HotKeyEvent(int id, quint32 lParam)
    : QEvent(EventType())
    , m_id(id)
    , m_lParam(lParam)
{
}

QEvent::Type HotKeyEvent::EventType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

quint32 HotKeyEvent::MakeLParam(quint32 modifiers, quint32 virtualKey)
{
    // Alt and Control (0x3) with A (0x41) give 0x00410003.
    return ((virtualKey & 0xFFFFu) << 16) | (modifiers & 0xFFFFu);
}
