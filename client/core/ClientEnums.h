#pragma once

// The client's own enumerations. The chat actions sent to the service are the
// protocol library's (ProtoEnums.h).

#include "ProtoEnums.h"

#include <QMetaType>

// State of a chat-list entry.
enum ECHATITEMSTATE
{
    E_CHATITEM_NONE = 0,
    E_CHATITEM_VISITOR = 1,         // visitor without a chat
    E_CHATITEM_CHAT = 2,
    E_CHATITEM_INVITE = 3,
    E_CHATITEM_CLOSED = 5,
    E_CHATITEM_MONITOR = 6,         // a colleague's chat being watched
    E_CHATITEM_MONITOR_CLOSED = 7,
};

// The tab page a panel belongs to; 0 for panels on no tab.
enum E_TABTYPE
{
    E_TAB_NONE = 0,
    E_TAB_CHATLIST = 1,
    E_TAB_RECENTCHAT = 2,
    E_TAB_MONITORCHAT = 3,
    E_TAB_MONITORVISITOR = 4,
    E_TAB_MONITORCUSTOMER = 5,
};

Q_DECLARE_METATYPE(ECHATITEMSTATE)
Q_DECLARE_METATYPE(E_TABTYPE)
