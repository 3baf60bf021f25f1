#pragma once

#include <QString>

// Asked by the chat lists before a row's ✕ goes ahead: a close the agent may
// not make leaves the row and its chat as they were. The conversation
// controller installs itself when it is wired.
class IUIChatCloseGate
{
public:
    virtual ~IUIChatCloseGate() = default;

    // False when the close is refused; the refusal has then been shown. ended:
    // the row shows its chat as ended.
    virtual bool MayCloseChatRow(const QString& vid, const QString& cid, bool ended) = 0;

    static IUIChatCloseGate* Instance() { return s_instance; }
    static void Install(IUIChatCloseGate* gate) { s_instance = gate; }

private:
    static inline IUIChatCloseGate* s_instance = nullptr;
};
