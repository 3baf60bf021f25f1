#pragma once

#include <QMetaType>

// Chat actions that the agent's side sends for a chat (close, evaluation
// request, typing notice). The protocol library owns the values; the client
// uses this enumeration as it is.
enum ECHATACTION
{
    E_CHATACTION_NONE = 0,
    E_CHATACTION_CLOSE = 1,
    E_CHATACTION_EVALUATE = 3,
    E_CHATACTION_COMPOSING = 4,
};

Q_DECLARE_METATYPE(ECHATACTION)
