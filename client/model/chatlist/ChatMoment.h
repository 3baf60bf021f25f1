#pragma once

#include <QDateTime>

// When something happened in a chat, as the edition-4 chat lists keep it:
// the wall-clock time they show, and its place on a clock that only goes
// forward, by which they order their rows. A system clock set back or
// forward then moves no row: the chat that wrote last stays on top.
class ChatMoment
{
public:
    ChatMoment() = default;
    // A time given (by the service, or kept): its place is its own instant.
    ChatMoment(const QDateTime& time);
    // Epoch milliseconds as text; a text that is no number counts as 0.
    static ChatMoment FromMSecsText(const QString& msText);
    // Now: the wall clock's time, placed on the forward clock.
    static ChatMoment Now();

    QDateTime Shown() const { return m_shown; }
    bool IsAfter(const ChatMoment& other) const { return m_place > other.m_place; }

    // The forward clock, in epoch milliseconds: the wall clock at its first
    // reading, then the monotonic clock's time since.
    static qint64 ForwardNow();

private:
    ChatMoment(const QDateTime& shown, qint64 place);

    QDateTime m_shown;
    qint64 m_place = 0;
};
