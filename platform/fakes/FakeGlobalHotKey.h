#pragma once

#include "HotKeyTable.h"
#include "IGlobalHotKey.h"

#include <QList>

// Records hot-key registrations; Press stands for the agent pressing one.
class FakeGlobalHotKey : public IGlobalHotKey
{
public:
    enum class Op { Register, Unregister };
    struct Call
    {
        Op op;
        const QObject* receiver;
        int id;
        quint32 modifiers; // 0 for Unregister
        quint32 virtualKey; // 0 for Unregister
    };

    // What Register answers from now on (true at first).
    void SetRegisterResult(bool ok) { m_registerResult = ok; }

    bool Register(QObject* receiver, int id, quint32 modifiers, quint32 virtualKey) override;
    bool Unregister(QObject* receiver, int id) override;

    const QList<Call>& Calls() const { return m_calls; }
    bool IsRegistered(const QObject* receiver, int id) const;
    // Sends the HotKeyEvent of the registration to its receiver, as the real
    // hot key does; false when (receiver, id) is not registered.
    bool Press(const QObject* receiver, int id);

private:
    bool m_registerResult = true;
    QList<Call> m_calls;
    HotKeyTable m_registered;
};
